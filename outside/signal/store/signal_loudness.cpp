// Loudness of ranges of a signal, measured together; long ranges in spans
// measured at once, one per core.
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "outside/signal/dsp/loudness_meter.hpp"
#include "outside/signal/store/signal_internal.hpp"
#include "outside/signal/store/store_config.hpp"

using namespace velmsig;

namespace {

constexpr int64_t kShortestSpanSeconds = 30;  // shorter ranges are not worth a thread

// One stretch to measure: [begin, end), after lead frames before begin.
struct Span {
    int64_t begin, end, lead;
};

// Runs [begin - lead, end) of the chosen channels through the meter, each
// channel read into its own plane.
bool measure_span(const std::vector<SegmentsPtr> &channels, const Span &span, LoudnessMeter &meter)
{
    const size_t width = channels.size();
    std::vector<float> samples(size_t(kChunkFrames) * width);
    std::vector<const float *> planes(width);
    for (size_t c = 0; c < width; ++c)
        planes[c] = samples.data() + c * size_t(kChunkFrames);
    for (int64_t at = span.begin - span.lead, n = 0; at < span.end; at += n) {
        const bool lead = at < span.begin;
        n = std::min(kChunkFrames, (lead ? span.begin : span.end) - at);
        for (size_t c = 0; c < width; ++c)
            if (!channels[c]->read(at, n, samples.data() + c * size_t(kChunkFrames))) return false;
        if (lead)
            meter.lead_in(planes.data(), n);
        else
            meter.add(planes.data(), n);
    }
    return true;
}

// Splits a long range into spans (one per core), joined on 100 ms steps.
void add_spans(int64_t begin, int64_t end, int rate, int channels, std::vector<Span> &spans,
               std::vector<LoudnessMeter> &meters)
{
    meters.emplace_back(channels, rate);
    const int64_t step = meters.back().step(), lead = meters.back().lead_frames();
    const int64_t count = std::clamp<int64_t>((end - begin) / (kShortestSpanSeconds * rate), 1, loudness_spans());
    const int64_t steps_per_span = (end - begin) / step / count;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t from = begin + k * steps_per_span * step;
        const int64_t to = k + 1 == count ? end : from + steps_per_span * step;
        if (k > 0) meters.emplace_back(channels, rate, true);
        spans.push_back({from, to, k > 0 ? lead : 0});
    }
}

// Measures every span, on as many threads as there are cores.
bool measure_spans(const std::vector<SegmentsPtr> &channels, const std::vector<Span> &spans,
                   std::vector<LoudnessMeter> &meters)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t k = next++; k < spans.size() && !failed; k = next++)
            if (!measure_span(channels, spans[k], meters[k])) failed = true;
    };
    const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()) - 1, spans.size() - 1);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error &) {
            break;  // no more threads to be had: the others share the spans
        }
    }
    work();
    for (std::thread &thread : threads) thread.join();
    return !failed;
}

}  // namespace

extern "C" {

int AUDIOSIGNAL_MeasureLoudness(AUDIOSIGNAL *signal, const AUDIOSIGNAL_STATSRANGE *ranges, int count,
                                AUDIOSIGNAL_LOUDNESS *out)
{
    if (!signal || !ranges || count < 1 || !out) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    const uint32_t mask = ranges[0].active_only ? AUDIOSIGNAL_GetActiveChannelMask(signal)
                                                : all_channels_mask(signal->format.numChannels);
    const std::vector<SegmentsPtr> all = all_segments(*signal);
    std::vector<SegmentsPtr> chosen;
    for (size_t c = 0; c < all.size(); ++c)
        if (mask >> c & 1u) chosen.push_back(all[c]);
    if (chosen.empty()) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    try {
        std::vector<LoudnessMeter> meters;
        std::vector<Span> spans;
        for (int i = 0; i < count; ++i) {
            int64_t begin = ranges[i].begin, end = ranges[i].end;
            clamp_range(chosen[0]->length(), begin, end);
            add_spans(begin, end, AUDIOSIGNAL_SampleRate(signal), int(chosen.size()), spans, meters);
        }
        if (!measure_spans(chosen, spans, meters)) {
            set_last_error(AUDIO_ERROR_READ);
            return 0;
        }
        *out = LoudnessMeter::figures(meters);
        return 1;
    } catch (const std::exception &) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
}

}  // extern "C"
