// Playback and capture through the virtual device, at eight times real
// time, checked against the files it writes and reads.
#include "sound_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace soundtest;

namespace {

// SetUp runs after the members are constructed, so the speed and playback-file settings already
// hold when the device is initialised and looked up.
class VirtualDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMSOUND_Initialize();
        playback = VELMSOUND_GetSoundDeviceByName("Virtual Device", 0);
        capture = VELMSOUND_GetSoundDeviceByName("Virtual Device", 1);
        ASSERT_NE(playback, nullptr);
        ASSERT_EQ(capture, playback);
    }

    velmtest::TempDir dir;
    std::string out_path = dir.file("played.wav");
    Setting speed{"libvelm.sound.virtual.speed", "8"};
    Setting out{"libvelm.sound.virtual.playbackfile", out_path};
    VELMSOUNDDEVICE playback = nullptr;
    VELMSOUNDDEVICE capture = nullptr;
};

TEST_F(VirtualDevice, RefusesFormatsAndTimesItCannotTake)
{
    ToneSource source({});
    // Differs from the accepted Format(44100, 2) only in its third argument, 24.
    _audio_format format = AUDIO_InitFormat(44100, 2, 24);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.05f, &ToneSource::Fill, &source, &format), nullptr);
    format = Format(44100, 2);
    // Then one at a time: no callback, no device, a zero buffer time, an absurdly long one, and a
    // NaN buffer time for capture.
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.05f, nullptr, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenPlayback(nullptr, 0.05f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.0f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 1e9f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenCapture(capture, std::nanf(""), &ToneSource::Fill, &source, &format), nullptr);
}

TEST_F(VirtualDevice, PlaysOnWhenItsFileCannotBeWritten)
{
    // The folder is never created, so the file cannot be opened for writing.
    const std::string nowhere = dir.file("missing/folder/played.wav");
    Setting out_elsewhere{"libvelm.sound.virtual.playbackfile", nowhere};
    // Installed before the stream opens, so the error about the file is caught; exactly one is
    // expected, and it must name the path.
    LogLines errors(BLDEBUG_KIND_ERROR);
    ToneSource source(Tone(8000, 1, 0.1));
    const _audio_format format = Format(8000, 1);
    VELMSOUNDSTREAM stream = VELMSOUND_OpenPlayback(playback, 0.05f, &ToneSource::Fill, &source, &format);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    // 0.1 s at 8000 Hz is 800 frames; the stream still plays them all.
    EXPECT_GE(VELMSOUND_PlayCursorPosition(stream), 800);
    EXPECT_TRUE(VELMSOUND_Close(stream));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(nowhere), std::string::npos);
}

class VirtualCapture : public VirtualDevice {
protected:
    // Captures until at least `samples` arrived; everything that came.
    std::vector<int16_t> CaptureUntil(const _audio_format &format, size_t samples, float buffer_time = 0.05f)
    {
        CaptureSink sink;
        VELMSOUNDSTREAM stream = VELMSOUND_OpenCapture(capture, buffer_time, &CaptureSink::Take, &sink, &format);
        // EXPECT rather than ASSERT throughout, because gtest's fatal assertions only compile in
        // functions returning void; a missing stream returns an empty vector instead.
        EXPECT_NE(stream, nullptr);
        if (!stream) return {};
        EXPECT_TRUE(VELMSOUND_Start(stream));
        // Whatever arrives before Close is returned, so the result may hold more than samples.
        EXPECT_TRUE(WaitFor([&] { return sink.Size() >= samples; }));
        EXPECT_TRUE(VELMSOUND_Close(stream));
        return sink.samples;
    }
    std::string in_path = dir.file("recorded.wav");
    Setting in{"libvelm.sound.virtual.capturefile", in_path};
};

TEST_F(VirtualCapture, AConsumerThatRefusesEndsTheCapture)
{
    ASSERT_TRUE(WritePcm16(in_path, Tone(44100, 2, 0.5), 44100, 2));
    CaptureSink refusing;
    refusing.refuse = true;
    const _audio_format stereo = Format(44100, 2);
    VELMSOUNDSTREAM refused = VELMSOUND_OpenCapture(capture, 0.05f, &CaptureSink::Take, &refusing, &stereo);
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(refused));
    // A refused buffer ends the capture after one call, and Stop then reports false because the
    // stream has already ended.
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsCapturing(refused); }));
    EXPECT_EQ(refusing.calls.load(), 1);
    EXPECT_FALSE(VELMSOUND_Stop(refused));
    EXPECT_TRUE(VELMSOUND_Close(refused));
}

TEST_F(VirtualCapture, ConvertsTheFile)
{
    // Worked numbers: 0.2 s mono at 44100 Hz is 8820 frames; at 22050 Hz that is 4410 frames, and
    // twice as many samples in stereo.
    ASSERT_TRUE(WritePcm16(in_path, Tone(44100, 1, 0.2), 44100, 1));
    const std::vector<int16_t> got = CaptureUntil(Format(22050, 2), 2 * 4410);
    ASSERT_GE(got.size(), 2u * 4410);
    // Both channels carry the mono file; half as many frames as the file has.
    int loud = 0;
    // Walks frame by frame over the first 4410 frames; the two channels must match sample for
    // sample.
    for (size_t i = 0; i + 1 < 2 * 4410; i += 2) {
        EXPECT_EQ(got[i], got[i + 1]);
        loud += std::abs(got[i]) > 8000;
    }
    // More than 1000 of those 4410 frames above 8000 shows the tone came through the conversion
    // rather than silence.
    EXPECT_GT(loud, 1000);
}

} // namespace
