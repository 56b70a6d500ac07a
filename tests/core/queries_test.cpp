// Document queries: file properties, external changes, statistics and sums against the raw samples.
#include "core/velmaudio.h"
#include "core/velmqueries.h"
#include "edit/velmselection.h"
#include "testaudio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>

namespace {

// Half a second at 8000 Hz, 4000 frames.
constexpr int kRate = 8000;
constexpr int64_t kFrames = 4000;

// Writes a two-channel 32-bit float WAV of a 300 Hz sine and opens it; frames keeps the
// interleaved samples as written, for the reference sums.
struct Opened : ::testing::Test {
    velmtest::TempDir dir;
    // path is built after dir because members are initialised in declaration order.
    std::string path = dir.file("tone.wav");
    std::vector<float> frames = velmtest::sine(kRate, 2, kFrames, 300.0, 0.8);
    VELMAUDIO doc = nullptr;
    void SetUp() override
    {
        // A DC offset on channel 1 makes its sums differ from channel 0's.
        for (size_t i = 1; i < frames.size(); i += 2) frames[i] = frames[i] * 0.5f + 0.25f;
        // Float samples let the file hold the reference values closely, which the tight tolerances
        // below rely on.
        ASSERT_TRUE(velmtest::write_audio(path, frames, kRate, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
        doc = VELMAUDIO_Open(path.c_str(), "AUTO");
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override { VELMAUDIO_Close(doc); }

    // Sums channel c over frames [begin, end) of the interleaved buffer, where frame i of channel
    // c sits at i * 2 + c; with squares it sums x squared.
    double sum(int c, int64_t begin, int64_t end, bool squares = false) const
    {
        double total = 0;
        for (int64_t i = begin; i < end; ++i) {
            const double x = frames[static_cast<size_t>(i * 2 + c)];
            total += squares ? x * x : x;
        }
        return total;
    }
};

} // namespace

TEST_F(Opened, FileAndSignalPropertiesAndExternalChanges)
{
    // The reported file size is the size on disk.
    EXPECT_EQ(VELMAUDIO_GetFileSize(doc), static_cast<int64_t>(std::filesystem::file_size(path)));
    EXPECT_TRUE(VELMAUDIO_HasFileName(doc));
    EXPECT_FALSE(VELMAUDIO_IsUnresolvedLink(doc));
    int32_t value = 0;
    // Property 3 reads 32 for this file, while the unknown index 9 fails.
    ASSERT_TRUE(VELMAUDIO_GetAudioProperty(doc, 3, &value));
    EXPECT_EQ(value, 32);
    EXPECT_FALSE(VELMAUDIO_GetAudioProperty(doc, 9, &value));
    AUDIOSIGNAL *signal = nullptr;
    // Property 4 yields the document's own signal pointer.
    ASSERT_TRUE(VELMAUDIO_GetAudioProperty(doc, 4, &signal));
    EXPECT_EQ(signal, VELMAUDIO_GetAudioSignal(doc));
    _audio_format f;
    EXPECT_EQ(VELMAUDIO_GetSignalFormat(&f, doc)->sampleRate, kRate);
    // With a null document the format comes back with rate 0.
    EXPECT_EQ(VELMAUDIO_GetSignalFormat(&f, nullptr)->sampleRate, 0);
    const char *label = VELMAUDIO_GetFileFormatLabel(doc);
    ASSERT_NE(label, nullptr);
    EXPECT_NE(std::string(label).find(" / "), std::string::npos) << label;
    EXPECT_GT(VELMAUDIO_SizeInMemory(doc), 0);
    EXPECT_TRUE(VELMAUDIO_FreeMemory(doc));
    EXPECT_EQ(VELMAUDIO_GetFileSize(nullptr), -1);
    EXPECT_EQ(VELMAUDIO_GetExternalChangeStatus(doc), VELM_FILE_UNCHANGED);
    // Pushing the modification time 5 s forward is seen as an external change until the stamp is
    // reset.
    const auto later = std::filesystem::last_write_time(path) + std::chrono::seconds(5);
    std::filesystem::last_write_time(path, later);
    EXPECT_EQ(VELMAUDIO_GetExternalChangeStatus(doc), VELM_FILE_CHANGED);
    ASSERT_TRUE(VELMAUDIO_ResetAudioFileStamp(doc));
    EXPECT_EQ(VELMAUDIO_GetExternalChangeStatus(doc), VELM_FILE_UNCHANGED);
    // A deleted file is reported missing, and once the document is edited and notified, missing
    // and modified.
    std::filesystem::remove(path);
    EXPECT_EQ(VELMAUDIO_GetExternalChangeStatus(doc), VELM_FILE_MISSING);
    AUDIOSIGNAL_AppendSilence(VELMAUDIO_GetAudioSignal(doc), 10);
    VELMSTATE_NotifyChanges(doc, 0);
    EXPECT_EQ(VELMAUDIO_GetExternalChangeStatus(doc), VELM_FILE_MISSING_MODIFIED);
}

TEST_F(Opened, ChannelsCountFromTheFirstActiveOneAndAbsurdOnesAreRefused)
{
    // Channel arguments count from the lowest active channel.
    AUDIOSIGNAL_DisableChannel(VELMAUDIO_GetAudioSignal(doc), 0);
    // With channel 0 disabled, index 0 addresses file channel 1, so its sum matches the DC-shifted
    // channel; index 1 then names no channel.
    EXPECT_NEAR(VELMAUDIO_GetChannelSamplesSum(doc, 0), sum(1, 0, kFrames), 1e-3);
    float lo = 0, hi = 0;
    EXPECT_FALSE(VELMAUDIO_GetChannelMinMax(doc, 1, &lo, &hi));
    // Out-of-range indices give false, or 0.0 for the sums.
    EXPECT_FALSE(VELMAUDIO_GetChannelMinMax(doc, std::numeric_limits<int>::max(), &lo, &hi));
    EXPECT_EQ(VELMAUDIO_GetChannelSamplesSum(doc, std::numeric_limits<int>::max()), 0.0);
    EXPECT_EQ(VELMAUDIO_GetChannelSamplesSum2(doc, -1), 0.0);

    AUDIOSIGNAL_STATISTICS stats{};
    // The window length must be finite; 1e10 s is refused, while 0.05 s works.
    EXPECT_FALSE(VELMAUDIO_GetSignalStats(doc, &stats, std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_FALSE(VELMAUDIO_GetSignalStats(doc, &stats, std::numeric_limits<double>::infinity(), 0));
    EXPECT_FALSE(VELMAUDIO_GetSignalStats(doc, &stats, 1e10, 0)); // milliseconds beyond 32 bits
    EXPECT_TRUE(VELMAUDIO_GetSignalStats(doc, &stats, 0.05, 0));
}

TEST_F(Opened, StatisticsMergeTheirPartsAndMetadataIsSaved)
{
    AUDIOSIGNAL_STATISTICS whole{};
    // Without a selection the statistics cover all 4000 frames.
    ASSERT_TRUE(VELMAUDIO_GetSignalStats(doc, &whole, 0.05, 0));
    EXPECT_EQ(whole.numSamples, kFrames);
    EXPECT_NEAR(whole.channel[1].mean, sum(1, 0, kFrames) / kFrames, 1e-4);

    // Two selections of 800 and 2000 frames give a count of 2800, and the mean is the sum over
    // both ranges divided by 2800.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 0, 800));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, 2000, 4000));
    AUDIOSIGNAL_STATISTICS parts{};
    ASSERT_TRUE(VELMAUDIO_GetSignalStats(doc, &parts, 0.05, 0));
    EXPECT_EQ(parts.numSamples, 800 + 2000);
    EXPECT_NEAR(parts.channel[1].mean, (sum(1, 0, 800) + sum(1, 2000, 4000)) / 2800, 1e-4);
    // A null statistics pointer is accepted.
    EXPECT_TRUE(VELMAUDIO_GetSignalStats(doc, nullptr, 0.05, 0));
    EXPECT_EQ(VELMAUDIO_GetTitle(doc), nullptr);
    ASSERT_TRUE(VELMAUDIO_SetTitle(doc, "Evening tone"));
    ASSERT_TRUE(VELMAUDIO_SetArtist(doc, "Test Bench"));
    EXPECT_STREQ(VELMAUDIO_GetTitle(doc), "Evening tone");
    ASSERT_TRUE(VELMAUDIO_SetMetaData(doc, "engineer", "nobody"));
    EXPECT_STREQ(VELMAUDIO_GetMetaData(doc, "engineer"), "nobody");
    const std::string copy = dir.file("tagged.wav");
    // Saving as WAVE and reopening checks that the title and artist are kept in the file.
    ASSERT_TRUE(VELMAUDIO_SaveAs(doc, copy.c_str(), "WAVE"));
    VELMAUDIO again = VELMAUDIO_Open(copy.c_str(), "AUTO");
    EXPECT_STREQ(VELMAUDIO_GetTitle(again), "Evening tone");
    EXPECT_STREQ(VELMAUDIO_GetArtist(again), "Test Bench");
    VELMAUDIO_Close(again);
}

