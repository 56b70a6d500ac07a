// Statistics accumulators: one pass per range, merged across ranges.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

// Window length in milliseconds used when a range gives none (window of 0 or below).
constexpr int kDefaultWindowMs = 50;

float to_db(double amplitude)
{
    // Amplitudes at or below 1e-10, 0 included, map to a floor of -200 dB instead of log10's minus
    // infinity; e.g. 0.5 gives about -6.02 dB.
    return amplitude > 1e-10 ? float(20.0 * std::log10(amplitude)) : -200.0f;
}

void start_channel(AUDIOSIGNAL_CHANNELSTATSACC &acc)
{
    // Extremes start at opposite infinities so that the first sample of any range replaces them;
    // every other field starts at 0.
    std::memset(&acc, 0, sizeof acc);
    acc.min = __builtin_inff();
    acc.max = -__builtin_inff();
    acc.window_min = __builtin_inf();
    acc.window_max = -__builtin_inf();
}

// Running state of one channel over one contiguous range.
class ChannelPass {
public:
    // position is the frame index of the first sample add will see and places min_pos and max_pos;
    // acc is written through the reference as samples come in.
    ChannelPass(AUDIOSIGNAL_CHANNELSTATSACC &acc, int64_t window, int64_t position)
        : acc_(acc), window_(window), position_(position)
    {
    }
    // Window by window, each measure a plain loop over the run of samples.
    void add(const float *x, int64_t n)
    {
        for (int64_t i = 0; i < n;) {
            // A run stops at the window's boundary, so a window can span several add calls; e.g.
            // window 2205, fill 2000, n 1024 gives a run of 205 that closes the window, then a run
            // of 819.
            const int64_t run = std::min(n - i, window_ - window_fill_);
            add_run(x + i, run);
            i += run;
            if ((window_fill_ += run) == window_) close_window();
        }
        acc_.count += n;
    }
    void finish()
    {
        // A partial last window still counts, its RMS taken over the samples it got.
        if (window_fill_ > 0) close_window();
    }

private:
    void add_run(const float *x, int64_t n)
    {
        const Sums sums = sum_samples(x, n);
        acc_.sum += sums.sum;
        acc_.sum2 += sums.sum2;
        window_sum2_ += sums.sum2;
        // Positions of new extremes: their first sample in the run.
        const MinMax extremes = scan_minmax(x, n);
        // Only a strictly lower value replaces the extreme, so on ties the earliest position is
        // kept across runs.
        if (extremes.min < acc_.min) {
            acc_.min = extremes.min;
            acc_.min_pos = position_ + (std::find(x, x + n, extremes.min) - x);
        }
        if (extremes.max > acc_.max) {
            acc_.max = extremes.max;
            acc_.max_pos = position_ + (std::find(x, x + n, extremes.max) - x);
        }
        int64_t clipped = 0, crossings = 0;
        // Samples of magnitude 1.0 or more count as clipped.
        for (int64_t i = 0; i < n; ++i) clipped += std::fabs(x[i]) >= 1.0f;
        // A crossing is a sign change between neighbours with 0.0 counted as positive; last_
        // carries the check across runs and add calls within one pass.
        for (int64_t i = 1; i < n; ++i) crossings += (x[i] < 0.0f) != (x[i - 1] < 0.0f);
        if (started_) crossings += (x[0] < 0.0f) != (last_ < 0.0f);
        acc_.clipped += clipped;
        acc_.zero_crossings += crossings;
        started_ = true;
        // n is always positive here, since a full window is closed at once and the run is never
        // empty, so x[n - 1] exists.
        last_ = x[n - 1];
        position_ += n;
    }

    void close_window()
    {
        const double rms = std::sqrt(window_sum2_ / double(window_fill_));
        ++acc_.windows;
        acc_.window_sum += rms;
        acc_.window_min = std::min(acc_.window_min, rms);
        acc_.window_max = std::max(acc_.window_max, rms);
        window_sum2_ = 0.0;
        window_fill_ = 0;
    }

    AUDIOSIGNAL_CHANNELSTATSACC &acc_;
    int64_t window_;
    int64_t position_;
    bool started_ = false;
    float last_ = 0.0f;
    double window_sum2_ = 0.0;
    int64_t window_fill_ = 0;
};

// Counts, sums and window totals add; an extreme and its position come from the part only when
// strictly beyond the total's, so the total's position wins a tie.
void merge_channel(AUDIOSIGNAL_CHANNELSTATSACC &total, const AUDIOSIGNAL_CHANNELSTATSACC &part)
{
    total.count += part.count;
    total.sum += part.sum;
    total.sum2 += part.sum2;
    if (part.min < total.min) {
        total.min = part.min;
        total.min_pos = part.min_pos;
    }
    if (part.max > total.max) {
        total.max = part.max;
        total.max_pos = part.max_pos;
    }
    total.clipped += part.clipped;
    total.zero_crossings += part.zero_crossings;
    total.windows += part.windows;
    total.window_sum += part.window_sum;
    total.window_min = std::min(total.window_min, part.window_min);
    total.window_max = std::max(total.window_max, part.window_max);
}

}  // namespace

extern "C" {

// numChannels and window stay 0, which the accumulate and merge calls take as nothing yet
// accumulated.
AUDIOSIGNAL_STATSACC AUDIOSIGNAL_CalculateStatStart(AUDIOSIGNAL *signal)
{
    AUDIOSIGNAL_STATSACC acc;
    std::memset(&acc, 0, sizeof acc);
    for (AUDIOSIGNAL_CHANNELSTATSACC &channel : acc.channel) start_channel(channel);
    if (signal) acc.sampleRate = AUDIOSIGNAL_SampleRate(signal);
    return acc;
}

int AUDIOSIGNAL_CalculateStatsAcc(AUDIOSIGNAL_STATSACC *acc, AUDIOSIGNAL *signal, const AUDIOSIGNAL_STATSRANGE *range)
{
    if (!acc || !signal || !range) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    // Slot i of acc holds the i-th chosen channel, lowest first, with at most
    // AUDIOSIGNAL_STATS_CHANNELS taken.
    const uint32_t mask = range->active_only ? AUDIOSIGNAL_GetActiveChannelMask(signal)
                                             : all_channels_mask(signal->format.numChannels);
    std::vector<int> channels;
    for (int c = 0; c < signal->format.numChannels && int(channels.size()) < AUDIOSIGNAL_STATS_CHANNELS; ++c) {
        if (mask >> c & 1u) channels.push_back(c);
    }
    const int rate = AUDIOSIGNAL_SampleRate(signal);
    const int window_ms = range->window > 0 ? range->window : kDefaultWindowMs;
    // Window in frames, at least 1; e.g. 44100 Hz and the default 50 ms give 2205 frames.
    const int64_t window = std::max<int64_t>(1, int64_t(rate) * window_ms / 1000);
    // The first range fixes channel count, rate and window in acc; a later range that chooses a
    // different number of channels is refused.
    if (acc->numChannels == 0 && acc->window == 0) {
        acc->numChannels = int32_t(channels.size());
        acc->sampleRate = rate;
        acc->window = int32_t(window);
    } else if (acc->numChannels != int32_t(channels.size())) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);  // accumulated over another channel layout
        return 0;
    }
    const std::vector<SegmentsPtr> segments = all_segments(*signal);
    int64_t begin = range->begin, end = range->end;
    clamp_range(segments[0]->length(), begin, end);
    // The buffer holds at most one chunk and at least one sample, so an empty range still gets a
    // buffer and the read loop does not run.
    std::vector<float> buffer(size_t(std::min(kChunkFrames, std::max<int64_t>(end - begin, 1))));
    for (size_t i = 0; i < channels.size(); ++i) {
        // Each range starts a new pass whose partial window is closed by finish, so no window
        // spans two ranges.
        ChannelPass pass(acc->channel[i], window, begin);
        for (int64_t at = begin; at < end; at += int64_t(buffer.size())) {
            const int64_t n = std::min(int64_t(buffer.size()), end - at);
            if (!segments[size_t(channels[i])]->read(at, n, buffer.data())) {
                set_last_error(AUDIO_ERROR_READ);
                return 0;
            }
            pass.add(buffer.data(), n);
        }
        pass.finish();
    }
    return 1;
}

int AUDIOSIGNAL_MergeStatsAcc(AUDIOSIGNAL_STATSACC *total, const AUDIOSIGNAL_STATSACC *part)
{
    if (!total || !part) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    // An untouched part changes nothing, and an untouched total takes a copy of the part.
    if (part->numChannels == 0 && part->window == 0) return 1;  // nothing accumulated
    if (total->numChannels == 0 && total->window == 0) {
        *total = *part;
        return 1;
    }
    if (total->numChannels != part->numChannels) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    for (int c = 0; c < total->numChannels; ++c) merge_channel(total->channel[c], part->channel[c]);
    return 1;
}

int AUDIOSIGNAL_GetStatisticsFromAcc(AUDIOSIGNAL_STATISTICS *out, AUDIOSIGNAL *signal, const AUDIOSIGNAL_STATSACC *acc)
{
    if (!out || !signal || !acc || acc->numChannels < 0 || acc->numChannels > AUDIOSIGNAL_STATS_CHANNELS) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    std::memset(out, 0, sizeof *out);
    out->numChannels = acc->numChannels;
    // Window reported back in whole milliseconds; e.g. 2205 frames at 44100 Hz give 50.
    out->window = acc->sampleRate > 0 ? int32_t(int64_t(acc->window) * 1000 / acc->sampleRate) : 0;
    // Each pass over a range adds the same count to every chosen channel, so the first channel's
    // count stands for all.
    out->numSamples = acc->numChannels > 0 ? acc->channel[0].count : 0;
    for (int c = 0; c < acc->numChannels; ++c) {
        const AUDIOSIGNAL_CHANNELSTATSACC &a = acc->channel[c];
        AUDIOSIGNAL_CHANNELSTATS &s = out->channel[c];
        if (a.count == 0) {
            s.peak_db = s.rms_db = s.window_rms_min_db = s.window_rms_max_db = s.window_rms_mean_db = -200.0f;
            continue;
        }
        s.min = a.min;
        s.max = a.max;
        s.mean = a.sum / double(a.count);
        s.rms = std::sqrt(a.sum2 / double(a.count));
        // The peak is the larger magnitude of min and max, the max winning a tie; e.g. min -0.8,
        // max 0.5 gives peak_pos = min_pos and about -1.94 dB.
        const bool low_peak = std::fabs(a.min) > std::fabs(a.max);
        s.peak_db = to_db(low_peak ? std::fabs(a.min) : std::fabs(a.max));
        s.peak_pos = low_peak ? a.min_pos : a.max_pos;
        s.rms_db = to_db(s.rms);
        s.window_rms_min_db = to_db(a.window_min);
        s.window_rms_max_db = to_db(a.window_max);
        // Window RMS values are averaged before conversion to dB, not the dB values.
        s.window_rms_mean_db = to_db(a.windows > 0 ? a.window_sum / double(a.windows) : 0.0);
        s.clipped = a.clipped;
        s.zero_crossings = a.zero_crossings;
    }
    return 1;
}

}  // extern "C"
