// ALSA devices, through the "null" PCM that exists without a sound card.
#include "sound_support.hpp"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

// A 44.1 kHz stereo playback stream of the source, or null when the device
// does not take that format as it is.
VELMSOUNDSTREAM OpenStereoPlayback(VELMSOUNDDEVICE device, ToneSource *source)
{
    // The device may change the requested format, so both the returned device and the unchanged
    // 44100 Hz rate are checked before the stream is opened with the 0.05f argument and
    // ToneSource::Fill.
    _audio_format format = Format(44100, 2);
    if (VELMSOUND_SelectPlaybackDevice(device, &format) != device || format.sampleRate != 44100) return nullptr;
    return VELMSOUND_OpenPlayback(device, 0.05f, &ToneSource::Fill, source, &format);
}

// pcms is a member, so it is constructed before SetUp runs and the device list names "null" when
// the device is looked up.
class AlsaNull : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = VELMSOUND_GetSoundDeviceByName("null", 0);
        ASSERT_NE(device, nullptr);
    }

    Plugged pcms{"libvelm.sound.alsa.devices", "null"};
    VELMSOUNDDEVICE device = nullptr;
};

TEST_F(AlsaNull, AnUnknownPcmIsLoggedAndLeftOut)
{
    LogLines log(BLDEBUG_KIND_ERROR);
    // Adds a name that no PCM has; the list update probes it along with "null".
    Setting more{"libvelm.sound.alsa.devices", "null,velm_no_such_pcm"};
    VELMSOUND_UpdateDeviceList();
    EXPECT_EQ(VELMSOUND_GetSoundDeviceByName("velm_no_such_pcm", 0), nullptr);
    EXPECT_EQ(VELMSOUND_GetSoundDeviceByName("null", 0), device);
    // Exactly two error lines: one from the playback probe and one from the capture probe of the
    // unknown name.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "VELMsound_windows_directsound::_PlaybackDeviceQueryCallback | Failed to probe playback "
                             "device velm_no_such_pcm (NO SUCH DEVICE)");
    EXPECT_EQ(log.lines[1], "VELMsound_windows_directsound::_CaptureDeviceQueryCallback | Failed to probe Capture "
                             "device velm_no_such_pcm (NO SUCH DEVICE)");
}

TEST_F(AlsaNull, PlaysPausesAndCaptures)
{
    ToneSource source(Tone(44100, 2, 0.2));
    VELMSOUNDSTREAM stream = OpenStereoPlayback(device, &source);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // WaitFor polls until playback ends; ASSERT, so a timeout stops the test before the checks
    // that need a finished stream.
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    EXPECT_EQ(source.offered.load(), source.samples.size());
    // The cursor counts frames: 0.2 s of stereo at 44100 Hz is 17640 samples, so it must reach at
    // least 8820.
    EXPECT_GE(VELMSOUND_PlayCursorPosition(stream), static_cast<int64_t>(source.samples.size() / 2));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    // Pausing and resuming right after the start.
    ToneSource longer(Tone(44100, 2, 0.3));
    stream = OpenStereoPlayback(device, &longer);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // Paused right after starting: the stream still reports playing and its cursor stays put until
    // Start resumes it.
    ASSERT_TRUE(VELMSOUND_Pause(stream));
    const int64_t held = VELMSOUND_PlayCursorPosition(stream);
    EXPECT_TRUE(VELMSOUND_IsPlaying(stream));
    EXPECT_EQ(VELMSOUND_PlayCursorPosition(stream), held);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    EXPECT_EQ(longer.offered.load(), longer.samples.size());
    EXPECT_GE(VELMSOUND_PlayCursorPosition(stream), static_cast<int64_t>(longer.samples.size() / 2));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    CaptureSink sink;
    _audio_format format = Format(48000, 1);
    ASSERT_EQ(VELMSOUND_SelectCaptureDevice(device, &format), device);
    stream = VELMSOUND_OpenCapture(device, 0.02f, &CaptureSink::Take, &sink, &format);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // At 48000 Hz mono, 4800 samples are 0.1 s of capture.
    ASSERT_TRUE(WaitFor([&] { return sink.Size() >= 4800; }));
    EXPECT_TRUE(VELMSOUND_Stop(stream));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    // The null PCM delivers silence, so every captured sample is zero.
    EXPECT_TRUE(std::all_of(sink.samples.begin(), sink.samples.end(), [](int16_t s) { return s == 0; }));
}

// A PCM whose writes fail now and then: the stream still comes to an end.
TEST(AlsaFailing, AStreamWhoseWritesFailStillEnds)
{
    // Writes to /dev/full fail, so the file PCM cannot store what the stream plays.
    Plugged pcms{"libvelm.sound.alsa.devices", "null,file:FILE=/dev/full"};
    VELMSOUND_UpdateDeviceList();
    VELMSOUNDDEVICE device = VELMSOUND_GetSoundDeviceByName("file:FILE=/dev/full", 0);
    ASSERT_NE(device, nullptr);
    ToneSource source(Tone(44100, 2, 0.3));
    VELMSOUNDSTREAM stream = OpenStereoPlayback(device, &source);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // EXPECT rather than ASSERT, so Close still runs when the wait times out.
    EXPECT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    EXPECT_TRUE(VELMSOUND_Close(stream));
}

} // namespace
