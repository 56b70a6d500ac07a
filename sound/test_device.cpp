// The test back-end: one device driven by a library timer on the thread that
// starts its streams.  Playback keeps every buffer the callback fills in the
// WAV file named by "libvelm.sound.test.playbackfile", capture reads the
// file named by "libvelm.sound.test.capturefile" (silence without one).
// Tests of device selection may give the device another name, other format
// masks and a maximum rate ("libvelm.sound.test.name", ".playbackformats",
// ".captureformats", ".maxrate"), read when the device is created.  A stream
// opened while "libvelm.sound.test.vanishafter" is a frame count moves that
// many frames, then fails as an unplugged device does.
#include "sound/sound_devices.hpp"

#include "core/velmtimer.h"
#include "outside/base/blbase.h"
#include "platform/sound_files.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using velmsound::FileSource;
using velmsound::WavSink;

enum State : int { kPlaying = 1, kCapturing = 2, kReady = 3, kEnded = 4 };

class TestStream {
public:
    // At 0.05 s and 44100 Hz stereo, the timer period is 50 ms and the buffer is 2205 frames of 2
    // bytes per channel, 8820 bytes.
    TestStream(bool capture, float buffer_time, VELMSOUND_StreamCallback callback, void *user,
               const _audio_format &format)
        : capture_(capture), callback_(callback), user_(user), format_(format),
          period_ms_(static_cast<uint32_t>(std::lround(buffer_time * 1000.0))),
          buffer_(static_cast<size_t>(std::lround(format.sampleRate * buffer_time)) * 2 * format.numChannels),
          vanish_after_(BLSETTINGS_GetIntEx(nullptr, "libvelm.sound.test.vanishafter=[%d]", -1))
    {
        // A capture stream reads the capture file and a playback stream writes the playback file;
        // each stream owns exactly one of the two.
        if (capture)
            source_ = std::make_unique<FileSource>(
                velmsound::SettingText("libvelm.sound.test.capturefile=[]"), format);
        else
            sink_ = std::make_unique<WavSink>(velmsound::SettingText("libvelm.sound.test.playbackfile=[]"), format);
    }
    // Kills the timer first, so Tick never runs on a freed stream.
    ~TestStream() { Halt(kEnded); }

    // A buffer time too short to round to one frame gives an empty buffer, and Open rejects such a
    // stream.
    bool Usable() const { return !buffer_.empty(); }

    int Start()
    {
        // Starts only from kReady: an ended stream never restarts, while a paused playback stream
        // can.
        if (state_ != kReady) return 0;
        timer_ = VELMTIMER_CreateTimer(period_ms_, &TestStream::Tick, this);
        if (!timer_) return 0;
        state_ = capture_ ? kCapturing : kPlaying;
        return 1;
    }
    int Pause()
    {
        // Only playback can pause; a capture stream is never kPlaying, so this returns 0 for it.
        if (state_ != kPlaying) return 0;
        Halt(kReady);
        return 1;
    }
    int Stop()
    {
        if (state_ == kEnded) return 0;
        Halt(kEnded);
        return 1;
    }
    int64_t Position() const { return AUDIO_SamplesSize16(&format_, bytes_moved_); }
    // A stream opened but not yet started also counts as running; only kEnded does not.
    int Running() const { return state_ != kEnded; }
    int Failed() const { return failed_; }

private:
    void Halt(State next)
    {
        if (timer_) VELMTIMER_KillTimer(timer_);
        timer_ = nullptr;
        state_ = next;
    }

    static int Tick(void *self)
    {
        auto *stream = static_cast<TestStream *>(self);
        if (stream->capture_)
            stream->Record();
        else
            stream->Play();
        // Always 1, so the timer keeps running until Halt kills it.
        return 1;
    }

    // Bytes the device still moves before it vanishes, at most want.
    int64_t Allowed(int64_t want) const
    {
        // With vanish_after_ at 1000 stereo frames the limit is 4000 bytes; after 3000 moved, a
        // want of 8820 gets 1000, and after 4000 it gets 0.
        if (vanish_after_ < 0) return want;
        const int64_t left = int64_t{vanish_after_} * 2 * format_.numChannels - bytes_moved_;
        return std::clamp<int64_t>(left, 0, want);
    }

    void Vanish()
    {
        failed_ = true;
        Halt(kEnded);
    }

    void Play()
    {
        // A device already at its limit fails before asking the callback for more.
        if (Allowed(1) == 0) return Vanish();
        const int32_t got = callback_(user_, buffer_.data(), static_cast<int32_t>(buffer_.size()));
        // A callback that returns no bytes ends playback.
        if (got <= 0) {
            Halt(kEnded);
            return;
        }
        // The callback's count is capped at the buffer size and at what the device may still move;
        // the sink takes frames, so bytes divide by 2 per channel.
        const int64_t bytes = Allowed(std::min<int64_t>(got, static_cast<int64_t>(buffer_.size())));
        sink_->Write(reinterpret_cast<const int16_t *>(buffer_.data()), bytes / (2 * format_.numChannels));
        bytes_moved_ += bytes;
    }

    void Record()
    {
        // The last read before vanishing can be short; zero bytes left means the device fails now.
        const auto bytes = static_cast<int32_t>(Allowed(static_cast<int64_t>(buffer_.size())));
        if (bytes == 0) return Vanish();
        source_->Read(reinterpret_cast<int16_t *>(buffer_.data()), bytes / (2 * format_.numChannels));
        // The callback must accept every byte offered; a shorter answer ends the capture.
        if (callback_(user_, buffer_.data(), bytes) != bytes) {
            Halt(kEnded);
            return;
        }
        bytes_moved_ += bytes;
    }

    const bool capture_;
    VELMSOUND_StreamCallback callback_;
    void *user_;
    const _audio_format format_;
    const uint32_t period_ms_;
    std::vector<uint8_t> buffer_;
    std::unique_ptr<WavSink> sink_;
    std::unique_ptr<FileSource> source_;
    const int vanish_after_; // frames; -1: never
    VELMTIMER timer_ = nullptr;
    int64_t bytes_moved_ = 0;
    State state_ = kReady;
    bool failed_ = false;
};

void *Open(bool capture, float buffer_time, VELMSOUND_StreamCallback callback, void *user,
           const _audio_format *format)
{
    if (!callback || !velmsound::UsableStreamFormat(format)) return nullptr;
    auto stream = std::make_unique<TestStream>(capture, buffer_time, callback, user, *format);
    // Only a usable stream is handed out; otherwise the unique_ptr frees it.
    return stream->Usable() ? stream.release() : nullptr;
}

void *OpenPlayback(void *, float buffer_time, VELMSOUND_StreamCallback callback, void *user,
                   const _audio_format *format)
{
    return Open(false, buffer_time, callback, user, format);
}

void *OpenCapture(void *, float buffer_time, VELMSOUND_StreamCallback callback, void *user,
                  const _audio_format *format)
{
    return Open(true, buffer_time, callback, user, format);
}

TestStream *Cast(void *stream) { return static_cast<TestStream *>(stream); }
int Start(void *stream) { return stream ? Cast(stream)->Start() : 0; }
int Pause(void *stream) { return stream ? Cast(stream)->Pause() : 0; }
int Stop(void *stream) { return stream ? Cast(stream)->Stop() : 0; }
int64_t Position(void *stream) { return stream ? Cast(stream)->Position() : 0; }
int Running(void *stream) { return stream ? Cast(stream)->Running() : 0; }
int Failed(void *stream) { return stream ? Cast(stream)->Failed() : 0; }
int Close(void *stream)
{
    delete Cast(stream);
    // Reports whether there was a stream to delete.
    return stream != nullptr;
}

VELMSOUNDDEVICE NewTestDevice()
{
    const char *name = BLSETTINGS_GetStringEx(nullptr, "libvelm.sound.test.name=[%s]", "Audio IO Test Device");
    VELMSOUNDDEVICE device = velmsound::NewDevice(VELMSOUND_KIND_TEST, "test", name, "VelmAudio");
    VELMSOUNDDEVICEINFO &info = device->info;
    // The single device offers both directions and is the default for each.
    info.playback = info.defaultPlayback = info.capture = info.defaultCapture = 1;
    info.maxPlaybackRate = info.maxCaptureRate =
        static_cast<uint32_t>(BLSETTINGS_GetIntEx(nullptr, "libvelm.sound.test.maxrate=[%d]", 96000));
    info.playbackFormats =
        static_cast<uint32_t>(BLSETTINGS_GetIntEx(nullptr, "libvelm.sound.test.playbackformats=[%d]", 0x11FFF00));
    info.captureFormats =
        static_cast<uint32_t>(BLSETTINGS_GetIntEx(nullptr, "libvelm.sound.test.captureformats=[%d]", 0x13FFF00));
    velmsound::UseDeviceAsHandle(device);
    VelmSoundOps &ops = device->ops;
    ops.OpenPlayback = OpenPlayback;
    ops.StartPlayback = Start;
    ops.PausePlayback = Pause;
    ops.StopPlayback = Stop;
    ops.ClosePlayback = Close;
    ops.PlayCursorPosition = Position;
    ops.IsPlaying = Running;
    ops.OpenCapture = OpenCapture;
    ops.CloseCapture = Close;
    ops.StartCapture = Start;
    ops.StopCapture = Stop;
    ops.IsCapturing = Running;
    // Both directions answer the failure query from the same vanish flag.
    ops.PlaybackFailed = ops.CaptureFailed = Failed;
    return device;
}

} // namespace

int VELMSOUND_TEST_EnumerateDevices(VELMSOUNDDEVICE *list, int count)
{
    // Invalid arguments leave the list and its count unchanged.
    if (!list || count < 0 || count > VELMSOUND_MAX_DEVICES) return count;
    for (int i = 0; i < count; ++i) {
        // A test device already listed is marked present instead of being added a second time.
        if (list[i]->info.kind == VELMSOUND_KIND_TEST) {
            list[i]->present = 1;
            return count;
        }
    }
    return velmsound::AppendDevice(list, count, NewTestDevice());
}
