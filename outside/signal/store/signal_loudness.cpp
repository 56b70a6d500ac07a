// Loudness of ranges of a signal, measured together; long ranges in spans
// measured at once, one per core.
#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "outside/signal/dsp/loudness_meter.hpp"
#include "outside/signal/store/loudness_spans.hpp"
#include "outside/signal/store/signal_internal.hpp"
#include "outside/signal/store/store_config.hpp"

using namespace velmsig;

namespace {

constexpr int64_t kShortestSpanSeconds = 30;  // shorter ranges are not worth a thread
constexpr int64_t kShortestHalfSeconds = 10;  // shorter halves are not worth their lead

// One stretch to measure: [begin, end), after lead frames before begin.
struct Span {
    int64_t begin, end, lead;
    bool halved;  // the next span is this one's second half, measured beside it
};

// Chunks of the channels, each channel read into its own plane.
class Planes {
public:
    Planes(size_t width, std::unique_ptr<PlaneReader> reader)
        : samples_(width * size_t(kChunkFrames)), planes_(width), reader_(std::move(reader))
    {
        for (size_t c = 0; c < width; ++c)
            planes_[c] = samples_.data() + c * size_t(kChunkFrames);
    }
    bool read(int64_t at, int64_t n) { return reader_->read(at, n, planes_.data()); }
    const float *const *get() const { return planes_.data(); }

private:
    std::vector<float> samples_;
    std::vector<float *> planes_;
    std::unique_ptr<PlaneReader> reader_;
};

// A signal's chosen channels.
class SegmentsReader final : public PlaneReader {
public:
    explicit SegmentsReader(const std::vector<SegmentsPtr> &channels) : channels_(channels) {}
    bool read(int64_t at, int64_t n, float *const *planes) override
    {
        for (size_t c = 0; c < channels_.size(); ++c)
            if (!channels_[c]->read(at, n, planes[c])) return false;
        return true;
    }

private:
    const std::vector<SegmentsPtr> &channels_;
};

// Runs [from, to) of the channels through the meter, as lead-in or measured.
bool run(int64_t from, int64_t to, bool lead, LoudnessMeter &meter, Planes &planes)
{
    for (int64_t at = from, n = 0; at < to; at += n) {
        n = std::min(kChunkFrames, to - at);
        if (!planes.read(at, n)) return false;
        if (lead)
            meter.lead_in(planes.get(), n);
        else
            meter.add(planes.get(), n);
    }
    return true;
}

// Measures span[0] and, when it is halved, span[1] beside it: both led in,
// then both together for the shorter one's length, then the longer's rest.
bool measure(const PlaneReaders &readers, size_t width, const Span *span, LoudnessMeter *meter)
{
    Planes first(width, readers()), second(width, span[0].halved ? readers() : nullptr);
    const Span &a = span[0];
    if (!run(a.begin - a.lead, a.begin, true, meter[0], first)) return false;
    if (!a.halved) return run(a.begin, a.end, false, meter[0], first);
    const Span &b = span[1];
    if (!run(b.begin - b.lead, b.begin, true, meter[1], second)) return false;
    const int64_t together = std::min(a.end - a.begin, b.end - b.begin);
    for (int64_t done = 0, n = 0; done < together; done += n) {
        n = std::min(kChunkFrames, together - done);
        if (!first.read(a.begin + done, n) || !second.read(b.begin + done, n)) return false;
        LoudnessMeter::add_together(meter[0], first.get(), meter[1], second.get(), n);
    }
    return run(a.begin + together, a.end, false, meter[0], first) &&
           run(b.begin + together, b.end, false, meter[1], second);
}

// Splits a long range into spans (one per core), joined on 100 ms steps;
// a span long enough is halved, its halves measured side by side.
void add_spans(int64_t begin, int64_t end, int rate, int channels, std::vector<Span> &spans,
               std::vector<LoudnessMeter> &meters)
{
    meters.emplace_back(channels, rate);  // the range's first span: the rest continue it
    const int64_t step = meters.back().step(), lead = meters.back().lead_frames();
    const int64_t count = std::clamp<int64_t>((end - begin) / (kShortestSpanSeconds * rate), 1, loudness_spans());
    const int64_t steps_per_span = (end - begin) / step / count;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t from = begin + k * steps_per_span * step;
        const int64_t to = k + 1 == count ? end : from + steps_per_span * step;
        const bool halved = to - from >= 2 * kShortestHalfSeconds * rate;
        const int64_t middle = from + (to - from) / step / 2 * step;
        spans.push_back({from, halved ? middle : to, k > 0 ? lead : 0, halved});
        if (halved) spans.push_back({middle, to, lead, false});
    }
    while (meters.size() < spans.size()) meters.emplace_back(channels, rate, true);
}

// Measures every span, on as many threads as there are cores.
bool measure_spans(const PlaneReaders &readers, size_t width, const std::vector<Span> &spans,
                   std::vector<LoudnessMeter> &meters)
{
    std::vector<size_t> starts;  // the spans not measured beside another
    for (size_t k = 0; k < spans.size(); k += spans[k].halved ? 2 : 1)
        starts.push_back(k);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t k = next++; k < starts.size() && !failed; k = next++)
            if (!measure(readers, width, &spans[starts[k]], &meters[starts[k]])) failed = true;
    };
    const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()) - 1, starts.size() - 1);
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

bool velmsig::measure_loudness(const PlaneReaders &readers, int channels, int rate, int64_t length,
                               const AUDIOSIGNAL_STATSRANGE *ranges, int count, AUDIOSIGNAL_LOUDNESS *out)
{
    std::vector<LoudnessMeter> meters;
    std::vector<Span> spans;
    for (int i = 0; i < count; ++i) {
        int64_t begin = ranges[i].begin, end = ranges[i].end;
        clamp_range(length, begin, end);
        add_spans(begin, end, rate, channels, spans, meters);
    }
    if (!measure_spans(readers, size_t(channels), spans, meters)) return false;
    *out = LoudnessMeter::figures(meters);
    return true;
}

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
        const PlaneReaders readers = [&chosen] { return std::make_unique<SegmentsReader>(chosen); };
        if (!measure_loudness(readers, int(chosen.size()), AUDIOSIGNAL_SampleRate(signal), chosen[0]->length(),
                              ranges, count, out)) {
            set_last_error(AUDIO_ERROR_READ);
            return 0;
        }
        return 1;
    } catch (const std::exception &) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
}

}  // extern "C"
