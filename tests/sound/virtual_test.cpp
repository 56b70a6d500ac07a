// Playback and capture through the virtual device, at eight times real
// time, checked against the files it writes and reads.
#include "sound_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace soundtest;

namespace {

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

// The leading part is exactly the data, the rest (if any) silence.
void ExpectPlayed(const std::vector<int16_t> &played, const std::vector<int16_t> &data)
{
    ASSERT_GE(played.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), played.begin()));
    EXPECT_TRUE(std::all_of(played.begin() + static_cast<long>(data.size()), played.end(),
                            [](int16_t s) { return s == 0; }));
}

TEST_F(VirtualDevice, PlaysIntoItsFileSampleForSampleAndRefusesOtherFormats)
{
    const struct {
        int rate, channels;
        double seconds, hz;
    } cases[] = {{44100, 2, 0.3, 440.0}, {8000, 1, 0.25, 1000.0}, {22050, 1, 0.4, 440.0}};
    for (const auto &c : cases) {
        ToneSource source(Tone(c.rate, c.channels, c.seconds, c.hz));
        const _audio_format format = Format(c.rate, c.channels);
        VELMSOUNDSTREAM stream = VELMSOUND_OpenPlayback(playback, 0.05f, &ToneSource::Fill, &source, &format);
        ASSERT_NE(stream, nullptr) << c.rate;
        EXPECT_EQ(VELMSOUND_PlayCursorPosition(stream), 0);
        ASSERT_TRUE(VELMSOUND_Start(stream));
        ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
        const int64_t frames = VELMSOUND_PlayCursorPosition(stream);
        EXPECT_GT(frames * c.channels, static_cast<int64_t>(source.samples.size())) << c.rate;
        EXPECT_TRUE(VELMSOUND_Close(stream));
        int rate = 0, channels = 0;
        const std::vector<int16_t> played = ReadPcm16(out_path, &rate, &channels);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(static_cast<int64_t>(played.size()), frames * c.channels) << c.rate;
        ExpectPlayed(played, source.samples);
    }
    ToneSource source({});
    _audio_format format = AUDIO_InitFormat(44100, 2, 24);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.05f, &ToneSource::Fill, &source, &format), nullptr);
    format = Format(44100, 2);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.05f, nullptr, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenPlayback(nullptr, 0.05f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.0f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 1e9f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenCapture(capture, std::nanf(""), &ToneSource::Fill, &source, &format), nullptr);
}

TEST_F(VirtualDevice, PlaysOnWhenItsFileCannotBeWritten)
{
    const std::string nowhere = dir.file("missing/folder/played.wav");
    Setting out_elsewhere{"libvelm.sound.virtual.playbackfile", nowhere};
    LogLines errors(BLDEBUG_KIND_ERROR);
    ToneSource source(Tone(8000, 1, 0.1));
    const _audio_format format = Format(8000, 1);
    VELMSOUNDSTREAM stream = VELMSOUND_OpenPlayback(playback, 0.05f, &ToneSource::Fill, &source, &format);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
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
        EXPECT_NE(stream, nullptr);
        if (!stream) return {};
        EXPECT_TRUE(VELMSOUND_Start(stream));
        EXPECT_TRUE(WaitFor([&] { return sink.Size() >= samples; }));
        EXPECT_TRUE(VELMSOUND_Close(stream));
        return sink.samples;
    }
    static bool Silent(const std::vector<int16_t> &samples, size_t from = 0)
    {
        return std::all_of(samples.begin() + static_cast<long>(from), samples.end(), [](int16_t s) { return s == 0; });
    }

    std::string in_path = dir.file("recorded.wav");
    Setting in{"libvelm.sound.virtual.capturefile", in_path};
};

TEST_F(VirtualCapture, DeliversTheFileInOrderThenSilenceUntilTheConsumerRefuses)
{
    const std::vector<int16_t> tone = Tone(22050, 1, 0.5, 300.0);
    ASSERT_TRUE(WritePcm16(in_path, tone, 22050, 1));
    CaptureSink sink;
    const _audio_format format = Format(22050, 1);
    VELMSOUNDSTREAM stream = VELMSOUND_OpenCapture(capture, 0.05f, &CaptureSink::Take, &sink, &format);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(VELMSOUND_IsCapturing(stream));
    ASSERT_TRUE(VELMSOUND_Start(stream));
    EXPECT_FALSE(VELMSOUND_Pause(stream));
    EXPECT_EQ(VELMSOUND_PlayCursorPosition(stream), 0);
    ASSERT_TRUE(WaitFor([&] { return sink.Size() > tone.size() + 1000; }));
    EXPECT_TRUE(VELMSOUND_Stop(stream));
    EXPECT_FALSE(VELMSOUND_IsCapturing(stream));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    ASSERT_TRUE(std::equal(tone.begin(), tone.end(), sink.samples.begin()));
    EXPECT_TRUE(Silent(sink.samples, tone.size()));

    // A long buffer time still captures the file exactly.
    const std::vector<int16_t> fast = Tone(96000, 2, 0.1);
    ASSERT_TRUE(WritePcm16(in_path, fast, 96000, 2));
    const std::vector<int16_t> got = CaptureUntil(Format(96000, 2), fast.size(), 10.0f);
    EXPECT_TRUE(got.size() >= fast.size() && std::equal(fast.begin(), fast.end(), got.begin()));
    // A consumer that refuses ends the capture.
    ASSERT_TRUE(WritePcm16(in_path, Tone(44100, 2, 0.5), 44100, 2));
    CaptureSink refusing;
    refusing.refuse = true;
    const _audio_format stereo = Format(44100, 2);
    VELMSOUNDSTREAM refused = VELMSOUND_OpenCapture(capture, 0.05f, &CaptureSink::Take, &refusing, &stereo);
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(refused));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsCapturing(refused); }));
    EXPECT_EQ(refusing.calls.load(), 1);
    EXPECT_FALSE(VELMSOUND_Stop(refused));
    EXPECT_TRUE(VELMSOUND_Close(refused));
}

TEST_F(VirtualCapture, ConvertsTheFileAndWithoutAudioDeliversSilence)
{
    ASSERT_TRUE(WritePcm16(in_path, Tone(44100, 1, 0.2), 44100, 1));
    const std::vector<int16_t> got = CaptureUntil(Format(22050, 2), 2 * 4410);
    ASSERT_GE(got.size(), 2u * 4410);
    // Both channels carry the mono file; half as many frames as the file has.
    int loud = 0;
    for (size_t i = 0; i + 1 < 2 * 4410; i += 2) {
        EXPECT_EQ(got[i], got[i + 1]);
        loud += std::abs(got[i]) > 8000;
    }
    EXPECT_GT(loud, 1000);
    // A file that is no audio, or none at all, gives silence.
    {
        std::ofstream junk(in_path, std::ios::binary);
        junk << "RIFF\x10\0\0\0WAVEfmt this is not audio at all";
    }
    EXPECT_TRUE(Silent(CaptureUntil(Format(8000, 1), 800)));
    Setting none{"libvelm.sound.virtual.capturefile", ""};
    EXPECT_TRUE(Silent(CaptureUntil(Format(16000, 1), 1600)));
}

} // namespace
