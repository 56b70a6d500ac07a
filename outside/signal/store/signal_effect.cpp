// Effect scripts run over a range of a signal, or over all of it into a new one.
#include <algorithm>
#include <vector>

#include "outside/signal/audiofx.h"
#include "outside/signal/file/progress_internal.hpp"
#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

// Hands the path to AUDIOFX_DestroyPath when a Path goes out of scope, so every early return in
// the C calls below releases the path it created.
struct PathDeleter {
    void operator()(AUDIOFX *path) const { AUDIOFX_DestroyPath(path); }
};
using Path = std::unique_ptr<AUDIOFX, PathDeleter>;

// Collects interleaved output into one new sequence per channel, in full chunks.
class ChannelSinks {
public:
    // One pending buffer and one builder per channel; the count fixed here is also the number of
    // samples per frame that add expects.
    explicit ChannelSinks(size_t channels) : pending_(channels), builders_(channels) {}

    void add(const float *interleaved, int64_t frames)
    {
        const size_t width = pending_.size();
        for (size_t c = 0; c < width; ++c) {
            std::vector<float> &pending = pending_[c];
            // De-interleaves: channel c of frame i sits at i * width + c, so the path's output
            // must have exactly width channels.
            for (int64_t i = 0; i < frames; ++i) pending.push_back(interleaved[size_t(i) * width + c]);
            // Rounds down to whole chunks; if a chunk held 1024 frames, 2500 pending samples give
            // full = 2048, and 452 wait for the next add or for finish.
            const int64_t full = int64_t(pending.size()) / kChunkFrames * kChunkFrames;
            builders_[c].append_samples(pending.data(), full);
            pending.erase(pending.begin(), pending.begin() + full);
        }
    }
    // Flushes each channel's partial chunk before building, so call it once, after the last add.
    std::vector<SegmentsPtr> finish()
    {
        std::vector<SegmentsPtr> result;
        for (size_t c = 0; c < pending_.size(); ++c) {
            builders_[c].append_samples(pending_[c].data(), int64_t(pending_[c].size()));
            result.push_back(builders_[c].build());
        }
        return result;
    }

private:
    std::vector<std::vector<float>> pending_;
    std::vector<SegmentsBuilder> builders_;
};

// Runs [begin, end) of the chosen channels through the path, then drains it;
// with a progress report, tells it how far the input got and stops when the
// thread's cancel callback asks.
bool run_path(AUDIOFX *path, int input_rate, const std::vector<SegmentsPtr> &input, int64_t begin, int64_t end,
              ChannelSinks &sinks, ProgressReport *progress = nullptr)
{
    const size_t width = input.size();
    // Scratch for read_interleaved, which needs room for at least n samples of one channel.
    std::vector<float> samples(static_cast<size_t>(kChunkFrames));
    int64_t at = begin;
    // Progress is reported before each piece is read, so it lags the input by one piece. A cancel
    // or a failed read gives -1, which makes pump_path fail.
    const auto read = [&](float *frames) -> int64_t {
        if (progress) {
            progress->advance(at - begin);
            if (progress->cancelled()) return -1;
        }
        // Once at reaches end, n is 0, and pump_path then drains the path; for [0, 10000) with a
        // 4096-frame chunk the pieces are 4096, 4096, 1808, then 0. The max keeps at from moving
        // back.
        const int64_t n = std::min(kChunkFrames, end - at);
        if (n > 0 && !read_interleaved(input, at, n, samples.data(), frames)) return -1;
        at += std::max<int64_t>(n, 0);
        return std::max<int64_t>(n, 0);
    };
    // The writer never refuses output, so only read or the path can stop the run.
    return pump_path(path, input_rate, int(width), read, [&](const float *out, int64_t made) {
        sinks.add(out, made);
        return true;
    });
}

}  // namespace

bool velmsig::pump_path(AUDIOFX *path, int input_rate, int input_channels,
                        const std::function<int64_t(float *)> &read,
                        const std::function<bool(const float *, int64_t)> &write)
{
    const AUDIO_FORMAT output = AUDIOFX_GetOutputFormat(path);
    // Room for one piece at the path's rate ratio; what does not fit waits
    // in the path for the next call.
    const int64_t ratio = (int64_t(output.sampleRate) + input_rate - 1) / input_rate;
    // Here ratio rounds up: at 44100 Hz in and 48000 Hz out it is 2, so each call may yield up to
    // 2 * kChunkFrames + 4096 frames.
    const int64_t room = kChunkFrames * ratio + 4096;
    std::vector<float> frames(size_t(kChunkFrames) * size_t(input_channels));
    std::vector<float> out(size_t(room) * size_t(output.numChannels));
    for (;;) {
        const int64_t n = read(frames.data());
        if (n < 0) return false;
        // Past the end: drain what the stages still hold.
        const int64_t made = n > 0 ? AUDIOFX_ProcessSamples(path, frames.data(), n, out.data(), room)
                                   : AUDIOFX_ProcessSamples(path, nullptr, 0, out.data(), room);
        if (made < 0 || !write(out.data(), made)) return false;
        // Draining can take several calls, because each call's output is capped at room; the loop
        // ends only when there is no input and the path yields nothing more.
        if (n == 0 && made == 0) return true;
    }
}

extern "C" {

int AUDIOSIGNAL_ApplyEffectEx(AUDIOSIGNAL *signal, int flags, int64_t begin, int64_t end, const char *effect)
{
    if (!signal || !effect) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    // Held exclusively for the whole run, so no reader or other writer sees the signal half
    // replaced.
    std::unique_lock<std::shared_mutex> writer(signal->access);
    const std::vector<SegmentsPtr> current = all_segments(*signal);
    // Only masked channels go through the path; the others stay null in next and are handled by
    // the padding pass.
    const uint32_t mask = AUDIOSIGNAL_GetActiveChannelMask(signal);
    std::vector<SegmentsPtr> active;
    for (size_t c = 0; c < current.size(); ++c) {
        if (mask >> c & 1u) active.push_back(current[c]);
    }
    AUDIO_FORMAT input;
    AUDIOSIGNAL_GetFormat(signal, &input);
    input.numChannels = int16_t(active.size());
    // Channel 0's length stands for all, since every channel of a signal has one length.
    clamp_range(current[0]->length(), begin, end);
    // Returns 0 when no channel is active; an empty range succeeds and changes nothing.
    if (active.empty() || begin == end) return active.empty() ? 0 : 1;

    // The effect goes in as a "%s" argument so that it is never read as a format string.
    Path path(AUDIOFX_CreatePathEx(input, end - begin, kChunkFrames, "%s", effect));
    if (!path) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    // The result replaces the range in place: same rate and channels only.
    const AUDIO_FORMAT output = AUDIOFX_GetOutputFormat(path.get());
    if (output.sampleRate != input.sampleRate || output.numChannels != input.numChannels) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    ChannelSinks sinks(active.size());
    ProgressReport progress(end - begin);
    // Nothing has been installed yet, so a cancel or a read failure leaves the signal as it was.
    if (!run_path(path.get(), input.sampleRate, active, begin, end, sinks, &progress)) {
        set_last_error(progress.cancelled() ? AUDIO_ERROR_CANCELLED : AUDIO_ERROR_READ);
        return 0;
    }
    progress.finish();
    const std::vector<SegmentsPtr> made = sinks.finish();
    std::vector<SegmentsPtr> next(current.size());
    int64_t longest = 0;
    // c walks all channels, while i advances only on active ones, so made[i] lines up with the
    // order in which active was built.
    for (size_t c = 0, i = 0; c < current.size(); ++c) {
        if (!(mask >> c & 1u)) continue;
        SegmentsBuilder builder;
        // Splices before, effect output, after: for a length of 1000, range [100, 200) and 150
        // frames from the path, the channel becomes 1050 long.
        builder.append_range(*current[c], 0, begin);
        builder.append_range(*made[i], 0, made[i]->length());
        builder.append_range(*current[c], end, current[c]->length());
        next[c] = builder.build();
        longest = std::max(longest, next[c]->length());
        ++i;
    }
    // A path that gave fewer or more frames than it took: keep one length.
    for (size_t c = 0; c < current.size(); ++c) {
        // Inactive channels use their current sequence; with an active length of 1050, an inactive
        // channel of 1000 gets 50 frames of silence.
        const Segments &now = next[c] ? *next[c] : *current[c];
        if (now.length() == longest) continue;
        SegmentsBuilder builder;
        builder.append_range(now, 0, longest);
        builder.append_silence(longest - now.length());
        next[c] = builder.build();
    }
    // The caller still holds the exclusive lock that install_segments requires.
    install_segments(*signal, next);
    return 1;
}

AUDIOSIGNAL *AUDIOSIGNAL_ApplyTransform(AUDIOSIGNAL *signal, const char *effect)
{
    if (!signal || !effect) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return nullptr;
    }
    // A shared lock is enough because the source is only read, and the result is a new signal.
    std::shared_lock<std::shared_mutex> reader(signal->access);
    const std::vector<SegmentsPtr> current = all_segments(*signal);
    AUDIO_FORMAT input;
    AUDIOSIGNAL_GetFormat(signal, &input);
    const int64_t length = current[0]->length();
    Path path(AUDIOFX_CreatePathEx(input, length, kChunkFrames, "%s", effect));
    if (!path) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return nullptr;
    }
    const AUDIO_FORMAT output = AUDIOFX_GetOutputFormat(path.get());
    // Unlike an in-place edit, the output may change the rate or channel count, as long as it is a
    // format a signal can hold.
    if (!valid_format(&output)) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return nullptr;
    }
    // Sized to the output's channels, because the path interleaves its output at that width.
    ChannelSinks sinks(size_t(output.numChannels));
    ProgressReport progress(length);
    if (!run_path(path.get(), input.sampleRate, current, 0, length, sinks, &progress)) {
        set_last_error(progress.cancelled() ? AUDIO_ERROR_CANCELLED : AUDIO_ERROR_READ);
        return nullptr;
    }
    progress.finish();
    _audio_signal *result = create_signal(output);
    install_segments(*result, sinks.finish());
    // Duplicated, so each signal owns and frees its own metadata.
    result->metadata = signal->metadata ? AUDIOMETADATA_Duplicate(signal->metadata) : nullptr;
    if (signal->regions) signal_regions(result)->copy_from(*signal->regions);
    return result;
}

}  // extern "C"
