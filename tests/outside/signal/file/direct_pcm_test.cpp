// Samples read straight from the file equal libsndfile's own conversion, for
// every coding and byte order the direct path takes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "outside/signal/audioformat.h"
#include "outside/signal/file/direct_pcm_internal.hpp"
#include "outside/signal/file/unique_fd_internal.hpp"
#include "tests/outside/signal/file/file_helpers.hpp"

using namespace velmsig;
using namespace velmtest;

namespace {

// Pairs a libsndfile subformat with the same coding's code in this library.
struct Coding {
    int sf;
    int ours;
};

TEST(DirectPcm, MatchesLibsndfileInBothByteOrders) {
    TempDir dir;
    auto samples = test_signal(3, 5000);
    // The first two samples sit at the negative extreme and just under the positive one.
    samples[0] = -1.0f;  // full scale both ways
    samples[1] = 0.999f;
    for (const Coding c : {Coding{SF_FORMAT_PCM_S8, AUDIO_FORMAT_PCM_S8}, Coding{SF_FORMAT_PCM_U8, AUDIO_FORMAT_PCM_U8},
                           Coding{SF_FORMAT_PCM_16, AUDIO_FORMAT_PCM_16}, Coding{SF_FORMAT_PCM_24, AUDIO_FORMAT_PCM_24},
                           Coding{SF_FORMAT_PCM_32, AUDIO_FORMAT_PCM_32}, Coding{SF_FORMAT_FLOAT, AUDIO_FORMAT_FLOAT}})
        for (int order : {SF_ENDIAN_LITTLE, SF_ENDIAN_BIG}) {
            std::string path = dir.file("x.raw");
            // Raw data has no header and starts at byte 0, the offset DirectPcm gets below.
            ASSERT_TRUE(write_sndfile(path, SF_FORMAT_RAW | c.sf | order, 8000, 3, samples));
            // libsndfile cannot learn a raw file's rate, channels or format from the file, so they
            // are filled in before sf_open.
            SF_INFO info{0, 8000, 3, SF_FORMAT_RAW | c.sf | order, 0, 0};
            SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
            ASSERT_NE(f, nullptr);
            std::vector<float> theirs(samples.size());
            ASSERT_EQ(sf_readf_float(f, theirs.data(), 5000), 5000);
            sf_close(f);

            UniqueFd fd(open(path.c_str(), O_RDONLY));
            // The arguments are the descriptor, data offset 0, the coding, 3 channels, and whether
            // the words are big-endian.
            DirectPcm direct(fd.get(), 0, c.ours, 3, order == SF_ENDIAN_BIG);
            ASSERT_TRUE(DirectPcm::handles(c.ours));
            std::vector<float> ours(samples.size());
            // Two pieces, the second running past the end.
            ASSERT_EQ(direct.read(0, ours.data(), 1234), 1234);
            // Starting at frame 1234, 9999 frames are asked for and 3766 remain. They land after
            // the 3 × 1234 samples already read.
            ASSERT_EQ(direct.read(1234, ours.data() + 3 * 1234, 9999), 5000 - 1234);
            // Exact equality: the direct path must give the same floats as libsndfile.
            EXPECT_EQ(ours, theirs) << c.sf << " " << order;
        }
}

// Stores words as they are in memory; the descriptor of the raw file.
template <typename Word>
UniqueFd raw_file(const std::string &path, const std::vector<Word> &words) {
    // Owner-only permissions, and O_TRUNC clears any content left in the file.
    UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
    const auto bytes = static_cast<ssize_t>(words.size() * sizeof(Word));
    EXPECT_EQ(write(fd.get(), words.data(), static_cast<size_t>(bytes)), bytes);
    return fd;
}

// 32-bit values round like a scalar conversion, at the extremes and between two floats.
TEST(DirectPcm, ThirtyTwoBitValuesRoundLikeAScalarConversion) {
    TempDir dir;
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // (1 << 24) + 1 = 16777217 is the smallest positive integer a float cannot hold, so its
    // conversion must round.
    const std::vector<int32_t> values{lo, lo + 1, hi, hi - 1, 0, 1, -1, (1 << 24) + 1, -(1 << 24) - 1, 0x7FFFFFC0, 0x40000041};
    UniqueFd fd = raw_file(dir.file("edges32.raw"), values);
    // Mono, data at offset 0, little-endian words.
    DirectPcm direct(fd.get(), 0, AUDIO_FORMAT_PCM_32, 1, false);
    std::vector<float> out(values.size());
    ASSERT_EQ(direct.read(0, out.data(), static_cast<int64_t>(values.size())), static_cast<int64_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(static_cast<float>(values[i]) / 2147483648.0f))
            << values[i];
}

}  // namespace
