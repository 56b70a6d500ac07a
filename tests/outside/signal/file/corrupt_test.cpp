// Bad files fail to open with an error code; none crashes.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <random>

#include "tests/outside/signal/file/reader_helpers.hpp"

using namespace velmsig;
using namespace velmtest;

namespace {

// A fixture that owns a scratch folder. expect_refused writes the bytes to one file and demands
// the same error code from open_reader and from AUDIOSIGNAL_CanOpen with decoding.
class Corrupt : public ::testing::Test {
protected:
    // Opening fails with `error`, through every way in.
    void expect_refused(const std::string &bytes, int error) {
        std::string path = dir_.file("bad.wav");
        write_text(path, bytes);
        // Clearing first means an error left by an earlier step cannot satisfy the check.
        AUDIOSIGNAL_ResetLastError();
        EXPECT_EQ(open_reader(path.c_str(), "AUTO"), nullptr);
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), error);
        EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO", AUDIO_CANOPEN_DECODE), 0);
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), error);
    }
    TempDir dir_;
};

TEST_F(Corrupt, EmptyMissingAndOverclaimingFiles) {
    // An empty file counts as corrupt data.
    expect_refused("", AUDIO_ERROR_CORRUPT_DATA);
    EXPECT_EQ(open_reader(dir_.file("none.wav").c_str(), "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_FILE_NOT_FOUND);
    // A folder's path is reported as an unsupported format.
    EXPECT_EQ(open_reader(dir_.path().c_str(), "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_UNSUPPORTED_FORMAT);
    EXPECT_EQ(open_reader(nullptr, "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);
    std::string data(4000, '\x01');
    // One header claims 100 channels and the other a rate of 0, and both are followed by 4000
    // bytes of data.
    for (const auto &header : {wave_header(100, 44100, 16, 4000), wave_header(2, 0, 16, 4000)})
        expect_refused(header + data, AUDIO_ERROR_CORRUPT_DATA);
}

TEST_F(Corrupt, TruncatedFilesOpenWithWhatTheyHoldAndReadsAreChecked) {
    auto samples = test_signal(2, 10000);
    std::string path = dir_.file("t.wav");
    // 10000 stereo 16-bit frames at 4 bytes each make 40000 bytes of samples.
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, samples));
    std::string whole = slurp(path);

    // Of the cuts at 4, 12 and 30 bytes, only the one under 12 bytes gives UNSUPPORTED_FORMAT; the
    // longer ones give CORRUPT_DATA.
    for (size_t cut : {4u, 12u, 30u})
        expect_refused(whole.substr(0, cut), cut < 12 ? AUDIO_ERROR_UNSUPPORTED_FORMAT : AUDIO_ERROR_CORRUPT_DATA);

    // Cut inside the samples: the frames that are there.
    write_text(path, whole.substr(0, whole.size() - 4000));
    auto reader = open_reader(path.c_str(), "AUTO");
    ASSERT_NE(reader, nullptr);
    // Cutting 4000 bytes removes 4000 / 4 = 1000 frames.
    EXPECT_EQ(reader->frames(), 10000 - 1000);

    // Read arguments are checked (a stereo file: INT64_MAX frames overflow the positions).
    std::vector<float> out(4000);
    // A negative position and a null buffer are refused with -1.
    EXPECT_EQ(reader->read(-1, out.data(), 1), -1);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(reader->read(0, nullptr, 1), -1);
    EXPECT_EQ(reader->read(0, out.data(), INT64_MAX), -1);
}

// Valid files with bytes of their headers changed at random: each opens or
// fails, and what opens reads to its end within what the file can hold.
TEST_F(Corrupt, MutatedHeadersNeverCrash) {
    // A fixed seed makes every run mutate the same bytes.
    std::mt19937 random(11);
    auto samples = test_signal(2, 3000);
    for (int sf : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, SF_FORMAT_CAF | SF_FORMAT_FLOAT,
                   SF_FORMAT_RF64 | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS}) {
        std::string path = dir_.file("m");
        ASSERT_TRUE(write_sndfile(path, sf, 44100, 2, samples));
        const std::string whole = slurp(path);
        for (int round = 0; round < 40; ++round) {
            std::string bytes = whole;
            // Rounds change 1 to 4 bytes in a repeating cycle, all within the first 128 bytes of
            // the file.
            for (int k = 0; k < 1 + round % 4; ++k)
                bytes[random() % std::min<size_t>(bytes.size(), 128)] = static_cast<char>(random());
            write_text(path, bytes);
            auto reader = open_reader(path.c_str(), "AUTO");
            if (!reader) {
                EXPECT_NE(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_NONE);
                continue;
            }
            // The channel count sizes the read buffer, so it is bounded before the buffer is made.
            ASSERT_LE(reader->format().numChannels, AUDIO_MAX_CHANNELS);
            std::vector<float> part(static_cast<size_t>(4096 * reader->format().numChannels));
            int64_t total = 0;
            for (int64_t n; (n = reader->read(total, part.data(), 4096)) > 0;) total += n;
            // The bound is one frame per byte, and it is checked only for readers with random
            // access.
            if (reader->random_access()) { EXPECT_LE(total, static_cast<int64_t>(bytes.size())); }
        }
    }
}

}  // namespace
