// Spectrogram display data: one power spectrum per column as 16-bit levels,
// and the 8-bit image drawn through the view's colour map.  With averaging on,
// a column wider than a transform shows the mean power of frames spread over
// it, so a sound that fills only part of the column still shows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/document_internal.hpp"
#include "core/velmqueries.h"
#include "render/view/drawer_internal.hpp"

using namespace velm::view;

namespace {

// create_new rejects an fftLength below 2 or above this value.
constexpr int kMaxFftLength = 1 << 16;
// Bounds the cost of a zoomed-out column: an hour over 1920 columns would
// otherwise take over 300 transforms of 256 points per column.
constexpr int kMaxFramesPerColumn = 32;

// Scratch space of one computation; the lane's single worker owns it.
struct SpectralScratch {
    // Each scratch pointer is a slice of the window block that follows window and weights. Each
    // slice holds fftLength floats, except samples, which holds 2 * fftLength, for 7 * fftLength
    // floats in total.
    float *buffer;
    float *spectrum;
    float *sum;
    float *samples; // two window lengths
};

SpectralScratch scratch_of(SpectralData *s)
{
    // base is the first float after weights, so the slices are buffer, spectrum, sum and then
    // samples.
    auto *base = reinterpret_cast<float *>(s->weights + s->fftLength);
    return SpectralScratch{base, base + s->fftLength, base + 2 * s->fftLength, base + 3 * s->fftLength};
}

bool allocate(SpectralData *s, int capacity)
{
    const size_t n = static_cast<size_t>(s->fftLength);
    const size_t cells = static_cast<size_t>(s->bins) * static_cast<size_t>(capacity);
    // capacity is stored before the allocations, because it is the row stride of levels and image:
    // each holds bins rows of capacity cells.
    s->capacity = capacity;
    // window, weights, work buffer, spectrum, sum and samples in one block.
    s->window = static_cast<float *>(BLMEM_New(s->pool, 7 * n * sizeof(float)));
    // weights shares the window block and is null when that allocation failed; any failure makes
    // the function return false.
    s->weights = s->window ? s->window + n : nullptr;
    s->levels = static_cast<uint16_t *>(BLMEM_New(s->pool, cells * sizeof(uint16_t)));
    s->image = static_cast<uint8_t *>(BLMEM_New(s->pool, cells));
    return s->window && s->levels && s->image;
}

void make_window(SpectralData *s)
{
    // The window covers only windowLength values, so the rest up to fftLength is zeroed first.
    std::fill_n(s->window, s->fftLength, 0.0f);
    DSPB_CreateWindow(s->windowKind, s->window, s->windowLength);
    s->windowNorm = DSPB_GetWindowNormFactor(s->window, s->windowLength);
}

void release(SpectralData *s)
{
    if (!s) return;
    if (s->fft) DSPB_FFTProcDestroy(s->fft);
    // The pool is read before the destructor runs, because s itself lives in that pool; the pool
    // is disposed of last.
    BLMEM pool = s->pool;
    s->~SpectralData();
    BLMEM_DisposeMemDescr(pool);
}

SpectralData *create_new(const VELMSTATE *state, int capacity)
{
    const VELMSPECTRALCONFIG &config = state->spectral;
    const int n = config.fftLength;
    if (n < 2 || n > kMaxFftLength) return nullptr;
    BLMEM pool = BLMEM_CreateMemDescrEx("Spectral Data Channel", 0, 0);
    if (!pool) return nullptr;
    auto *s = new (BLMEM_New(pool, sizeof(SpectralData))) SpectralData;
    s->pool = pool;
    s->fftLength = n;
    // For example, an fftLength of 1024 gives 513 bins.
    s->bins = n / 2 + 1;
    s->dynamicRange = config.dynamicRange;
    s->preEmphasis = config.preEmphasis;
    // The window length is clamped to 1..fftLength, since frame_power pads only upward to the
    // transform length.
    s->windowLength = std::clamp(config.windowSize, 1, n);
    s->normalize = config.normalize;
    s->average = config.average;
    s->windowKind = config.windowType;
    s->scaleKind = state->spectralScaleKind;
    // On any failed allocation, release frees the partial record together with its pool.
    if (!allocate(s, capacity)) {
        release(s);
        return nullptr;
    }
    // The transform itself is created later, on first use in process_spectral.
    make_window(s);
    DSPB_CreatePreEmphAdjust(s->weights, n, s->preEmphasis);
    return s;
}

// The power spectrum of window-length samples, windowed and padded with
// zeros to the transform length, into scratch.spectrum.
bool frame_power(SpectralData *s, const float *samples, const SpectralScratch &scratch)
{
    std::copy_n(samples, s->windowLength, scratch.buffer);
    std::fill(scratch.buffer + s->windowLength, scratch.buffer + s->fftLength, 0.0f);
    DSPB_ApplyWindow(s->window, scratch.buffer, s->windowLength);
    // The call succeeds only when the PSD returns exactly bins values.
    return DSPB_FFTProcExecutePSD(s->fft, scratch.buffer, scratch.spectrum) == s->bins;
}

// The power spectrum of column c into scratch.spectrum: one frame centred on
// the column's first sample, or the mean of frames spread evenly over the
// samples the column stands for.  The frames come in adjacent pairs, one read
// each: on a zoomed-out column the small reads cost more than the transforms.
// Only the column's own positions count, so a partial redraw computes what a
// full one does.
bool column_power(SpectralData *s, AUDIOSIGNAL *signal, int channel, const VELMTIMEBASE *base, int c,
                  const SpectralScratch &scratch)
{
    const int length = s->windowLength;
    const double from = base->positions[c];
    const double span = column_position(base, c + 1) - from;
    // Without averaging, or when the column spans at most one transform length, the column gets a
    // single frame read from half a window before its first sample.
    if (!s->average || span <= s->fftLength) {
        AUDIOSIGNAL_GetChannelSamples(signal, channel, std::llround(from - length / 2), scratch.samples, length);
        return frame_power(s, scratch.samples, scratch);
    }
    // The frame count is rounded up to an even number. For example, a span of 10000 with fftLength
    // 1024 gives ceil 10, so 5 pairs; 7 frames would give 4 pairs; and a long span is capped at 32
    // frames, so 16 pairs.
    const int pairs = (std::min(kMaxFramesPerColumn, static_cast<int>(std::ceil(span / s->fftLength))) + 1) / 2;
    std::fill_n(scratch.sum, s->bins, 0.0f);
    for (int i = 0; i < pairs; ++i) {
        // Centre of the i-th of pairs equal slices of the span. The read starts one window before
        // it, so its two halves are frames on either side of the centre.
        const double centre = from + (i + 0.5) * span / pairs;
        AUDIOSIGNAL_GetChannelSamples(signal, channel, std::llround(centre - length), scratch.samples, 2 * length);
        for (int half = 0; half < 2; ++half) {
            // A single failed frame fails the whole column.
            if (!frame_power(s, scratch.samples + half * length, scratch)) return false;
            for (int k = 0; k < s->bins; ++k) scratch.sum[k] += scratch.spectrum[k];
        }
    }
    for (int k = 0; k < s->bins; ++k) scratch.spectrum[k] = scratch.sum[k] / static_cast<float>(2 * pairs);
    return true;
}

void *spectral_body(void *arguments)
{
    auto *order = static_cast<WorkOrder *>(arguments);
    Lane *lane = order->lane;
    SpectralData *s = lane->spectral;
    AUDIOSIGNAL *signal = order->drawer->document->signal;
    const VELMTIMEBASE *base = lane->timeBase;
    // The loop runs one column past order->last, but never past base->count or capacity - 1.
    const int last = std::min(order->last + 1, std::min(base->count, s->capacity - 1));
    const size_t stride = static_cast<size_t>(s->capacity);
    // An empty signal gives all-zero levels for every column.
    if (AUDIOSIGNAL_NumSamples(signal) <= 0) {
        std::fill_n(s->levels, stride * static_cast<size_t>(s->bins), uint16_t{0});
    } else {
        const SpectralScratch scratch = scratch_of(s);
        // A non-positive dynamic range falls back to 110, and a non-positive window norm falls
        // back to 1.
        const double range = s->dynamicRange > 0.0 ? s->dynamicRange : 110.0;
        const double norm = s->windowNorm > 0.0 ? s->windowNorm : 1.0;
        for (int c = order->first; c <= last; ++c) {
            // A failed column is filled with -range dB, which maps to level 0.
            if (!column_power(s, signal, lane->channel, base, c, scratch) ||
                !DSPB_PSDtoDB(s->fftLength, scratch.spectrum, scratch.spectrum, s->weights, norm, range))
                std::fill_n(scratch.spectrum, s->bins, static_cast<float>(-range));
            for (int k = 0; k < s->bins; ++k) {
                // Maps -range..0 dB onto 0..65535; with a range of 110, -55 dB gives 32767.5,
                // which rounds to 32768. Values above 0 dB are clamped.
                const double level = 65535.0 * scratch.spectrum[k] / range + 65535.0;
                // Bin k is stored at row bins - 1 - k, so the highest bin is on the top row.
                s->levels[static_cast<size_t>(s->bins - 1 - k) * stride + static_cast<size_t>(c)] =
                    static_cast<uint16_t>(std::clamp(std::lround(level), 0L, 65535L));
            }
        }
    }
    s->key = key_for(base, order->changeTime);
    // The stamp always increases, even if the clock repeats, so build_image sees imageStamp !=
    // dataStamp and rebuilds.
    s->dataStamp = std::max(BLtimeToBLtimeStamp(BLgetgmtime()), s->dataStamp + 1);
    if (order->threaded) ThreadChildNotifyExit(0);
    return nullptr;
}

// The source row of display row r (counted from the top) under the lane's
// scale: rows are spaced evenly in scale units, bins evenly in hertz.
int source_row(const Lane &lane, int bins, int r, int scale_kind)
{
    // Only scale kind 1 with a positive nyquist remaps rows; otherwise each display row is its own
    // source row.
    if (scale_kind != 1 || lane.nyquist <= 0.0) return r;
    const int from_bottom = bins - 1 - r;
    const double hertz = DSPBUTIL_Mels2Freq(from_bottom * lane.scaleTop / bins);
    // The frequency found is turned back into a bin and clamped into 0..bins - 1.
    const int bin = std::clamp(static_cast<int>(std::lround(hertz / lane.nyquist * bins)), 0, bins - 1);
    return bins - 1 - bin;
}

void build_image(const Lane &lane, SpectralData *s, int columns)
{
    const size_t stride = static_cast<size_t>(s->capacity);
    columns = std::min(columns, s->capacity);
    int lo = 0, range = 65535;
    // With normalize on, the lowest and highest stored levels are stretched over 0..255; otherwise
    // the full 0..65535 range is used.
    if (s->normalize) {
        int low = 65535, high = 0;
        for (int r = 0; r < s->bins; ++r)
            for (int c = 0; c < columns; ++c) {
                const int v = s->levels[static_cast<size_t>(r) * stride + static_cast<size_t>(c)];
                low = std::min(low, v);
                high = std::max(high, v);
            }
        lo = low;
        range = high - low;
    }
    for (int r = 0; r < s->bins; ++r) {
        const uint16_t *source = s->levels + static_cast<size_t>(source_row(lane, s->bins, r, s->scaleKind)) * stride;
        uint8_t *row = s->image + static_cast<size_t>(r) * stride;
        for (int c = 0; c < columns; ++c)
            row[c] = range > 0 ? static_cast<uint8_t>(static_cast<double>(source[c] - lo) / range * 255.0) : 0;
    }
    // Matching the stamps lets draw_spectral skip the rebuild until new data arrives.
    s->imageStamp = s->dataStamp;
}

} // namespace

namespace velm::view {

SpectralData *create_spectral_data(VELMDRAW d, SpectralData *s, int capacity)
{
    // The capacity is rounded up to a multiple of 16; for example, 1000 becomes 1008.
    capacity = (capacity + 15) / 16 * 16;
    const VELMSTATE *state = d->state;
    const VELMSPECTRALCONFIG &config = state->spectral;
    // A new FFT length or a capacity that is too small cannot be adapted in place, so the record
    // is released and built again.
    if (s && (s->fftLength != config.fftLength || s->capacity < capacity)) {
        release(s);
        s = nullptr;
    }
    // Returns null when create_new fails.
    if (!s) return create_new(state, capacity);
    const int window_length = std::clamp(config.windowSize, 1, s->fftLength);
    if (s->windowKind != config.windowType || s->windowLength != window_length) {
        s->windowKind = config.windowType;
        s->windowLength = window_length;
        make_window(s);
        // Clearing dataStamp defeats the cache check in process_spectral, so the next call
        // recomputes every column.
        s->dataStamp = 0;
    }
    if (s->preEmphasis != config.preEmphasis) {
        s->preEmphasis = config.preEmphasis;
        DSPB_CreatePreEmphAdjust(s->weights, s->fftLength, s->preEmphasis);
        s->dataStamp = 0;
    }
    if (s->dynamicRange != config.dynamicRange || s->normalize != config.normalize ||
        s->average != config.average || s->scaleKind != state->spectralScaleKind) {
        s->dynamicRange = config.dynamicRange;
        s->normalize = config.normalize;
        s->average = config.average;
        s->scaleKind = state->spectralScaleKind;
        s->dataStamp = 0;
    }
    return s;
}

void destroy_spectral_data(SpectralData *data)
{
    release(data);
}

int move_spectral_data(SpectralData *s, int from, int to, int count)
{
    // Only levels are shifted, row by row; memmove allows the source and target ranges to overlap.
    // The image is left alone.
    if (!s || count <= 0 || from < 0 || to < 0 || from + count > s->capacity || to + count > s->capacity) return 0;
    const size_t stride = static_cast<size_t>(s->capacity);
    for (int r = 0; r < s->bins; ++r) {
        uint16_t *row = s->levels + static_cast<size_t>(r) * stride;
        std::memmove(row + to, row + from, sizeof(uint16_t) * static_cast<size_t>(count));
    }
    return 1;
}

int process_spectral(VELMDRAW d, Lane *lane, int first, int last)
{
    finish_worker(lane);
    SpectralData *s = lane->spectral;
    // Fails when no data exists, when there are no positions, or when the time base has as many
    // columns as the capacity or more.
    if (!s || !lane->timeBase->positions || lane->timeBase->count >= s->capacity) return 0;
    last = std::min(last, lane->timeBase->count - 1);
    if (first > last) return 1;
    // Cached data is kept when it exists and its key still matches the time base and the
    // document's change time.
    if (s->dataStamp && key_matches(s->key, lane->timeBase, VELMAUDIO_GetChangeTime(d->document))) return 1;
    if (!s->fft) s->fft = DSPB_FFTProcCreate(s->fftLength);
    if (!s->fft) return 0;
    // spectral_body runs on the lane's order for first..last.
    return run_order(d, lane, first, last, 1, spectral_body);
}

int draw_spectral(VELMDRAW d, Lane *lane, int, int)
{
    SpectralData *s = lane->spectral;
    const _VELMRECT &a = lane->area;
    if (!s || a.width <= 0 || a.height <= 0 || s->key.count <= 0) return 1;
    const int bins = s->bins;
    const double top = lane->scaleTop > 0.0 ? lane->scaleTop : 1.0;
    // Example: with 513 bins, a top of 8000 and a range bottom of 1000, the skip is
    // lround(64.125), which is 64 rows.
    const int skip = lane->rangeBottom > 0.0 ? static_cast<int>(std::lround(lane->rangeBottom / top * bins)) : 0;
    int rows = bins - skip;
    // With a range top of 4000 in the same example, rows is lround(256.5 - 64), which is 193.
    if (lane->rangeTop < top) rows = std::max(1, static_cast<int>(std::lround(lane->rangeTop / top * bins - skip)));
    // The clamp keeps skip + rows within bins and leaves at least one row.
    rows = std::clamp(rows, 1, bins - std::min(skip, bins - 1));
    if (s->imageStamp != s->dataStamp) build_image(*lane, s, s->key.count + 1);
    const VELMCOLORMAP *map = d->state->spectral.colorScheme ? d->state->spectral.colorScheme : &VELMCOLORMAP_GRAYSCALE;
    VELMCANVAS_SelectColorMap(d->canvas, map);
    // Source rows begin at skip with a stride of capacity; at most capacity columns are taken and
    // stretched over the lane area.
    VELMCANVAS_PutImage(d->canvas, a.left, a.top, a.width, a.height, s->image, s->capacity, bins,
                        VELMIMAGEFORMAT_INDEXED8, 0, std::min(skip, bins - 1), std::min(a.width, s->capacity), rows);
    // An inactive lane is washed with white and then black. The alpha factor is restored
    // afterwards, or set to 1 when the value returned is negative.
    if (!lane->active) {
        const float previous = VELMCANVAS_SetAlphaFactor(d->canvas, 0.3f);
        VELMCANVAS_SelectColor(d->canvas, 0xFFFFFF);
        VELMCANVAS_FillRect(d->canvas, a.left, a.top, a.width, a.height, 0);
        VELMCANVAS_SetAlphaFactor(d->canvas, 0.75f);
        VELMCANVAS_SelectColor(d->canvas, 0x000000);
        VELMCANVAS_FillRect(d->canvas, a.left, a.top, a.width, a.height, 0);
        VELMCANVAS_SetAlphaFactor(d->canvas, previous >= 0.0f ? previous : 1.0f);
    }
    return 1;
}

} // namespace velm::view
