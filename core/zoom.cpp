// The visible window, its limits, and the amplitude and frequency ranges.
#include <algorithm>
#include <cmath>

#include "core/document_hooks.hpp"
#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "outside/signal/audiosignal.h"

namespace {

// A window narrower than this many samples is never applied: VELMAUDIO_Zoom returns 1 and leaves
// the view as it is. VELMAUDIO_CanZoomIn needs a view strictly longer than this.
constexpr int64_t kMinimumWindow = 4;
// One zoom step. Without a visible cursor, each edge moves by a tenth of the window length. With
// one, each edge moves a tenth of its distance to the cursor.
constexpr double kStepFraction = 0.1;
// Amplitude ranges are clamped to plus or minus this value.
constexpr float kVerticalBound = 32768.0f;
// The smallest frequency range VELMAUDIO_ZoomSpectral accepts, in the units of half the sample
// rate.
constexpr float kMinimumSpectralSpan = 10.0f;

// Most calls here need all three parts and return 0 otherwise. The plain view getters need only
// the state.
bool loaded(VELMAUDIO doc)
{
    return doc && doc->signal && doc->state;
}

// Reads doc->signal without a check, so callers make sure the signal exists first.
int64_t sample_count(VELMAUDIO doc)
{
    return AUDIOSIGNAL_NumSamples(doc->signal);
}

// Returns 0 when the format cannot be read. Every new spectral range then has a span below 10, so
// only the stored range is accepted.
float nyquist(VELMAUDIO doc)
{
    _audio_format format;
    if (!AUDIOSIGNAL_GetFormat(doc->signal, &format)) return 0.0f;
    return static_cast<float>(format.sampleRate) * 0.5f;
}

// A computed position as a sample, saturating where it leaves the 64-bit range.
int64_t to_position(double value)
{
    // 9.2e18 lies just under INT64_MAX (about 9.22e18), so the cast stays in range.
    return static_cast<int64_t>(std::clamp(std::trunc(value), -9.2e18, 9.2e18));
}

// Pointers to the caller's locals go out as data1 and data2, so handlers of a before-event can
// rewrite them. A 0 result is taken as a veto.
int send(VELMAUDIO doc, uint32_t code, void *data1, void *data2)
{
    return BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, code, data1, data2);
}

} // namespace

int64_t VELMAUDIO_ViewBegin(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->viewBegin : -1;
}

int64_t VELMAUDIO_ViewEnd(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->viewEnd : -1;
}

int64_t VELMAUDIO_ViewLength(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->viewEnd - doc->state->viewBegin : 0;
}

int64_t VELMAUDIO_ViewBeginLimit(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->zoomLowerLimit : 0;
}

// A negative stored upper limit means no upper limit, so the end of the signal is used instead.
int64_t VELMAUDIO_ViewEndLimit(VELMAUDIO doc)
{
    if (!doc || !doc->state) return 0;
    if (doc->state->zoomUpperLimit >= 0) return doc->state->zoomUpperLimit;
    return doc->signal ? sample_count(doc) : 0;
}

int64_t VELMAUDIO_ViewLengthLimit(VELMAUDIO doc)
{
    return VELMAUDIO_ViewEndLimit(doc) - VELMAUDIO_ViewBeginLimit(doc);
}

// The bounds are ordered and then clamped to the limits. Example: with limits 0..1000, Zoom(1200,
// 900) gives the window 900..1000. The result is 0 for an empty range or a veto. It is 1 both when
// the window changes and when the request is skipped as too narrow, outside the limits or
// unchanged.
int VELMAUDIO_Zoom(VELMAUDIO doc, int64_t a, int64_t b)
{
    if (!loaded(doc)) return 0;
    int64_t lo = std::max(std::min(a, b), VELMAUDIO_ViewBeginLimit(doc));
    int64_t hi = std::min(std::max(a, b), VELMAUDIO_ViewEndLimit(doc));
    if (lo == hi) return 0;
    // hi < lo first: a request wholly outside the limits must not be subtracted.
    if (hi < lo || hi - lo < kMinimumWindow || (lo == doc->state->viewBegin && hi == doc->state->viewEnd)) return 1;
    // BEFORE_ZOOM handlers may move lo and hi; their values are stored as they return. The check
    // after the event catches a handler that collapses the range.
    if (!send(doc, VELMEVENT_BEFORE_ZOOM, &lo, &hi)) return 0;
    if (lo == hi) return 0;
    doc->state->viewBegin = lo;
    doc->state->viewEnd = hi;
    // The window is stored before ZOOMED is sent, so ZOOMED handlers see the new view in the
    // document as well.
    VELMSTATE_NotifyChanges(doc, 0);
    send(doc, VELMEVENT_ZOOMED, &lo, &hi);
    return 1;
}

int VELMAUDIO_ZoomArea(VELMAUDIO doc, int64_t a, float top, int64_t b, float bottom)
{
    // Both zooms always run. The result is 1 only when both return 1.
    const int horizontal = VELMAUDIO_Zoom(doc, a, b);
    const int vertical = VELMAUDIO_ZoomVertical(doc, top, bottom);
    return horizontal && vertical;
}

int VELMAUDIO_ZoomReset(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    return VELMAUDIO_Zoom(doc, VELMAUDIO_ViewBeginLimit(doc), VELMAUDIO_ViewEndLimit(doc));
}

int VELMAUDIO_ZoomFullReset(VELMAUDIO doc)
{
    // Each reset runs even when an earlier one fails.
    const int window = VELMAUDIO_ZoomReset(doc);
    const int vertical = VELMAUDIO_ZoomVerticalReset(doc);
    const int spectral = VELMAUDIO_ZoomSpectralReset(doc);
    return window && vertical && spectral;
}

// Scrolls while keeping the window length, shortening the step so the edge stops at the limit.
// Example: view 100..300 with begin limit 0 and offset -250 gives delta -100, so the view becomes
// 0..200. The result is 0 when the view already touches that limit.
int VELMAUDIO_ZoomOffset(VELMAUDIO doc, int64_t offset)
{
    if (!loaded(doc)) return 0;
    if (offset == 0) return 1;
    const VELMSTATE *s = doc->state;
    int64_t delta;
    if (offset < 0) {
        const int64_t limit = VELMAUDIO_ViewBeginLimit(doc);
        if (s->viewBegin <= limit) return 0;
        delta = std::max(offset, limit - s->viewBegin);
    } else {
        const int64_t limit = VELMAUDIO_ViewEndLimit(doc);
        if (s->viewEnd >= limit) return 0;
        delta = std::min(offset, limit - s->viewEnd);
    }
    return VELMAUDIO_Zoom(doc, s->viewBegin + delta, s->viewEnd + delta);
}

// A positive factor pulls both edges toward centre, and a negative one pushes them away. Example:
// view 0..1000, centre 200, factor 0.1 gives 20..920. A factor of 1 collapses the window to
// centre, which Zoom refuses. Zoom's result is dropped.
void VELMAUDIO_ZoomByFactor(VELMAUDIO doc, int64_t centre, double factor)
{
    if (!loaded(doc) || !std::isfinite(factor)) return;
    const double begin = static_cast<double>(doc->state->viewBegin);
    const double end = static_cast<double>(doc->state->viewEnd);
    const int64_t new_begin = to_position(begin + (static_cast<double>(centre) - begin) * factor);
    const int64_t new_end = to_position(end - (end - static_cast<double>(centre)) * factor);
    VELMAUDIO_Zoom(doc, new_begin, new_end);
}

// direction is 1 to zoom in and -1 to zoom out. VELMAUDIO_ZoomByFactor returns nothing, so the
// cursor branch compares the window before and after. Otherwise 0..1000 becomes 100..900 when
// zooming in, or -100..1100 clamped to the limits when zooming out.
static int step_zoom(VELMAUDIO doc, int direction)
{
    if (!loaded(doc)) return 0;
    const VELMSTATE *s = doc->state;
    if (VELMAUDIO_CursorVisible(doc)) {
        const int64_t before_begin = s->viewBegin, before_end = s->viewEnd;
        VELMAUDIO_ZoomByFactor(doc, s->cursor.position, kStepFraction * direction);
        return doc->state->viewBegin != before_begin || doc->state->viewEnd != before_end;
    }
    const auto step = static_cast<int64_t>(std::trunc(static_cast<double>(s->viewEnd - s->viewBegin) * kStepFraction));
    return VELMAUDIO_Zoom(doc, s->viewBegin + step * direction, s->viewEnd - step * direction);
}

int VELMAUDIO_ZoomIn(VELMAUDIO doc)
{
    return step_zoom(doc, 1);
}

int VELMAUDIO_ZoomOut(VELMAUDIO doc)
{
    return step_zoom(doc, -1);
}

// Keeps the window length and shifts the window to fit within 0..sample count. Example: length
// 1000, count 5000, c 4800 gives 4000..5000. With an odd length, half is truncated, so an
// unshifted window is one sample shorter. Zoom then clamps the result to the zoom limits.
static int centre_on(VELMAUDIO doc, int64_t c)
{
    const int64_t length = doc->state->viewEnd - doc->state->viewBegin;
    const int64_t half = length / 2;
    int64_t begin = c - half, end;
    if (begin < 0) {
        begin = 0;
        end = length;
    } else {
        end = c + half;
    }
    const int64_t count = sample_count(doc);
    if (end > count) {
        begin = count - length;
        end = count;
    }
    return VELMAUDIO_Zoom(doc, begin, end);
}

int VELMAUDIO_ZoomCursor(VELMAUDIO doc)
{
    return loaded(doc) ? centre_on(doc, doc->state->cursor.position) : 0;
}

int VELMAUDIO_ZoomPlayCursor(VELMAUDIO doc)
{
    return loaded(doc) ? centre_on(doc, doc->state->playCursor.position) : 0;
}

int VELMAUDIO_SetZoomLimits(VELMAUDIO doc, int64_t a, int64_t b)
{
    if (!loaded(doc)) return 0;
    int64_t lo = a, hi = b;
    // Bounds are ordered only when b is at least 1, so a b of 0 or below, such as ResetZoomLimits'
    // -1, keeps its meaning of no upper limit.
    if (b >= 1) {
        lo = std::min(a, b);
        hi = std::max(a, b);
    }
    if (!send(doc, VELMEVENT_BEFORE_ZOOM_LIMITS, &lo, &hi)) return 0;
    // The lower limit is raised to 0 and the upper limit is cut to the signal length. A negative
    // upper limit is stored as is.
    const int64_t lower_limit = lo < 0 ? 0 : lo, upper_limit = std::min(hi, sample_count(doc));
    // Limits that leave no part of the signal would lock the window for good.
    if (upper_limit >= 0 && lower_limit >= upper_limit) return 0;
    VELMSTATE *s = doc->state;
    s->zoomLowerLimit = lower_limit;
    s->zoomUpperLimit = upper_limit;
    const int zoomed = VELMAUDIO_Zoom(doc, s->zoomLowerLimit, s->zoomUpperLimit);
    VELMSTATE_NotifyChanges(doc, 0);
    // Copies are passed, so ZOOM_LIMITS_CHANGED handlers cannot rewrite the stored limits through
    // the event pointers.
    int64_t lower = doc->state->zoomLowerLimit, upper = doc->state->zoomUpperLimit;
    send(doc, VELMEVENT_ZOOM_LIMITS_CHANGED, &lower, &upper);
    return zoomed;
}

int VELMAUDIO_ResetZoomLimits(VELMAUDIO doc)
{
    return VELMAUDIO_SetZoomLimits(doc, 0, -1);
}

int VELMAUDIO_SetZoomLimitsToView(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    return VELMAUDIO_SetZoomLimits(doc, doc->state->viewBegin, doc->state->viewEnd);
}

int VELMAUDIO_CanZoomIn(VELMAUDIO doc)
{
    return loaded(doc) && VELMAUDIO_ViewLength(doc) > kMinimumWindow;
}

// True when the window differs from the limits, which is also the condition for zooming out.
int VELMAUDIO_HasZoom(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    return doc->state->viewBegin != VELMAUDIO_ViewBeginLimit(doc) || doc->state->viewEnd != VELMAUDIO_ViewEndLimit(doc);
}

int VELMAUDIO_CanZoomOut(VELMAUDIO doc)
{
    return VELMAUDIO_HasZoom(doc);
}

// True when limits narrower than the whole signal are set.
int VELMAUDIO_HasZoomLimit(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    return VELMAUDIO_ViewBeginLimit(doc) != 0 || VELMAUDIO_ViewEndLimit(doc) != sample_count(doc);
}

// Unlike the horizontal and spectral events, the vertical events pass the top (hi) first and the
// bottom (lo) second.
int VELMAUDIO_ZoomVertical(VELMAUDIO doc, float a, float b)
{
    if (!loaded(doc)) return 0;
    float lo = std::max(std::min(a, b), -kVerticalBound);
    float hi = std::min(std::max(a, b), kVerticalBound);
    // Also refuses NaN and a range wholly outside the bounds, which would turn inside out.
    if (!(lo < hi)) return 0;
    VELMSTATE *s = doc->state;
    // The stored range is compared at float precision, the precision the new bounds have.
    if (lo == static_cast<float>(s->vertMin) && hi == static_cast<float>(s->vertMax)) return 1;
    if (!send(doc, VELMEVENT_BEFORE_ZOOM_VERTICAL, &hi, &lo)) return 0;
    doc->state->vertMax = hi;
    doc->state->vertMin = lo;
    VELMSTATE_NotifyChanges(doc, 0);
    send(doc, VELMEVENT_ZOOMED_VERTICAL, &hi, &lo);
    return 1;
}

int VELMAUDIO_ZoomVerticalReset(VELMAUDIO doc)
{
    return VELMAUDIO_ZoomVertical(doc, -1.0f, 1.0f);
}

// Scales both bounds around 0. Example: -1..1 with factor 1.1 gives -1.1..1.1. A factor of 0
// collapses the range and is refused.
int VELMAUDIO_ZoomVerticalFactor(VELMAUDIO doc, double factor)
{
    if (!loaded(doc)) return 0;
    return VELMAUDIO_ZoomVertical(doc, static_cast<float>(doc->state->vertMax * factor),
                                  static_cast<float>(doc->state->vertMin * factor));
}

int VELMAUDIO_ZoomVerticalOut(VELMAUDIO doc)
{
    return VELMAUDIO_ZoomVerticalFactor(doc, 1.1);
}

int VELMAUDIO_ZoomVerticalIn(VELMAUDIO doc)
{
    return VELMAUDIO_ZoomVerticalFactor(doc, 0.9);
}

// Shifts both bounds by delta. Clamping at plus or minus 32768 can shrink the range at a bound.
int VELMAUDIO_ScrollVertical(VELMAUDIO doc, float delta)
{
    if (!loaded(doc)) return 0;
    return VELMAUDIO_ZoomVertical(doc, static_cast<float>(doc->state->vertMax + delta),
                                  static_cast<float>(doc->state->vertMin + delta));
}

int VELMAUDIO_ZoomSpectral(VELMAUDIO doc, float a, float b)
{
    if (!loaded(doc)) return 0;
    float lo = std::max(std::min(a, b), 0.0f);
    float hi = std::min(std::max(a, b), nyquist(doc));
    VELMSTATE *s = doc->state;
    // The stored range is checked before the span rule, so repeating a narrow stored range still
    // returns 1.
    if (lo == static_cast<float>(s->spectralMin) && hi == static_cast<float>(s->spectralMax)) return 1;
    if (!(hi - lo >= kMinimumSpectralSpan)) return 0; // NaN included
    if (!send(doc, VELMEVENT_BEFORE_ZOOM_SPECTRAL, &lo, &hi)) return 0;
    doc->state->spectralMin = lo;
    doc->state->spectralMax = hi;
    VELMSTATE_NotifyChanges(doc, 0);
    send(doc, VELMEVENT_ZOOMED_SPECTRAL, &lo, &hi);
    return 1;
}

int VELMAUDIO_ZoomSpectralReset(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    return VELMAUDIO_ZoomSpectral(doc, 0.0f, nyquist(doc));
}

int VELMAUDIO_ZoomSpectralFactor(VELMAUDIO doc, double factor)
{
    if (!loaded(doc)) return 0;
    const VELMSTATE *s = doc->state;
    const double span = (s->spectralMax - s->spectralMin) * factor;
    if (span < kMinimumSpectralSpan) return 0;
    const double lo = (s->spectralMin == 0.0 || span / 2 >= s->spectralMin) ? 0.0 : s->spectralMin - span / 2;
    return VELMAUDIO_ZoomSpectral(doc, static_cast<float>(lo), static_cast<float>(lo + span));
}

// factor is the kept fraction of the span, divided around centre in the same proportion. Example:
// 0..1000, centre 500, factor 0.2 gives 400..600. Values above 1 widen the range, and ZoomSpectral
// then clamps it.
int VELMAUDIO_ZoomSpectralFactorAround(VELMAUDIO doc, float centre, double factor)
{
    if (!loaded(doc)) return 0;
    const VELMSTATE *s = doc->state;
    if (centre < s->spectralMin || centre > s->spectralMax) return 0;
    return VELMAUDIO_ZoomSpectral(doc, static_cast<float>(s->spectralMin + (centre - s->spectralMin) * (1 - factor)),
                                  static_cast<float>(s->spectralMax - (s->spectralMax - centre) * (1 - factor)));
}

// Shortens delta so the range stays within 0..nyquist with its span kept. Example: 100..600 with
// delta -300 gives 0..500.
int VELMAUDIO_ScrollSpectral(VELMAUDIO doc, float delta)
{
    if (!loaded(doc)) return 0;
    const VELMSTATE *s = doc->state;
    double d = delta;
    if (s->spectralMin + d < 0) d = -s->spectralMin;
    if (s->spectralMax + d > nyquist(doc)) d = nyquist(doc) - s->spectralMax;
    return VELMAUDIO_ZoomSpectral(doc, static_cast<float>(s->spectralMin + d), static_cast<float>(s->spectralMax + d));
}

// Returns -1 without a document and 0 without a renderer or density hook. The hook's value is
// truncated to an integer.
int32_t VELMAUDIO_SamplesPerPixel(VELMAUDIO doc)
{
    if (!doc) return -1;
    const auto density = velm::document_hooks().samplesPerPixel;
    return doc->renderer && density ? static_cast<int32_t>(density(doc->renderer)) : 0;
}
