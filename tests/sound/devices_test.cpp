// Device list, lookups, selection, the sanity check, and streams on the virtual, test and ALSA null devices.
#include "sound_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace soundtest;

namespace {

// Exact name the test device is listed under. Lookups match the whole name with case, so this must
// match the library's spelling character for character.
const char *kTestDevice = "Audio IO Test Device";

// Records device notifications for as long as an instance lives: the names of added devices in
// order, and a count of list changes.
struct Events {
    // Static so its address can be registered as a plain callback; self is the Events instance
    // passed at registration. Returns 1 for every event, whatever its kind.
    static int Handle(const BLNotifyEvent *event, void *self)
    {
        auto *events = static_cast<Events *>(self);
        // For an added device, data1 carries the device info, and its name is copied into added;
        // other kinds of event leave added alone.
        if (event->event == VELMSOUND_NOTIFY_DEVICE_ADDED)
            events->added.push_back(static_cast<const VELMSOUNDDEVICEINFO *>(event->data1)->name);
        if (event->event == VELMSOUND_NOTIFY_LIST_CHANGED) events->changed++;
        return 1;
    }
    // Registering in the constructor and removing in the destructor ties the handler to this
    // object's lifetime, so the dispatcher is not left holding a pointer to a destroyed Events.
    // Both calls pass the same function and this pointer, so they match.
    Events() { BLNOTIFY_AddHandler(nullptr, &Events::Handle, this); }
    ~Events() { BLNOTIFY_DelHandler(nullptr, &Events::Handle, this); }

    std::vector<std::string> added;
    int changed = 0;
};

class SoundDevices : public ::testing::Test {
protected:
    void SetUp() override { VELMSOUND_Initialize(); }
    // Unplugs the test device after every test, whether or not it was plugged, so a later test
    // sees the list without it.
    void TearDown() override
    {
        BLSETTINGS_DeleteEx(nullptr, "libvelm.sound.testdevice");
        VELMSOUND_UpdateDeviceList();
    }

    // Lists the test device, with the given playback mask and maximum rate.
    VELMSOUNDDEVICE PlugTestDevice(uint32_t playback_formats = 0x11FFF00, int max_rate = 96000)
    {
        // Removing the device first makes the following update add it anew, so it takes up the
        // format settings written just below rather than keeping those from an earlier plug.
        BLSETTINGS_DeleteEx(nullptr, "libvelm.sound.testdevice");
        VELMSOUND_UpdateDeviceList();
        BLSETTINGS_ChangeEx(nullptr, "libvelm.sound.test.playbackformats=%u", playback_formats);
        BLSETTINGS_ChangeEx(nullptr, "libvelm.sound.test.maxrate=%d", max_rate);
        BLSETTINGS_ChangeEx(nullptr, "libvelm.sound.testdevice=1");
        VELMSOUND_UpdateDeviceList();
        // The format settings are dropped once the device is listed. The selection test shows the
        // device keeps the mask it was listed with, so these only matter at listing time.
        BLSETTINGS_DeleteEx(nullptr, "libvelm.sound.test.playbackformats");
        BLSETTINGS_DeleteEx(nullptr, "libvelm.sound.test.maxrate");
        // Null if the update did not list the device.
        return VELMSOUND_GetSoundDeviceByName(kTestDevice, 0);
    }

    // The rate and channels that selection on the test device settles on, or 0 when it refuses.
    std::pair<int, int> Negotiated(uint32_t rates, int max_rate, int rate, int channels = 2)
    {
        // Fixed high bits are ORed onto the caller's bits. For example, 0x400 with a 96000 maximum
        // gives the mask 0x1300400, and a 44100 mono request comes back as (44100, 1).
        VELMSOUNDDEVICE device = PlugTestDevice(0x1300000 | rates, max_rate);
        _audio_format format = Format(rate, channels);
        // On refusal the first element is 0 and the second is the rate the format was left
        // holding: a refused 44100 request with 0x8000 comes back as (0, 192000).
        if (VELMSOUND_SelectPlaybackDevice(device, &format) != device) return {0, format.sampleRate};
        // On success the format holds what selection settled on, because selection overwrites the
        // request in place.
        return {format.sampleRate, format.numChannels};
    }
};

TEST_F(SoundDevices, LookupsAreExact)
{
    // Found without plugging anything, so initialization alone lists this device.
    VELMSOUNDDEVICE device = VELMSOUND_GetSoundDeviceByName("Virtual Device", 0);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(VELMSOUND_SupportPlayback());
    EXPECT_TRUE(VELMSOUND_SupportCapture());
    // Lookups compare the full name with case: a lowercase spelling and a prefix both miss.
    EXPECT_EQ(VELMSOUND_GetSoundDeviceByName("virtual device", 0), nullptr);
    EXPECT_EQ(VELMSOUND_GetSoundDeviceByName("Virtual", 0), nullptr);
}

TEST_F(SoundDevices, PluggingADeviceInAndOutNotifiesOnce)
{
    // Taken before Events and the setting exist, so the count excludes the test device.
    const int before = VelmSoundDeviceInfoCount;
    Events events;
    Setting plugged{"libvelm.sound.testdevice", "1"};
    // The update reports a change, announces the one addition by name and sends one list-changed
    // event.
    EXPECT_TRUE(VELMSOUND_UpdateDeviceList());
    ASSERT_EQ(events.added, std::vector<std::string>{kTestDevice});
    EXPECT_EQ(events.changed, 1);
    ASSERT_EQ(VelmSoundDeviceInfoCount, before + 1);
    // A second update with nothing new returns false and sends no list-changed event, so changed
    // stays at 1.
    EXPECT_FALSE(VELMSOUND_UpdateDeviceList());
    EXPECT_EQ(events.changed, 1);

    // Deleting the setting while the Setting object still exists unplugs the device within the
    // test, so the removal can be checked.
    BLSETTINGS_DeleteEx(nullptr, "libvelm.sound.testdevice");
    EXPECT_TRUE(VELMSOUND_UpdateDeviceList());
    EXPECT_EQ(events.changed, 2);
    EXPECT_EQ(VelmSoundDeviceInfoCount, before);
    // A removed device can no longer be found by name.
    EXPECT_EQ(VELMSOUND_GetSoundDeviceByName(kTestDevice, 0), nullptr);
}

TEST_F(SoundDevices, SelectionPrefersTheAskedDeviceThenItsChannelsAndRates)
{
    VELMSOUNDDEVICE test = PlugTestDevice();
    VELMSOUNDDEVICE virt = VELMSOUND_GetSoundDeviceByName("Virtual Device", 0);
    _audio_format format = Format(44100, 2);
    // A device asked for by handle that takes the format is returned as is, for playback and
    // capture alike.
    EXPECT_EQ(VELMSOUND_SelectPlaybackDevice(virt, &format), virt);
    EXPECT_EQ(VELMSOUND_SelectCaptureDevice(virt, &format), virt);
    // Both are defaults here; the last one listed wins.
    EXPECT_EQ(VELMSOUND_SelectPlaybackDevice(nullptr, &format), test);
    EXPECT_EQ(VELMSOUND_SelectCaptureDevice(nullptr, &format), test);
    // A zero rate or a zero channel count makes selection return null, even on a device that takes
    // 44100 stereo.
    _audio_format silly = Format(0, 2);
    EXPECT_EQ(VELMSOUND_SelectPlaybackDevice(virt, &silly), nullptr);
    silly = Format(44100, 0);
    EXPECT_EQ(VELMSOUND_SelectCaptureDevice(virt, &silly), nullptr);
    EXPECT_EQ(Negotiated(0x400, 96000, 44100, 1), std::make_pair(44100, 1));
    // The test device's own mask has no mono bit.
    VELMSOUNDDEVICE device = PlugTestDevice();
    _audio_format mono = Format(44100, 1);
    // Selection still returns the device but rewrites the request: mono comes back as stereo.
    EXPECT_EQ(VELMSOUND_SelectPlaybackDevice(device, &mono), device);
    EXPECT_EQ(mono.numChannels, 2);
    _audio_format stereo = Format(44100, 2);
    // Plugged anew with mask 0x1200400, the device answers a stereo request with one channel. This
    // shows it uses the mask read when it was listed.
    device = PlugTestDevice(0x1200400);
    EXPECT_EQ(VELMSOUND_SelectPlaybackDevice(device, &stereo), device);
    EXPECT_EQ(stereo.numChannels, 1);
    // 32000 is twice 16000 and comes before 22050, although 22050 is lower.
    EXPECT_EQ(Negotiated(0x800 | 0x1000, 48000, 16000), std::make_pair(32000, 2));
    // 88200 is past a maximum of 48000: the standard rates above 44100 follow.
    EXPECT_EQ(Negotiated(0x200 | 0x100, 48000, 44100), std::make_pair(48000, 2));
    // 64000 and 96000 fail, 128000 passes the maximum; 44100 and 48000 follow.
    EXPECT_EQ(Negotiated(0x8000 | 0x200, 96000, 32000), std::make_pair(48000, 2));
    // A rate above the maximum becomes the maximum.
    EXPECT_EQ(Negotiated(0x400, 44100, 96000), std::make_pair(44100, 2));
    // Standard rates below the request are never tried.
    EXPECT_EQ(Negotiated(0x8000, 96000, 44100), std::make_pair(0, 192000));
}

TEST_F(SoundDevices, AStreamOnARemovedDeviceFailsTheSanityCheck)
{
    VELMSOUNDDEVICE device = PlugTestDevice();
    ASSERT_NE(device, nullptr);
    ToneSource source(Tone(8000, 2, 0.1));
    const _audio_format format = Format(8000, 2);
    // Opened while the device is still listed; the stream reports playing before any Start.
    VELMSOUNDSTREAM stream = VELMSOUND_OpenPlayback(device, 0.05f, &ToneSource::Fill, &source, &format);
    EXPECT_TRUE(VELMSOUND_IsPlaying(stream));

    // Unlists the device under the open stream. The update must report the change for the checks
    // below to mean anything.
    BLSETTINGS_DeleteEx(nullptr, "libvelm.sound.testdevice");
    ASSERT_TRUE(VELMSOUND_UpdateDeviceList());
    // Attached only now, so it holds only the errors from the calls on the stale stream: four
    // across Start, IsPlaying, the cursor and Close.
    LogLines log(BLDEBUG_KIND_ERROR);
    EXPECT_FALSE(VELMSOUND_Start(stream));
    EXPECT_FALSE(VELMSOUND_IsPlaying(stream));
    EXPECT_EQ(VELMSOUND_PlayCursorPosition(stream), 0);
    EXPECT_FALSE(VELMSOUND_Close(stream)); // released all the same
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], "(VELMSOUND)_CheckDeviceSanity: Device sanity check failed!");
    // No buffer was ever asked of the source, neither at open nor at the refused start.
    EXPECT_EQ(source.calls.load(), 0);
}

TEST_F(SoundDevices, AFullListRefusesAnotherDeviceAndNullsAreRefused)
{
    // Every slot holds the same virtual device handle, so the list is already full before
    // enumeration adds anything.
    VELMSOUNDDEVICE full[VELMSOUND_MAX_DEVICES];
    std::fill(std::begin(full), std::end(full), VELMSOUND_GetSoundDeviceByName("Virtual Device", 0));
    ASSERT_NE(full[0], nullptr);
    LogLines warnings(BLDEBUG_KIND_WARNING);
    // With the count at the maximum, the test device cannot be appended, and the count comes back
    // unchanged.
    EXPECT_EQ(VELMSOUND_TEST_EnumerateDevices(full, VELMSOUND_MAX_DEVICES), VELMSOUND_MAX_DEVICES);
    // A count past the maximum also comes back unchanged. Across both calls exactly one warning is
    // logged, naming the device left out.
    EXPECT_EQ(VELMSOUND_TEST_EnumerateDevices(full, VELMSOUND_MAX_DEVICES + 1), VELMSOUND_MAX_DEVICES + 1);
    EXPECT_EQ(warnings.lines, std::vector<std::string>{
                            "(VELMSOUND)_AppendDevice: Device list full, Audio IO Test Device left out!"});
    // A null stream is refused rather than started.
    EXPECT_FALSE(VELMSOUND_Start(nullptr));
    // This enumerator gives the count back untouched, even with a null list.
    EXPECT_EQ(VELMSOUND_WINDOWS_DIRECTSOUND_EnumerateDevices(nullptr, 3), 3);
    EXPECT_EQ(VELMSOUND_TEST_EnumerateDevices(nullptr, 0), 0);
}

// The virtual device at eight times real time, checked against the files it writes and reads.
class VirtualDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMSOUND_Initialize();
        // Capture is looked up with 1 and playback with 0. Both yield the same handle, so one
        // device serves both directions.
        playback = VELMSOUND_GetSoundDeviceByName("Virtual Device", 0);
        capture = VELMSOUND_GetSoundDeviceByName("Virtual Device", 1);
        ASSERT_NE(playback, nullptr);
        ASSERT_EQ(capture, playback);
    }

    // Members are built in declaration order: dir exists before out_path names a file in it, and
    // out_path exists before the setting that points playback there. All of them are in place
    // before SetUp initializes the sound layer.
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
    // 24-bit samples are refused when the stream is opened.
    _audio_format format = AUDIO_InitFormat(44100, 2, 24);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.05f, &ToneSource::Fill, &source, &format), nullptr);
    format = Format(44100, 2);
    // A null fill callback is refused.
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.05f, nullptr, &source, &format), nullptr);
    // Buffer times of zero and of 1e9 seconds are both refused, and NaN is refused for capture
    // too.
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 0.0f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenPlayback(playback, 1e9f, &ToneSource::Fill, &source, &format), nullptr);
    EXPECT_EQ(VELMSOUND_OpenCapture(capture, std::nanf(""), &ToneSource::Fill, &source, &format), nullptr);
}

TEST_F(VirtualDevice, PlaysOnWhenItsFileCannotBeWritten)
{
    // A path under folders that do not exist, so the file cannot be created.
    const std::string nowhere = dir.file("missing/folder/played.wav");
    // Made after the fixture's own setting, this one points playback away from out_path for this
    // test only.
    Setting out_elsewhere{"libvelm.sound.virtual.playbackfile", nowhere};
    LogLines errors(BLDEBUG_KIND_ERROR);
    ToneSource source(Tone(8000, 1, 0.1));
    const _audio_format format = Format(8000, 1);
    VELMSOUNDSTREAM stream = VELMSOUND_OpenPlayback(playback, 0.05f, &ToneSource::Fill, &source, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // Playback runs to the end of the source although nothing can be written.
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    // 0.1 s of tone at 8000 Hz is 800 frames, so the cursor must have passed the whole tone.
    EXPECT_GE(VELMSOUND_PlayCursorPosition(stream), 800);
    // Close still succeeds, no file appears, and the failure is logged once with the path in the
    // message.
    EXPECT_TRUE(VELMSOUND_Close(stream));
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(nowhere), std::string::npos);
}

// Adds a capture file next to the fixture's playback file. in_path is declared before the setting
// that uses it.
class VirtualCapture : public VirtualDevice {
protected:
    std::string in_path = dir.file("recorded.wav");
    Setting in{"libvelm.sound.virtual.capturefile", in_path};
};

// The file comes converted to the stream's format; a refusing consumer ends the capture.
TEST_F(VirtualCapture, ConvertsTheFileUntilTheConsumerRefuses)
{
    // 0.2 s of mono at 44100 Hz is 8820 frames, written as 16-bit PCM.
    ASSERT_TRUE(WritePcm16(in_path, Tone(44100, 1, 0.2), 44100, 1));
    CaptureSink sink;
    const _audio_format format = Format(22050, 2);
    // The stream asks for 22050 stereo, so the capture must convert both the rate and the
    // channels.
    VELMSOUNDSTREAM stream = VELMSOUND_OpenCapture(capture, 0.05f, &CaptureSink::Take, &sink, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // 2 × 4410 samples is the whole file after conversion, with two samples in each of the 4410
    // frames.
    ASSERT_TRUE(WaitFor([&] { return sink.Size() >= 2 * 4410; }));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    // Both channels carry the mono file; half as many frames as the file has.
    int loud = 0;
    // Steps frame by frame, comparing left with right. loud counts frames louder than 8000, and
    // more than 1000 of the 4410 must be, which a silent or badly scaled capture would fail.
    for (size_t i = 0; i + 1 < 2 * 4410; i += 2) {
        EXPECT_EQ(sink.samples[i], sink.samples[i + 1]);
        loud += std::abs(sink.samples[i]) > 8000;
    }
    EXPECT_GT(loud, 1000);
    CaptureSink refusing;
    refusing.refuse = true;
    // Same device and format, with a consumer that refuses its first buffer.
    stream = VELMSOUND_OpenCapture(capture, 0.05f, &CaptureSink::Take, &refusing, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsCapturing(stream); }));
    // Refused once, the capture stops itself and never calls the consumer again.
    EXPECT_EQ(refusing.calls.load(), 1);
    // Stop on a stream that has already ended returns false, yet Close still succeeds.
    EXPECT_FALSE(VELMSOUND_Stop(stream));
    EXPECT_TRUE(VELMSOUND_Close(stream));
}

// The test device moves one buffer per timer tick, delivered here by pumping this thread's timers.
class TestDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = VELMSOUND_GetSoundDeviceByName("Audio IO Test Device", 0);
        ASSERT_NE(device, nullptr);
    }

    // Alternates a timer pump with a 3 ms sleep, giving the test device's timer a fixed number of
    // chances to run without waiting on any condition.
    static void Pump(int rounds)
    {
        for (int i = 0; i < rounds; ++i) {
            VELMNATIVE_PumpTimers();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }

    // Declaration order builds dir and both paths before the settings that name them. The device
    // is enabled before SetUp looks it up.
    velmtest::TempDir dir;
    std::string out_path = dir.file("test-played.wav");
    std::string in_path = dir.file("test-recorded.wav");
    Plugged enabled{"libvelm.sound.testdevice", "1"};
    Setting out{"libvelm.sound.test.playbackfile", out_path};
    Setting in{"libvelm.sound.test.capturefile", in_path};
    VELMSOUNDDEVICE device = nullptr;
};

TEST_F(TestDevice, KeepsEveryBufferAndPausedStreamsDoNotMove)
{
    ToneSource source(Tone(8000, 2, 0.1));
    _audio_format format = Format(8000, 2);
    // Selection must keep the device, and the format it leaves is the one opened below.
    ASSERT_EQ(VELMSOUND_SelectPlaybackDevice(device, &format), device);
    // 0.01 s at 8000 Hz is 80 frames a buffer; the 0.1 s tone is 800 frames.
    VELMSOUNDSTREAM stream = VELMSOUND_OpenPlayback(device, 0.01f, &ToneSource::Fill, &source, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    // The cursor stops at exactly 800, the tone's length, not at a buffer beyond it.
    EXPECT_EQ(VELMSOUND_PlayCursorPosition(stream), 800);
    // Ten buffers of 80 frames, then the one that found no more data.
    EXPECT_EQ(source.calls.load(), 11);
    EXPECT_TRUE(VELMSOUND_Close(stream));
    // The device writes every buffer to out_path, and the file must hold exactly the samples the
    // source gave.
    EXPECT_EQ(ReadPcm16(out_path), source.samples);
    ToneSource longer(Tone(8000, 2, 1.0));
    stream = VELMSOUND_OpenPlayback(device, 0.01f, &ToneSource::Fill, &longer, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // 160 frames is two buffers, so the stream has surely moved before the pause.
    ASSERT_TRUE(WaitFor([&] { return VELMSOUND_PlayCursorPosition(stream) >= 160; }));
    ASSERT_TRUE(VELMSOUND_Pause(stream));
    const int64_t paused_at = VELMSOUND_PlayCursorPosition(stream);
    // The cursor advances by whole 80-frame buffers, so a paused position is a multiple of 80.
    EXPECT_EQ(paused_at % 80, 0);
    // Ten rounds of timers while paused must leave the cursor where it was.
    Pump(10);
    EXPECT_EQ(VELMSOUND_PlayCursorPosition(stream), paused_at);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return VELMSOUND_PlayCursorPosition(stream) > paused_at; }));
    EXPECT_TRUE(VELMSOUND_Stop(stream));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    const std::vector<int16_t> played = ReadPcm16(out_path);
    // The file holds more than paused_at stereo frames of two samples each, so buffers after the
    // resume were written too. It must match the start of the longer tone, with nothing lost
    // around the pause.
    ASSERT_GT(played.size(), static_cast<size_t>(paused_at * 2));
    EXPECT_TRUE(std::equal(played.begin(), played.end(), longer.samples.begin()));
}

TEST_F(TestDevice, CaptureReadsTheFileThenSilenceUntilTheConsumerRefuses)
{
    // 0.05 s of mono at 11025 Hz, about 551 frames, written as the capture file.
    const std::vector<int16_t> tone = Tone(11025, 1, 0.05, 700.0);
    ASSERT_TRUE(WritePcm16(in_path, tone, 11025, 1));
    CaptureSink sink;
    _audio_format format = Format(11025, 1);
    ASSERT_EQ(VELMSOUND_SelectCaptureDevice(device, &format), device);
    // A 0.01 s buffer at 11025 Hz holds 110 frames.
    VELMSOUNDSTREAM stream = VELMSOUND_OpenCapture(device, 0.01f, &CaptureSink::Take, &sink, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // Pausing a capture stream is refused.
    EXPECT_FALSE(VELMSOUND_Pause(stream));
    // Waits for one buffer beyond the tone's length, so at least one buffer was read after the
    // file ran out.
    ASSERT_TRUE(WaitFor([&] { return sink.Size() > tone.size() + 110; }));
    EXPECT_TRUE(VELMSOUND_Stop(stream));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    EXPECT_EQ(sink.samples.size() % 110, 0u); // whole buffers of 10 ms
    // The capture begins with the file's tone, and everything after it is silence.
    ASSERT_TRUE(std::equal(tone.begin(), tone.end(), sink.samples.begin()));
    EXPECT_TRUE(std::all_of(sink.samples.begin() + static_cast<long>(tone.size()), sink.samples.end(),
                            [](int16_t s) { return s == 0; }));
    CaptureSink refusing;
    refusing.refuse = true;
    format = Format(8000, 2);
    // A different format for the refusing consumer, opened without running selection first.
    stream = VELMSOUND_OpenCapture(device, 0.01f, &CaptureSink::Take, &refusing, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsCapturing(stream); }));
    // Five more rounds of timers after the capture ended bring no further call.
    Pump(5);
    EXPECT_EQ(refusing.calls.load(), 1);
    EXPECT_TRUE(VELMSOUND_Close(stream));
}

// ALSA through the "null" PCM, which exists without a sound card.
// A 44.1 kHz stereo playback stream, or null when the device does not take that format as it is.
VELMSOUNDSTREAM OpenStereoPlayback(VELMSOUNDDEVICE device, ToneSource *source)
{
    _audio_format format = Format(44100, 2);
    // Also null when selection keeps the device but changes the rate. A caller's Start then fails
    // on the null stream, which fails the test.
    if (VELMSOUND_SelectPlaybackDevice(device, &format) != device || format.sampleRate != 44100) return nullptr;
    return VELMSOUND_OpenPlayback(device, 0.05f, &ToneSource::Fill, source, &format);
}

class AlsaNull : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The "null" PCM must be listed once the fixture's pcms setting is in place.
        device = VELMSOUND_GetSoundDeviceByName("null", 0);
        ASSERT_NE(device, nullptr);
    }

    Plugged pcms{"libvelm.sound.alsa.devices", "null"};
    VELMSOUNDDEVICE device = nullptr;
};

TEST_F(AlsaNull, AnUnknownPcmIsLoggedAndLeftOut)
{
    LogLines log(BLDEBUG_KIND_ERROR);
    // The name list now holds a PCM that does not exist. The update logs it and leaves it out,
    // while "null" keeps the same handle.
    Setting more{"libvelm.sound.alsa.devices", "null,velm_no_such_pcm"};
    VELMSOUND_UpdateDeviceList();
    EXPECT_EQ(VELMSOUND_GetSoundDeviceByName("velm_no_such_pcm", 0), nullptr);
    EXPECT_EQ(VELMSOUND_GetSoundDeviceByName("null", 0), device);
    // Two errors: one from probing the name for playback and one for capture.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "VELMsound_windows_directsound::_PlaybackDeviceQueryCallback | Failed to probe playback "
                             "device velm_no_such_pcm (NO SUCH DEVICE)");
    EXPECT_EQ(log.lines[1], "VELMsound_windows_directsound::_CaptureDeviceQueryCallback | Failed to probe Capture "
                             "device velm_no_such_pcm (NO SUCH DEVICE)");
}

TEST_F(AlsaNull, PlaysPausesAndCaptures)
{
    // Pausing and resuming right after the start, then playing to the end.
    ToneSource longer(Tone(44100, 2, 0.3));
    // Null if the null PCM does not take 44100 stereo as asked.
    VELMSOUNDSTREAM stream = OpenStereoPlayback(device, &longer);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // Paused right after Start; a paused stream still counts as playing, and its cursor holds
    // still.
    ASSERT_TRUE(VELMSOUND_Pause(stream));
    const int64_t held = VELMSOUND_PlayCursorPosition(stream);
    EXPECT_TRUE(VELMSOUND_IsPlaying(stream));
    EXPECT_EQ(VELMSOUND_PlayCursorPosition(stream), held);
    // Start resumes the paused stream.
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    // The source offered all of its samples before playback ended.
    EXPECT_EQ(longer.offered.load(), longer.samples.size());
    // The cursor counts frames, so the stereo sample count is halved: 0.3 s at 44100 Hz is 13230
    // frames.
    EXPECT_GE(VELMSOUND_PlayCursorPosition(stream), static_cast<int64_t>(longer.samples.size() / 2));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    CaptureSink sink;
    _audio_format format = Format(48000, 1);
    ASSERT_EQ(VELMSOUND_SelectCaptureDevice(device, &format), device);
    // 0.02 s at 48000 Hz mono is 960 frames a buffer, so 4800 samples is five buffers.
    stream = VELMSOUND_OpenCapture(device, 0.02f, &CaptureSink::Take, &sink, &format);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    ASSERT_TRUE(WaitFor([&] { return sink.Size() >= 4800; }));
    EXPECT_TRUE(VELMSOUND_Stop(stream));
    EXPECT_TRUE(VELMSOUND_Close(stream));
    // The null PCM captures nothing but zeros.
    EXPECT_TRUE(std::all_of(sink.samples.begin(), sink.samples.end(), [](int16_t s) { return s == 0; }));
}

// A PCM whose writes fail now and then: the stream still comes to an end.
TEST(AlsaFailing, AStreamWhoseWritesFailStillEnds)
{
    // Writes to /dev/full fail. A plain TEST has no fixture, so the list is updated by hand to
    // pick up the new name.
    Plugged pcms{"libvelm.sound.alsa.devices", "null,file:FILE=/dev/full"};
    VELMSOUND_UpdateDeviceList();
    VELMSOUNDDEVICE device = VELMSOUND_GetSoundDeviceByName("file:FILE=/dev/full", 0);
    ASSERT_NE(device, nullptr);
    ToneSource source(Tone(44100, 2, 0.3));
    VELMSOUNDSTREAM stream = OpenStereoPlayback(device, &source);
    ASSERT_TRUE(VELMSOUND_Start(stream));
    // EXPECT rather than ASSERT, so Close still runs even if playback never ends.
    EXPECT_TRUE(WaitFor([&] { return !VELMSOUND_IsPlaying(stream); }));
    EXPECT_TRUE(VELMSOUND_Close(stream));
}

} // namespace
