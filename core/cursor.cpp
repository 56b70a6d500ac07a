// The edit cursor, channel masks and the optional view controls.
#include <algorithm>
#include <cmath>

#include "core/document_hooks.hpp"
#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "core/velmtimeconv.h"
#include "core/velmselectionrecord.h"
#include "outside/signal/audiosignal.h"

namespace {

// The share of the visible sample span kept as a margin when the renderer gives no scale step.
constexpr double kCursorMarginFraction = 0.05;

// A document counts as loaded only with both a signal and a state; most functions below return 0,
// or -1 for positions, otherwise.
bool loaded(VELMAUDIO doc)
{
    return doc && doc->signal && doc->state;
}

// Reports whether the bit actually changed, so callers send change notices only for real changes.
bool set_bit(uint32_t &bits, uint32_t bit, bool on)
{
    const uint32_t before = bits;
    bits = on ? (bits | bit) : (bits & ~bit);
    return bits != before;
}

} // namespace

// Clamps p to 0 through the sample count, both ends included, collapses the selection onto it,
// notifies listeners and sends VELMEVENT_CURSOR_MOVED with the clamped value. It returns 0 when
// the cursor is already shown at that position.
int VELMAUDIO_SetCursorPosition(VELMAUDIO doc, int64_t p)
{
    if (!loaded(doc)) return 0;
    VELMSTATE *s = doc->state;
    // Set before the early return, so even a repeated position is reported to code polling
    // VELMAUDIO_CursorPositionChanged.
    s->cursor.changed = 1;
    // Example: with 48000 samples, -5 becomes 0 and 50000 becomes 48000.
    p = std::clamp<int64_t>(p, 0, AUDIOSIGNAL_NumSamples(doc->signal));
    if (p == s->cursor.position && s->cursor.shown) return 0;
    s->cursor.position = p;
    s->cursor.shown = 1;
    // Both ends at p leave an empty selection at the cursor.
    VELMSELECTION_SetBegin(doc, &s->selecting, p);
    VELMSELECTION_SetEnd(doc, &s->selecting, p);
    VELMSTATE_NotifyChanges(doc, 0);
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_CURSOR_MOVED, &p, nullptr);
    return 1;
}

int64_t VELMAUDIO_GetCursorPosition(VELMAUDIO doc)
{
    return loaded(doc) ? doc->state->cursor.position : -1;
}

// Needs only the state, not the signal, unlike the getters using loaded().
int VELMAUDIO_CursorPositionChanged(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->cursor.changed : 0;
}

// Read-and-clear: clears the flag that VELMAUDIO_CursorPositionChanged reports, then returns the
// position.
int64_t VELMAUDIO_GetCursorChangedPosition(VELMAUDIO doc)
{
    if (!doc || !doc->state) return 0;
    doc->state->cursor.changed = 0;
    return doc->state->cursor.position;
}

double VELMAUDIO_GetDisplayTime(VELMAUDIO doc)
{
    if (!loaded(doc)) return -1.0;
    return VELMAUDIO_SampleToTime(doc, doc->state->cursor.position);
}

int VELMAUDIO_CursorVisible(VELMAUDIO doc)
{
    if (!doc || !doc->state) return 0;
    const VELMSTATE *s = doc->state;
    // Both view bounds are inclusive; a hidden cursor is never visible.
    return s->cursor.shown && s->viewBegin <= s->cursor.position && s->cursor.position <= s->viewEnd;
}

// Returns 1 whenever the document is loaded; listeners are notified only when the shown state
// actually flips.
static int show_cursor(VELMAUDIO doc, bool shown)
{
    if (!loaded(doc)) return 0;
    if (doc->state->cursor.shown != (shown ? 1 : 0)) {
        doc->state->cursor.shown = shown ? 1 : 0;
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

int VELMAUDIO_ShowMainCursor(VELMAUDIO doc)
{
    return show_cursor(doc, true);
}

int VELMAUDIO_HideMainCursor(VELMAUDIO doc)
{
    return show_cursor(doc, false);
}

// Shifts the view just enough to put the cursor back inside a margin at each edge. Example: view
// 1000 to 3000 with no scale step gives margin 100; a cursor at 1050 gives delta -50 and one at
// 2950 gives 50. When both tests hold the second one wins, and with delta 0 it returns 1 without
// scrolling.
int VELMAUDIO_ScrollToKeepCursorVisible(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    const VELMSTATE *s = doc->state;
    // One scale step once the view is drawn, else a twentieth of the window.
    const auto step_of = velm::document_hooks().horzScaleStep;
    // The step is asked for only when both a renderer and the hook exist; otherwise the fraction
    // is used.
    const int64_t step = doc->renderer && step_of ? step_of(doc->renderer) : 0;
    const auto margin = step > 0 ? step
                                 : static_cast<int64_t>(std::trunc(static_cast<double>(s->viewEnd - s->viewBegin) *
                                                                   kCursorMarginFraction));
    const int64_t c = s->cursor.position;
    int64_t delta = 0;
    if (c < s->viewBegin + margin) delta = c - (s->viewBegin + margin);
    if (c > s->viewEnd - margin) delta = c - (s->viewEnd - margin);
    return delta != 0 ? VELMAUDIO_ZoomOffset(doc, delta) : 1;
}

int VELMAUDIO_SetChannelMask(VELMAUDIO doc, uint32_t mask)
{
    if (!loaded(doc)) return 0;
    // Without this view flag it returns 1 and leaves channels, gains and the stored mask
    // untouched.
    if (!(doc->state->viewFlags & 0x10000u)) return 1;
    bool changed = false;
    const int channels = AUDIOSIGNAL_NumChannels(doc->signal);
    // Bit i drives channel i and only the first 32 channels are considered; a zero result from
    // enable or disable skips the gain change for that channel.
    for (int i = 0; i < channels && i < 32; ++i) {
        const bool on = (mask >> i) & 1u;
        if (!(on ? AUDIOSIGNAL_EnableChannel(doc->signal, i) : AUDIOSIGNAL_DisableChannel(doc->signal, i))) continue;
        changed = true;
        const auto set_gain = velm::document_hooks().setPlayerChannelGain;
        // The gain is set to full or silent only when a player and the hook both exist.
        if (doc->player && set_gain) set_gain(doc, i, on ? 1.0 : 0.0);
    }
    // The stored mask is updated, and listeners notified, also when only its value differs and no
    // channel changed.
    if (changed || doc->state->channelMask != mask) {
        doc->state->channelMask = mask;
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

uint32_t VELMAUDIO_ActiveChannelMask(VELMAUDIO doc)
{
    return loaded(doc) ? AUDIOSIGNAL_GetActiveChannelMask(doc->signal) : 0;
}

uint32_t VELMAUDIO_DisabledChannelMask(VELMAUDIO doc)
{
    return loaded(doc) ? AUDIOSIGNAL_GetDisabledChannelMask(doc->signal) : 0;
}

int VELMAUDIO_ChangeSmartZoomAction(VELMAUDIO doc, int action)
{
    if (!loaded(doc)) return 0;
    if (doc->state->smartZoomAction != action) {
        doc->state->smartZoomAction = action;
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

// Only control 2 is accepted; showing it also needs a zoom limit, and a show request without one
// leaves the bit untouched but still returns 1.
int VELMAUDIO_ChangeControlVisibility(VELMAUDIO doc, int control, int show)
{
    if (!loaded(doc) || control != 2) return 0;
    const bool on = show && VELMAUDIO_HasZoomLimit(doc);
    if (!show || on) {
        if (set_bit(doc->state->controls, 2u, on)) VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

int VELMAUDIO_IsControlVisible(VELMAUDIO doc, uint32_t mask)
{
    // Nonzero when any bit of mask is set.
    return doc && doc->state && (doc->state->controls & mask) ? 1 : 0;
}

int VELMAUDIO_ChangeChannelControlVisibility(VELMAUDIO doc, int slot, int control, int show)
{
    // Only slots inside 0..VELM_MAX_CHANNEL_SLOTS-1 and controls 1 or 2 are accepted; the control
    // number is used directly as its bit.
    if (!loaded(doc) || (control != 1 && control != 2) || slot < 0 || slot >= VELM_MAX_CHANNEL_SLOTS) return 0;
    if (set_bit(doc->state->channelControls[slot], static_cast<uint32_t>(control), show != 0))
        VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_IsChannelControlVisible(VELMAUDIO doc, int slot, uint32_t mask)
{
    if (!doc || !doc->state || slot < 0 || slot >= VELM_MAX_CHANNEL_SLOTS) return 0;
    return (doc->state->channelControls[slot] & mask) ? 1 : 0;
}
