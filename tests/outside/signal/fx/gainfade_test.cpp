// Playback gains that glide toward their targets.
#include "outside/signal/audiofx.h"

#include <gtest/gtest.h>

#include <vector>

// Each channel starts at its current gain and moves one step of 0.1 toward its target per frame,
// the step taken before the frame is scaled: channel 0 goes from 0.0 to 0.1 on frame 0 and reaches
// 1.0 on frame 9, then holds it, while channel 1 falls from 1.0 the same way. After the call the
// current gains hold the targets.
TEST(GainFade, GainsMoveByOneStepPerFrame)
{
    std::vector<float> samples(2 * 12, 1.0f);
    const double target[2] = {1.0, 0.0};
    double current[2] = {0.0, 1.0};
    ASSERT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 12, target, current, 0.1, 2), 1);
    for (int f = 0; f < 12; ++f) {
        const double rising = f < 10 ? 0.1 * (f + 1) : 1.0;
        EXPECT_NEAR(samples[2 * f], rising, 1e-6) << f;
        EXPECT_NEAR(samples[2 * f + 1], 1.0 - rising, 1e-6) << f;
    }
    EXPECT_EQ(std::make_pair(current[0], current[1]), std::make_pair(1.0, 0.0));

}

// With eight channels in one frame, the first six are faded to zero while the seventh and eighth
// keep 0.5.
TEST(GainFade, ChannelsBeyondSixKeepTheirSamplesAndBadArgumentsChangeNothing)
{
    std::vector<float> samples(8, 0.5f);
    const double target[AUDIO_GAIN_CHANNELS] = {0, 0, 0, 0, 0, 0};
    double current[AUDIO_GAIN_CHANNELS] = {0, 0, 0, 0, 0, 0};
    ASSERT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, target, current, 0.1, 8), 1);
    EXPECT_EQ(samples, (std::vector<float>{0, 0, 0, 0, 0, 0, 0.5f, 0.5f}));

    // Bad arguments change nothing.
    samples.assign(2, 1.0f);
    // Current gains of 0.5 make any write by a refused call visible in the check at the end.
    current[0] = current[1] = 0.5;
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(nullptr, 1, target, current, 0.1, 2), 0);
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), -1, target, current, 0.1, 2), 0);
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, nullptr, current, 0.1, 2), 0);
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, target, nullptr, 0.1, 2), 0);
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, target, current, -0.1, 2), 0);
    EXPECT_EQ(AUDIO_ChangeGainsWidthFade(samples.data(), 1, target, current, 0.1, 0), 0);
    EXPECT_EQ(samples[0], 1.0f);
    EXPECT_EQ(current[0], 0.5);
}
