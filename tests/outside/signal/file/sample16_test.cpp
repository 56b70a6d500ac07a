// 16-bit and float samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "outside/signal/audioformat.h"

namespace {

TEST(Sample16, ConversionsRoundClampRoundTripAndCountFrames) {
    // The inputs cover each case: 0.5 scales to 16384, 1.0 and 2.0 clamp to 32767, -3.0 clamps to
    // -32768, 0.4 and 0.6 of a step round to 0 and 1, NaN gives 0 and infinity clamps to 32767.
    const float floats[] = {0.5f, 1.0f, 2.0f, -1.0f, -3.0f, 0.4f / 32768, 0.6f / 32768, -0.6f / 32768, NAN, INFINITY};
    int16_t words[10];
    ASSERT_EQ(AUDIO_IEEEFloatToWord16(floats, words, 10), 10);
    const int16_t expected[] = {16384, 32767, 32767, -32768, -32768, 0, 1, -1, 0, 32767};
    EXPECT_EQ(std::vector<int16_t>(words, words + 10), std::vector<int16_t>(expected, expected + 10));

    int16_t all[65536], back[65536];
    float f[65536];
    // Fills every 16-bit value once, from -32768 up to 32767, so the round trip is checked over
    // the whole range.
    for (int i = 0; i < 65536; ++i) all[i] = static_cast<int16_t>(i - 32768);
    AUDIO_Word16ToFloatIEEE(all, f, 65536);
    AUDIO_IEEEFloatToWord16(f, back, 65536);
    EXPECT_EQ(std::memcmp(all, back, sizeof all), 0);
    // f[0] holds -32768 / 32768 = -1, and f[49152] holds 16384 / 32768 = 0.5.
    EXPECT_EQ(std::make_pair(f[0], f[32768 + 16384]), std::make_pair(-1.0f, 0.5f)) << "the scale is 32768";

    _audio_format stereo = AUDIO_InitFormat(44100, 2, 16);
    // A 16-bit stereo frame is 4 bytes, so 4095 / 4 leaves 1023 whole frames.
    EXPECT_EQ(AUDIO_SamplesSize16(&stereo, 4095), 1023);  // a partial frame does not count
}

}  // namespace
