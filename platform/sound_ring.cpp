// The ring model of playback and capture streams (see sound_ring.hpp).
#include "platform/sound_ring.hpp"

#include "platform/sound_device.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace velmsound {

namespace {

// Stream states: both rings start at kReady, and nothing moves a stream out of kEnded, so an ended
// stream can never be started again.
enum State : int { kPlaying = 1, kCapturing = 2, kReady = 3, kEnded = 4 };

constexpr float kLongestCapture = 20.0f; // seconds

// Bytes per frame at two bytes per sample for each channel, so a stereo frame is 4 bytes.
uint32_t BlockAlign(const _audio_format *format) { return 2u * static_cast<uint32_t>(format->numChannels); }

uint32_t RingBytes(const _audio_format *format, float buffer_time, double buffer_count)
{
    const uint32_t block = BlockAlign(format);
    // Rounds to the nearest byte first, e.g. 44100 Hz mono (block 2), time 0.0101 s, count 1:
    // 890.82 rounds to 891 bytes.
    const double bytes = std::round(double(format->sampleRate) * block * buffer_time * buffer_count);
    // Then truncates to whole frames (891 becomes 890), with at least one frame when the product
    // rounds to zero.
    return std::max<uint32_t>(block, static_cast<uint32_t>(bytes) / block * block);
}

// A worker's sleep in real time: the device's period shortened by its speed.
std::chrono::microseconds RealPeriod(double period_ms, double speed)
{
    // Speed is floored at 1e-3 so that zero or negative speeds do not divide by zero; a 50 ms
    // period at speed 2 gives 25000 us, and at speed 1000 it gives 50 us, which the next line
    // raises to 1 ms.
    const double us = period_ms * 1000.0 / std::max(speed, 1e-3);
    return std::chrono::microseconds(std::max<int64_t>(1000, static_cast<int64_t>(us)));
}

// The thread, mutex and condition variable a ring shares with its worker; state changes take the
// mutex so that Stop and the worker's own ending cannot both stop the endpoint.
class Worker {
public:
    // Sleeps for period, or until done() holds when woken.
    template <class Pred> void Sleep(std::chrono::microseconds period, Pred done)
    {
        std::unique_lock lock(mutex);
        // The predicate is checked under the lock before waiting, so a Stop that set kEnded before
        // the sleep began is not missed.
        wake.wait_for(lock, period, done);
    }
    void Wake() { wake.notify_all(); }
    void Join()
    {
        // Waking first lets a sleeping worker see kEnded at once instead of sleeping out its
        // period; the joinable check makes a second Join harmless.
        Wake();
        if (thread.joinable()) thread.join();
    }

    std::mutex mutex; // the stream mutex: states against the worker's end
    std::condition_variable wake;
    std::thread thread;
};

class PlaybackRing {
public:
    // ring_ is the endpoint's ring in whole frames, and scratch_ is that big so the callback can
    // be offered all free space; the period is half the buffer time in ms, an eighth of the
    // four-buffer ring, e.g. buffer_time 0.1 s gives 50 ms at speed 1.
    PlaybackRing(std::unique_ptr<PlaybackEndpoint> endpoint, float buffer_time, VELMSOUND_StreamCallback callback,
                 void *user, const _audio_format *format)
        : endpoint_(std::move(endpoint)), callback_(callback), user_(user), block_(BlockAlign(format)),
          ring_(endpoint_->RingBytes() / block_ * block_), scratch_(ring_),
          period_(RealPeriod(std::round(buffer_time * 4.0 * 1000.0 * 0.125), endpoint_->Speed()))
    {
        // The worker starts filling at once while the stream is still kReady, so the ring is
        // primed before Start.
        worker_.thread = std::thread([this] { Run(); });
    }
    ~PlaybackRing()
    {
        // Stop marks the stream kEnded and wakes the worker so that Run returns; Join then waits
        // for it before any member is destroyed.
        Stop();
        worker_.Join();
    }

    int Start()
    {
        std::lock_guard guard(worker_.mutex);
        // A refusing endpoint leaves the stream in kReady and returns 0.
        if (state_ != kReady || !endpoint_->Start()) return 0;
        state_ = kPlaying;
        return 1;
    }
    int Pause()
    {
        std::lock_guard guard(worker_.mutex);
        // Pausing returns to kReady; the worker keeps topping the ring up meanwhile.
        if (state_ != kPlaying || !endpoint_->Pause()) return 0;
        state_ = kReady;
        return 1;
    }
    int Stop()
    {
        {
            std::lock_guard guard(worker_.mutex);
            if (state_ != kPlaying && state_ != kReady) return 0;
            endpoint_->Stop();
            state_ = kEnded;
        }
        // Woken after the lock is released, so the worker can take the mutex at once.
        worker_.Wake();
        return 1;
    }
    // Played() counts bytes, so 8000 bytes of stereo give 2000 frames.
    int64_t Position() { return endpoint_->Played() / block_; }
    // A paused stream (kReady) still counts as playing.
    int IsPlaying() const { return state_ != kEnded; }
    int Failed() const { return failed_; }

private:
    // Tops the ring up: data from the callback while it gives some, then
    // silence, so the cursor always runs over something defined.
    void Fill()
    {
        // Refreshing played_ first makes the free space include what the endpoint consumed since
        // the last fill.
        played_ = endpoint_->Played();
        // written_ includes silence, so padding occupies space too: ring 70560, written 100000,
        // played 60000 leaves 30560 free.
        uint32_t free = ring_ - static_cast<uint32_t>(written_ - played_);
        while (free > 0 && !data_ended_) {
            const int32_t got = callback_(user_, scratch_.data(), static_cast<int32_t>(free));
            // Zero or a negative count ends the data for good; the callback is never asked again.
            if (got <= 0) {
                data_ended_ = true;
                break;
            }
            // A callback that claims more than it was offered is held to the free space.
            const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(got), free);
            // A failed write counts nothing and ends this fill; Run then checks Lost().
            if (!endpoint_->Write(scratch_.data(), n)) return;
            written_ += n;
            data_written_ += n;
            free -= n;
        }
        // Silence goes into written_ only, never data_written_, so Run can tell when the cursor
        // has passed the real data.
        if (data_ended_ && free > 0) {
            std::memset(scratch_.data(), 0, free);
            if (endpoint_->Write(scratch_.data(), free)) written_ += free;
        }
    }

    void Run()
    {
        for (;;) {
            Fill();
            if (endpoint_->Lost()) failed_ = true;
            // A lost device ends the loop without sleeping.
            if (failed_) break;
            worker_.Sleep(period_, [this] { return state_ == kEnded; });
            played_ = endpoint_->Played();
            // Strictly greater: the cursor must move past the last callback byte, e.g. 70564
            // played against 70560 written ends playback; with no data at all it ends as soon as
            // the cursor moves.
            if (state_ == kEnded || played_ > data_written_) break;
        }
        std::lock_guard guard(worker_.mutex);
        // Only a loop that ended by itself stops the endpoint here; after Stop it is already
        // kEnded and is not stopped twice.
        if (state_ == kPlaying || state_ == kReady) {
            endpoint_->Stop();
            state_ = kEnded;
        }
    }

    std::unique_ptr<PlaybackEndpoint> endpoint_;
    VELMSOUND_StreamCallback callback_;
    void *user_;
    const uint32_t block_;
    const uint32_t ring_;
    std::vector<uint8_t> scratch_;
    const std::chrono::microseconds period_;
    // These counters are touched only on the worker thread, so they need no lock.
    int64_t written_ = 0;      // data and silence
    int64_t data_written_ = 0; // from the callback
    int64_t played_ = 0;
    bool data_ended_ = false;
    std::atomic<int> state_{kReady};
    std::atomic<bool> failed_{false};
    Worker worker_;
};

class CaptureRing {
public:
    // The period is 12.5 buffer times, an eighth of the hundred-buffer ring, capped at 200 ms
    // before speed applies: 0.1 s gives 200 ms, 0.01 s gives 125 ms.
    CaptureRing(std::unique_ptr<CaptureEndpoint> endpoint, float buffer_time, VELMSOUND_StreamCallback callback,
                void *user, const _audio_format *format)
        : endpoint_(std::move(endpoint)), callback_(callback), user_(user),
          buffer_(endpoint_->RingBytes() / BlockAlign(format) * BlockAlign(format)),
          period_(RealPeriod(std::min(200.0, std::round(buffer_time * 100.0 * 1000.0 * 0.125)), endpoint_->Speed()))
    {
        // Drain runs from the start, while the stream is still kReady.
        worker_.thread = std::thread([this] { Run(); });
    }
    ~CaptureRing()
    {
        Stop();
        worker_.Join();
    }

    int Start()
    {
        std::lock_guard guard(worker_.mutex);
        if (state_ != kReady || !endpoint_->Start()) return 0;
        state_ = kCapturing;
        return 1;
    }
    int Stop()
    {
        {
            std::lock_guard guard(worker_.mutex);
            // Capture has no pause; Stop ends it from either state.
            if (state_ != kCapturing && state_ != kReady) return 0;
            endpoint_->Stop();
            state_ = kEnded;
        }
        worker_.Wake();
        return 1;
    }
    int IsCapturing() const { return state_ != kEnded; }
    int Failed() const { return failed_; }

private:
    // Hands the consumer what was recorded; a consumer that takes less than
    // it was offered, or a failing device, ends the capture.
    bool Drain()
    {
        const int64_t got = endpoint_->Read(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
        // A negative read marks failure and ends the capture.
        if (got < 0) {
            failed_ = true;
            return false;
        }
        // An empty read is not offered to the callback.
        if (got == 0) return true;
        // Anything but exactly got bytes taken ends the capture without marking it failed.
        return callback_(user_, buffer_.data(), static_cast<int32_t>(got)) == got;
    }

    void Run()
    {
        bool alive = true;
        while (alive && state_ != kEnded) {
            alive = Drain();
            // The sleep follows even a failed drain, so the end is noticed up to one period later.
            worker_.Sleep(period_, [this] { return state_ == kEnded; });
        }
        std::lock_guard guard(worker_.mutex);
        // As in playback, only a self-ended loop stops the endpoint.
        if (state_ != kEnded) {
            endpoint_->Stop();
            state_ = kEnded;
        }
    }

    std::unique_ptr<CaptureEndpoint> endpoint_;
    VELMSOUND_StreamCallback callback_;
    void *user_;
    // Sized to the whole ring so that one Read can take everything recorded.
    std::vector<uint8_t> buffer_;
    const std::chrono::microseconds period_;
    std::atomic<int> state_{kReady};
    std::atomic<bool> failed_{false};
    Worker worker_;
};

bool Usable(const _audio_format *format, VELMSOUND_StreamCallback callback)
{
    return callback && UsableStreamFormat(format);
}

} // namespace

void InstallPlaybackRingOps(VELMSOUNDDEVICE device)
{
    // Capture gets no pause operation; the back-end sets OpenPlayback and OpenCapture itself.
    VelmSoundOps &ops = device->ops;
    ops.StartPlayback = StartPlaybackRing;
    ops.PausePlayback = PausePlaybackRing;
    ops.StopPlayback = StopPlaybackRing;
    ops.ClosePlayback = ClosePlaybackRing;
    ops.PlayCursorPosition = PlaybackRingPosition;
    ops.IsPlaying = PlaybackRingIsPlaying;
    ops.PlaybackFailed = PlaybackRingFailed;
}

void InstallCaptureRingOps(VELMSOUNDDEVICE device)
{
    VelmSoundOps &ops = device->ops;
    ops.CloseCapture = CloseCaptureRing;
    ops.StartCapture = StartCaptureRing;
    ops.StopCapture = StopCaptureRing;
    ops.IsCapturing = CaptureRingIsCapturing;
    ops.CaptureFailed = CaptureRingFailed;
}

uint32_t PlaybackRingBytes(const _audio_format *format, float buffer_time)
{
    // E.g. 44100 Hz stereo at 0.1 s gives 44100 × 4 × 0.1 × 4 = 70560 bytes.
    return RingBytes(format, buffer_time, 4.0);
}

// A hundred buffer times, but never more than kLongestCapture seconds, so
// that a long buffer time cannot make the ring absurdly large.
uint32_t CaptureRingBytes(const _audio_format *format, float buffer_time)
{
    // 0.1 s gives 10 s; 0.5 s would give 50 s and is capped to 20 s, 3528000 bytes for 44100 Hz
    // stereo.
    return RingBytes(format, std::min(buffer_time * 100.0f, kLongestCapture), 1.0);
}

void *OpenPlaybackRing(std::unique_ptr<PlaybackEndpoint> endpoint, float buffer_time,
                       VELMSOUND_StreamCallback callback, void *user, const _audio_format *format)
{
    // An endpoint ring below one frame would truncate ring_ to zero bytes, so it is refused like a
    // missing callback or format.
    if (!endpoint || !Usable(format, callback) || endpoint->RingBytes() < BlockAlign(format)) return nullptr;
    return new PlaybackRing(std::move(endpoint), buffer_time, callback, user, format);
}

void *OpenCaptureRing(std::unique_ptr<CaptureEndpoint> endpoint, float buffer_time,
                      VELMSOUND_StreamCallback callback, void *user, const _audio_format *format)
{
    if (!endpoint || !Usable(format, callback) || endpoint->RingBytes() < BlockAlign(format)) return nullptr;
    return new CaptureRing(std::move(endpoint), buffer_time, callback, user, format);
}

// Each wrapper answers 0 for a null handle; a handle must come from the matching Open, as it is
// cast without a check.
int StartPlaybackRing(void *stream) { return stream ? static_cast<PlaybackRing *>(stream)->Start() : 0; }
int PausePlaybackRing(void *stream) { return stream ? static_cast<PlaybackRing *>(stream)->Pause() : 0; }
int StopPlaybackRing(void *stream) { return stream ? static_cast<PlaybackRing *>(stream)->Stop() : 0; }
int64_t PlaybackRingPosition(void *stream) { return stream ? static_cast<PlaybackRing *>(stream)->Position() : 0; }
int PlaybackRingIsPlaying(void *stream) { return stream ? static_cast<PlaybackRing *>(stream)->IsPlaying() : 0; }
int PlaybackRingFailed(void *stream) { return stream ? static_cast<PlaybackRing *>(stream)->Failed() : 0; }

// Closing also stops a stream that still plays or is paused, so that no
// worker is left waiting for a cursor that will never move again.
int ClosePlaybackRing(void *stream)
{
    // Deleting null does nothing; the destructor blocks until the worker has finished any fill in
    // progress, so close returns 1 only for a real handle.
    delete static_cast<PlaybackRing *>(stream);
    return stream != nullptr;
}

int CloseCaptureRing(void *stream)
{
    // As with playback, close waits for a drain in progress to finish.
    delete static_cast<CaptureRing *>(stream);
    return stream != nullptr;
}

int StartCaptureRing(void *stream) { return stream ? static_cast<CaptureRing *>(stream)->Start() : 0; }
int StopCaptureRing(void *stream) { return stream ? static_cast<CaptureRing *>(stream)->Stop() : 0; }
int CaptureRingIsCapturing(void *stream) { return stream ? static_cast<CaptureRing *>(stream)->IsCapturing() : 0; }
int CaptureRingFailed(void *stream) { return stream ? static_cast<CaptureRing *>(stream)->Failed() : 0; }

} // namespace velmsound
