// velm devices, play and record through the always-present virtual device.
#include "testaudio.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using velmtest::run_tool;
using velmtest::ToolRun;

namespace {

// The leading space lets it be appended straight after other arguments. Every run that touches a
// device uses this one.
const char kVirtual[] = " --device 'Virtual Device' --set libvelm.sound.virtual.speed=8";

// The leading frames of got equal want within two 16-bit steps.
void expect_same_start(const std::vector<float> &got, const std::vector<float> &want, size_t samples)
{
    ASSERT_GE(got.size(), samples);
    ASSERT_GE(want.size(), samples);
    // Counts the samples off by more than two steps, so a mismatch gives one failure rather than
    // one per sample.
    size_t off = 0;
    // samples counts interleaved values, not frames.
    for (size_t i = 0; i < samples; ++i)
        if (std::fabs(got[i] - want[i]) > 2.0f / 32768.0f) ++off;
    EXPECT_EQ(off, 0u);
}

TEST(VelmSound, WhatCannotBeDoneIsRefused)
{
    velmtest::TempDir dir;
    velmtest::expect_failure("play --device 'No Such Device'", 1, "no playback device named 'No Such Device'");
    // The folder does not exist, so the recording cannot be written; the check after it shows no
    // file appeared in the test folder either.
    velmtest::expect_failure("record " + dir.file("no/such/folder/r.wav") + " --seconds 0.1" + std::string(kVirtual), 1,
                             "cannot write");
    EXPECT_FALSE(std::filesystem::exists(dir.file("r.wav")));
}

TEST(VelmSound, PlayedAndRecordedSoundsComeOutWhole)
{
    velmtest::TempDir dir;
    // 22050 stereo frames at 44.1 kHz: half a second.
    const std::vector<float> tone = velmtest::sine(44100, 2, 22050, 330.0, 0.6);
    ASSERT_TRUE(velmtest::write_audio(dir.file("in.wav"), tone, 44100, 2));

    // The range played is the second quarter second of the tone.
    const ToolRun play = run_tool("play " + dir.file("in.wav") + " --from 0.25 --to 0.5" + kVirtual +
                                  " --set libvelm.sound.virtual.playbackfile=" + dir.file("heard.wav"));
    ASSERT_EQ(play.exit_code(), 0) << play.output;
    EXPECT_EQ(play.output, "");
    const std::vector<float> heard = velmtest::read_audio(dir.file("heard.wav"));
    // 0.25 s is 11025 frames, 22050 interleaved values, both the offset into the tone and the
    // length compared.
    expect_same_start(heard, std::vector<float>(tone.begin() + 2 * 11025, tone.end()), 2 * 11025);

    // The virtual device captures from in.wav, so what is recorded should be the tone from its
    // start.
    const ToolRun record = run_tool("record " + dir.file("rec.flac") + " --seconds 0.4 --rate 44100 --channels 2" +
                                    kVirtual + " --set libvelm.sound.virtual.capturefile=" + dir.file("in.wav"));
    ASSERT_EQ(record.exit_code(), 0) << record.output;
    int rate = 0, channels = 0;
    const std::vector<float> recorded = velmtest::read_audio(dir.file("rec.flac"), &rate, &channels);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
    // 0.4 s at 44.1 kHz is 17640 frames, times two channels.
    EXPECT_EQ(recorded.size(), 2u * 17640u);
    expect_same_start(recorded, tone, 2 * 17640);
}

} // namespace
