// Loudness of ranges of a signal, measured together.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "outside/signal/dsp/loudness_meter.hpp"
#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

// Runs [begin, end) of the chosen channels, interleaved, through the meter.
bool measure_range(const std::vector<SegmentsPtr> &channels, int64_t begin, int64_t end, LoudnessMeter &meter)
{
    std::vector<float> samples(static_cast<size_t>(kChunkFrames));
    std::vector<float> frames(size_t(kChunkFrames) * channels.size());
    for (int64_t at = begin; at < end; at += kChunkFrames) {
        const int64_t n = std::min(kChunkFrames, end - at);
        if (!read_interleaved(channels, at, n, samples.data(), frames.data())) return false;
        meter.add(frames.data(), n);
    }
    return true;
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
        for (int i = 0; i < count; ++i) {
            int64_t begin = ranges[i].begin, end = ranges[i].end;
            clamp_range(chosen[0]->length(), begin, end);
            meters.emplace_back(int(chosen.size()), AUDIOSIGNAL_SampleRate(signal));
            if (!measure_range(chosen, begin, end, meters.back())) {
                set_last_error(AUDIO_ERROR_READ);
                return 0;
            }
        }
        *out = LoudnessMeter::figures(meters);
        return 1;
    } catch (const std::exception &) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
}

}  // extern "C"
