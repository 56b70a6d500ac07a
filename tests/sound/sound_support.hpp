// Shared by the sound tests: one-test settings, 16-bit tones, a playback source, a capture sink, waiting.
#ifndef VELM_TESTS_SOUND_SUPPORT_HPP
#define VELM_TESTS_SOUND_SUPPORT_HPP

#include "outside/base/blbase.h"
#include "platform/nativetimer.h"
#include "sound/velmsound.h"
#include "loglines.hpp"
#include "testaudio.hpp"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace soundtest {

// A process-wide setting removed again at the end; with refresh, the devices it brings come and go too.
class Setting {
public:
    Setting(std::string key, const std::string &value, bool refresh = false) : key_(std::move(key)), refresh_(refresh)
    {
        BLSETTINGS_ChangeEx(nullptr, "%s=%s", key_.c_str(), value.c_str());
        if (refresh_) VELMSOUND_Initialize();
    }
    ~Setting()
    {
        BLSETTINGS_DeleteEx(nullptr, "%s", key_.c_str());
        if (refresh_) VELMSOUND_UpdateDeviceList();
    }
    Setting(const Setting &) = delete;
    Setting &operator=(const Setting &) = delete;

private:
    std::string key_;
    bool refresh_;
};

struct Plugged : Setting {
    Plugged(std::string key, const std::string &value) : Setting(std::move(key), value, true) {}
};

using velmtest::LogLines;

// A sine as the 16-bit samples a device plays.
inline std::vector<int16_t> Tone(int rate, int channels, double seconds, double hz = 440.0)
{
    const auto frames = static_cast<int64_t>(std::lround(rate * seconds));
    std::vector<int16_t> out;
    for (float f : velmtest::sine(rate, channels, frames, hz, 0.5))
        out.push_back(static_cast<int16_t>(std::lround(f * 32767.0f)));
    return out;
}

inline std::vector<int16_t> ReadPcm16(const std::string &path, int *rate = nullptr, int *channels = nullptr)
{
    std::vector<int16_t> out;
    for (float f : velmtest::read_audio(path, rate, channels))
        out.push_back(static_cast<int16_t>(std::lround(f * 32768.0f)));
    return out;
}

inline bool WritePcm16(const std::string &path, const std::vector<int16_t> &samples, int rate, int channels)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const auto n = static_cast<sf_count_t>(samples.size());
    const bool ok = sf_write_short(f, samples.data(), n) == n;
    return sf_close(f) == 0 && ok;
}

// Hands out samples to a playback stream, then nothing.
struct ToneSource {
    explicit ToneSource(std::vector<int16_t> s) : samples(std::move(s)) {}

    static int32_t Fill(void *self, void *buffer, int32_t bytes)
    {
        auto *source = static_cast<ToneSource *>(self);
        source->calls++;
        const size_t at = source->offered.load();
        const size_t n = std::min(static_cast<size_t>(bytes) / 2, source->samples.size() - at);
        if (n) std::memcpy(buffer, source->samples.data() + at, n * 2);
        source->offered = at + n;
        return static_cast<int32_t>(n * 2);
    }

    std::vector<int16_t> samples;
    std::atomic<size_t> offered{0};
    std::atomic<int> calls{0};
};

// Keeps what a capture stream delivers; refuses everything when told to.
struct CaptureSink {
    static int32_t Take(void *self, void *buffer, int32_t bytes)
    {
        auto *sink = static_cast<CaptureSink *>(self);
        sink->calls++;
        if (sink->refuse) return 0;
        std::lock_guard guard(sink->lock);
        const auto *samples = static_cast<const int16_t *>(buffer);
        sink->samples.insert(sink->samples.end(), samples, samples + bytes / 2);
        return bytes;
    }
    size_t Size()
    {
        std::lock_guard guard(lock);
        return samples.size();
    }

    bool refuse = false;
    std::atomic<int> calls{0};
    std::mutex lock;
    std::vector<int16_t> samples;
};

// Polls until done() holds, pumping this thread's timers; false after a generous bound, so that a
// hung stream fails the test instead of hanging it.
template <class Done> bool WaitFor(Done done)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        VELMNATIVE_PumpTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline _audio_format Format(int rate, int channels) { return AUDIO_InitFormat(rate, channels, 16); }

} // namespace soundtest

#endif // VELM_TESTS_SOUND_SUPPORT_HPP
