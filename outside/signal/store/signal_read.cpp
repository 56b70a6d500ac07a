// Reading samples, exact extremes and sums.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

// The part of [first, first + count) inside the signal, as first and count.
bool inside(int64_t length, int64_t &first, int64_t &count)
{
    // When first + count would pass AUDIOSIGNAL_END the end is pinned there instead of added, so a
    // huge count cannot overflow; e.g. first -3, count 5, length 100 gives first 0, count 2.
    int64_t end = first > AUDIOSIGNAL_END - count ? AUDIOSIGNAL_END : first + count;
    first = std::max<int64_t>(first, 0);
    end = std::min(end, length);
    count = end - first;
    return count > 0;
}

// Sum and sum of squares of a channel range, both 0 when the range misses the signal; false only
// on a bad argument or a failed read, with the error set.
bool channel_sums(AUDIOSIGNAL *signal, int channel, int64_t first, int64_t count, double &sum, double &sum2)
{
    sum = sum2 = 0.0;
    if (!valid_channel(signal, channel) || count < 0) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return false;
    }
    SegmentsPtr segments = channel_segments(*signal, channel);
    // An empty intersection is not an error: the sums stay 0 and the call succeeds.
    if (!inside(segments->length(), first, count)) return true;
    Sums sums;
    if (!segments->sums(first, count, sums)) {
        set_last_error(AUDIO_ERROR_READ);
        return false;
    }
    sum = sums.sum;
    sum2 = sums.sum2;
    return true;
}

}  // namespace

namespace velmsig {

// Each channel is read whole into scratch, which must hold n floats, then spread into frames with
// a stride of the channel count; the first failed read returns false with frames partly written.
bool read_interleaved(const std::vector<SegmentsPtr> &channels, int64_t at, int64_t n, float *scratch,
                      float *frames)
{
    const size_t width = channels.size();
    for (size_t c = 0; c < width; ++c) {
        if (!channels[c]->read(at, n, scratch)) return false;
        for (int64_t i = 0; i < n; ++i) frames[size_t(i) * width + c] = scratch[i];
    }
    return true;
}

}  // namespace velmsig

extern "C" {

int64_t AUDIOSIGNAL_GetChannelSamples(AUDIOSIGNAL *signal, int channel, int64_t first, float *out, int64_t count)
{
    if (!valid_channel(signal, channel) || !out || count < 0) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return -1;
    }
    SegmentsPtr segments = channel_segments(*signal, channel);
    int64_t from = first, n = count;
    // A range wholly outside the signal zeroes all of out and returns 0, not an error.
    if (!inside(segments->length(), from, n)) {
        std::fill(out, out + count, 0.0f);
        return 0;
    }
    // Positions before frame 0 and past the end are zero-filled, so out always holds count floats;
    // e.g. first -2, count 5, length 2 gives two zeros, two samples, one zero, and returns 2.
    const int64_t before = from - first;
    std::fill(out, out + before, 0.0f);
    std::fill(out + before + n, out + count, 0.0f);
    if (!segments->read(from, n, out + before)) {
        set_last_error(AUDIO_ERROR_READ);
        return -1;
    }
    return n;
}

int64_t AUDIOSIGNAL_GetMaskedSamplesWithStep(AUDIOSIGNAL *signal, uint32_t mask, int64_t first, float *out,
                                             int64_t count, int step)
{
    if (!signal || !out || count < 0) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return -1;
    }
    // A negative step reads backwards from first.
    if (step == 0) step = 1;
    // Bits for channels the signal lacks are dropped; width below is the number of channels left,
    // and out is filled interleaved with that width.
    mask &= all_channels_mask(signal->format.numChannels);
    const std::vector<SegmentsPtr> segments = all_segments(*signal);
    const int64_t length = segments.empty() ? 0 : segments[0]->length();
    if (first < 0 || first >= length || mask == 0) return 0;
    // Frames until the signal's end in the direction of the step.
    const int64_t reach = step > 0 ? (length - 1 - first) / step + 1 : first / -int64_t(step) + 1;
    const int64_t frames = std::min(count, reach);
    const int width = __builtin_popcount(mask);
    // Pieces of at most one chunk of frames keep the buffer small.
    const int64_t piece = std::max<int64_t>(1, kChunkFrames / std::abs(int64_t(step)));
    thread_local std::vector<float> buffer;
    for (int64_t done = 0; done < frames; done += piece) {
        const int64_t n = std::min(piece, frames - done);
        // Each piece reads the contiguous span between its first and last positions from its
        // lowest, so a backward step reads the same span and indexes it from low.
        const int64_t start = first + done * step, last = start + (n - 1) * step;
        const int64_t low = std::min(start, last), span = std::max(start, last) - low + 1;
        buffer.resize(size_t(span));
        int slot = 0;
        for (size_t c = 0; c < segments.size(); ++c) {
            if (!(mask >> c & 1u)) continue;
            if (!segments[c]->read(low, span, buffer.data())) {
                set_last_error(AUDIO_ERROR_READ);
                return -1;
            }
            // Selected channels take consecutive slots within a frame in ascending channel order.
            float *to = out + done * width + slot++;
            for (int64_t k = 0; k < n; ++k) to[k * width] = buffer[size_t(start + k * step - low)];
        }
    }
    return frames;
}

int64_t AUDIOSIGNAL_GetMaskedSamples(AUDIOSIGNAL *signal, uint32_t mask, int64_t first, float *out, int64_t count)
{
    return AUDIOSIGNAL_GetMaskedSamplesWithStep(signal, mask, first, out, count, 1);
}

int AUDIOSIGNAL_InitAudioPointer(AUDIOSIGNAL *signal, AUDIOPOINTER *pointer, int64_t start, int channel)
{
    if (!valid_channel(signal, channel) || !pointer) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    pointer->signal = signal;
    pointer->position = start;
    pointer->channel = channel;
    pointer->cache_count = 0;
    pointer->cache_block = 0;
    pointer->cache_window = -1;
    return 1;
}

int64_t AUDIOSIGNAL_GetChannelMinMaxFromAudioPointer(AUDIOSIGNAL *signal, AUDIOPOINTER *pointer, int64_t count,
                                                     float *min, float *max)
{
    if (!pointer || pointer->signal != signal || !valid_channel(signal, pointer->channel) || count < 0) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return -1;
    }
    SegmentsPtr segments = channel_segments(*signal, pointer->channel);
    int64_t first = pointer->position, n = count;
    // The pointer advances by count even when the range lies partly or wholly outside the signal,
    // pinned at AUDIOSIGNAL_END, so successive calls walk consecutive ranges.
    pointer->position = first > AUDIOSIGNAL_END - count ? AUDIOSIGNAL_END : first + count;
    MinMax result{0.0f, 0.0f};
    if (inside(segments->length(), first, n)) {
        // The window cache lives in the pointer so that consecutive calls can reuse it; its fields
        // are copied back after the call.
        WindowCache cache{pointer->cache_block, pointer->cache_window, pointer->cache_count, pointer->cache};
        result = segments->minmax(first, n, cache);
        pointer->cache_block = cache.chunk_id;
        pointer->cache_window = cache.window;
        pointer->cache_count = cache.count;
    } else {
        n = 0;
    }
    if (min) *min = result.min;
    if (max) *max = result.max;
    return n;
}

int AUDIOSIGNAL_GetChannelMinMax(AUDIOSIGNAL *signal, int channel, int64_t first, int64_t count, float *min,
                                 float *max)
{
    AUDIOPOINTER pointer;
    if (!AUDIOSIGNAL_InitAudioPointer(signal, &pointer, first, channel)) return 0;
    // Returns 1 only when at least one frame of the range lies in the signal; an outside or empty
    // range gives 0 even with valid arguments.
    return AUDIOSIGNAL_GetChannelMinMaxFromAudioPointer(signal, &pointer, count, min, max) > 0 ? 1 : 0;
}

double AUDIOSIGNAL_GetChannelSamplesSum(AUDIOSIGNAL *signal, int channel, int64_t first, int64_t count)
{
    double sum, sum2;
    // The return value alone cannot show failure: a bad argument or failed read gives 0.0, the
    // same as a silent range, and only the last error tells them apart.
    channel_sums(signal, channel, first, count, sum, sum2);
    return sum;
}

double AUDIOSIGNAL_GetChannelSamplesSum2(AUDIOSIGNAL *signal, int channel, int64_t first, int64_t count)
{
    double sum, sum2;
    channel_sums(signal, channel, first, count, sum, sum2);
    return sum2;
}

}  // extern "C"
