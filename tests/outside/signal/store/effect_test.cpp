// Effect scripts over ranges, and whole-signal transforms.
#include <cmath>

#include "outside/signal/audioregion.h"
#include "store_test_support.hpp"

using namespace store_test;

namespace {

// The stamp of channel 0 must rise when the effect changes it, even with channel 1 disabled.
TEST(SignalStoreEffect, EffectsChangeTheActiveChannelsBadScriptsNothingTransformsMakeNewSignals)
{
    const Channels samples = random_channels(2, 100000, 51);
    AUDIOSIGNAL *signal = make_signal(samples);
    AUDIOSIGNAL_DisableChannel(signal, 1);
    const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    ASSERT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, AUDIOSIGNAL_FLAG_SERIES, 1000, 90000, "invert"), 1);
    EXPECT_GT(AUDIOSIGNAL_GetTimeStamp(signal, 0), stamp);
    Channels expected = samples;
    for (int i = 1000; i < 90000; ++i) expected[0][size_t(i)] = -expected[0][size_t(i)];
    EXPECT_EQ(read_all(signal), expected);

    AUDIOSIGNAL_EnableChannel(signal, 1);
    // One offset per active channel: +0.25 on channel 0, -0.5 on channel 1.
    ASSERT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, AUDIOSIGNAL_END, "GAIN[offsets=[0.25,-0.5]]"), 1);
    const Channels shifted = read_all(signal);
    for (size_t i = 0; i < 100000; i += 101)
        EXPECT_NEAR(std::fabs(shifted[0][i] - expected[0][i] - 0.25f) + std::fabs(shifted[1][i] - expected[1][i] + 0.5f), 0,
                    2e-6) << i;

    // Bad scripts change nothing.
    const uint64_t before = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    // Each of these four calls fails, so neither the stamp nor the samples may change.
    EXPECT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, 100, "nosuchstage"), 0);
    EXPECT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, 100, "fmtconv[sr=8000]"), 0);  // not in place
    EXPECT_EQ(AUDIOSIGNAL_ApplyEffectEx(signal, 0, 0, 100, nullptr), 0);
    EXPECT_EQ(AUDIOSIGNAL_ApplyTransform(signal, "GAIN[offsets=[1,2,3"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, 0), before);
    EXPECT_EQ(read_all(signal), shifted);

    // Transforms make a new signal; the regions go along, the source stays.
    ASSERT_NE(AUDIOSIGNAL_AddRegionToTrackEx(signal, 0, 0.25, 0.5, "mark", nullptr, 0), nullptr);
    AUDIOSIGNAL *converted = AUDIOSIGNAL_ApplyTransform(signal, "fmtconv[sr=48000,nc=1]");
    // Checked before use, since the calls below would read through a null signal.
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(std::make_pair(AUDIOSIGNAL_SampleRate(converted), AUDIOSIGNAL_NumChannels(converted)), std::make_pair(48000, 1));
    // The region added above comes along into the converted signal.
    EXPECT_EQ(AUDIOSIGNAL_CountRegions(converted, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(signal), 100000);
    AUDIOSIGNAL_Destroy(converted);
    AUDIOSIGNAL_Destroy(signal);
}

}  // namespace
