// The progress a thread is told while signals are opened from and saved to files.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "store_test_support.hpp"

using namespace store_test;

namespace {

// Progress callback whose user data is the fixture's vector; each reported fraction is appended,
// so a test can check the whole sequence after the call returns.
void record(void *user, double fraction)
{
    static_cast<std::vector<double> *>(user)->push_back(fraction);
}

// Rising fractions within (0, 1], ending with exactly one 1.0.
void expect_rising_to_one(const std::vector<double> &fractions, size_t at_least)
{
    // ASSERT returns from this helper on a short vector, so front() and back() are never read from
    // an empty one.
    ASSERT_GE(fractions.size(), at_least);
    EXPECT_LE(fractions.size(), 101u);
    EXPECT_GT(fractions.front(), 0.0);
    // A strict rise rejects a repeated fraction, so together with the last check exactly one 1.0
    // can appear, and only at the end.
    for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GT(fractions[i], fractions[i - 1]) << i;
    EXPECT_EQ(fractions.back(), 1.0);
}

class SignalProgress : public ::testing::Test {
protected:
    // The callback is registered for each test and removed in TearDown, so no later test in the
    // process reports into this fixture's vector after it is destroyed.
    void SetUp() override { AUDIO_SetProgressCallback(record, &fractions); }
    void TearDown() override { AUDIO_SetProgressCallback(nullptr, nullptr); }
    std::vector<double> fractions;
};

}  // namespace

TEST_F(SignalProgress, OpeningAndSavingRiseToOneFailedSavesNeverAndOtherThreadsHearNothing)
{
    const std::string path = temp_path("progress_long.flac");
    const std::string copy = temp_path("progress_copy.flac");
    write_file(path, random_channels(1, 600000, 7), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
    ASSERT_NE(signal, nullptr);
    // Decoded in steps of 65536 frames: ten of them.
    expect_rising_to_one(fractions, 5);

    fractions.clear();
    ASSERT_EQ(AUDIOSIGNAL_Save(signal, copy.c_str(), "FLAC"), 1);
    expect_rising_to_one(fractions, 5);
    AUDIOSIGNAL_Destroy(signal);
    unlink(path.c_str());
    unlink(copy.c_str());

    fractions.clear();
    signal = make_signal(random_channels(2, 200000, 3));
    // The save into a missing folder must fail; it may report some progress, but none of it may be
    // 1.0.
    EXPECT_EQ(AUDIOSIGNAL_Save(signal, temp_path("no/such/folder.wav").c_str(), "WAVE"), 0);
    EXPECT_EQ(std::count(fractions.begin(), fractions.end(), 1.0), 0);
    fractions.clear();
    const std::string other_path = temp_path("progress_other.wav");
    // Reports are expected to reach only the thread that registered the callback: a save run on
    // another thread must leave the vector empty.
    std::thread other([&] { EXPECT_EQ(AUDIOSIGNAL_Save(signal, other_path.c_str(), "WAVE"), 1); });
    other.join();
    EXPECT_TRUE(fractions.empty());
    AUDIOSIGNAL_Destroy(signal);
    unlink(other_path.c_str());
}

// A cancel asked half-way stops a save with the target as it was, and a
// whole-signal transform with nothing made; a duplicate's save binds the
// original when it adopts the duplicate's file.
TEST_F(SignalProgress, CancelStopsSavesAndTransformsHalfWay)
{
    const Channels samples = random_channels(2, 600000, 5);
    AUDIOSIGNAL *signal = make_signal(samples);
    const std::string path = temp_path("progress_cancelled.wav");
    ASSERT_EQ(AUDIOSIGNAL_Save(signal, path.c_str(), "WAVE"), 1);
    const auto size = std::filesystem::file_size(path);
    AUDIOSIGNAL *longer = make_signal(random_channels(2, 900000, 6));
    // The cancel callback reads the same vector: once three fractions have arrived it returns 1,
    // so the work stops after its third report, as checked at 558.
    AUDIO_SetCancelCallback([](void *user) { return static_cast<std::vector<double> *>(user)->size() >= 3 ? 1 : 0; },
                            &fractions);
    fractions.clear();
    EXPECT_EQ(AUDIOSIGNAL_Save(longer, path.c_str(), "WAVE"), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError() & AUDIO_ERROR_CANCELLED, AUDIO_ERROR_CANCELLED);
    // The cancelled save leaves the existing file at the size of the earlier, shorter save.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    fractions.clear();
    EXPECT_EQ(AUDIOSIGNAL_ApplyTransform(longer, "fmtconv[sr=22050,nc=1]"), nullptr);
    EXPECT_EQ(fractions.size(), 3u);
    AUDIO_SetCancelCallback(nullptr, nullptr);

    AUDIOSIGNAL *copy = AUDIOSIGNAL_DuplicateEx(longer, 0);
    ASSERT_EQ(AUDIOSIGNAL_Save(copy, path.c_str(), "WAVE"), 1);
    // After the copy has been saved, the original takes over the copy's file binding: its file
    // name and file stamp then equal the copy's.
    ASSERT_EQ(AUDIOSIGNAL_AdoptFileBinding(longer, copy), 1);
    EXPECT_STREQ(AUDIOSIGNAL_GetFileName(longer), path.c_str());
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(longer, AUDIOSIGNAL_STAMP_FILE), AUDIOSIGNAL_GetTimeStamp(copy, AUDIOSIGNAL_STAMP_FILE));
    AUDIOSIGNAL_Destroy(copy);
    AUDIOSIGNAL_Destroy(longer);
    AUDIOSIGNAL_Destroy(signal);
    unlink(path.c_str());
}
