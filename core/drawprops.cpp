// Draw options (the view flags) and draw properties of a document.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/document_hooks.hpp"
#include "core/document_internal.hpp"
#include "core/state_internal.hpp"
#include "core/velmconfig.h"

namespace {

// A document without a state record answers 0 to every getter here and is refused by every setter,
// so each entry point tests this first.
bool has_state(VELMAUDIO doc)
{
    return doc && doc->state;
}

// Until a renderer is attached, the view has no minimum size.
int32_t minimum_width(VELMAUDIO doc)
{
    // Hooks stay null until the library fills its table, so each one is read at the call and
    // skipped when missing.
    const auto width = velm::document_hooks().minDrawWidth;
    return doc->renderer && width ? width(doc->renderer, doc->state) : 0;
}

int32_t minimum_height(VELMAUDIO doc)
{
    const auto height = velm::document_hooks().minDrawHeight;
    return doc->renderer && height ? height(doc->renderer, doc->state) : 0;
}

// The waveform's share of the lanes, given in pixels; the renderer knows the
// lanes' height once it has laid them out.
int set_wave_height(VELMAUDIO doc, int32_t height)
{
    const velm::DocumentHooks &hooks = velm::document_hooks();
    if (!hooks.createRenderer || !hooks.waveHeightToFraction) return 0;
    // The renderer is made here on demand, because only it can turn a pixel height into a share of
    // the lanes.
    if (!doc->renderer) doc->renderer = hooks.createRenderer(doc);
    const double fraction = hooks.waveHeightToFraction(doc->renderer, height);
    // A negative fraction from the renderer counts as a refusal: nothing is stored and the caller
    // gets 0.
    if (fraction < 0.0) return 0;
    // The share stays between a fifth and four fifths. For example, a fraction of 0.9 is stored as
    // 0.8, and at either bound no nudge is tried because it would leave the range.
    float clamped = static_cast<float>(std::clamp(fraction, 0.2, 0.8));
    // Heights come back truncated from the float fraction: one step up when it
    // falls short, so the height asked is the height drawn and a divider drag
    // does not lose a row on every move.
    if (clamped > 0.2f && clamped < 0.8f && hooks.waveFractionToHeight &&
        hooks.waveFractionToHeight(doc->renderer, clamped) < height)
        clamped = std::nextafter(clamped, 1.0f);
    // Only a real change notifies, so dragging to the same height again causes no redraw.
    if (doc->state->waveHeightFraction != clamped) {
        doc->state->waveHeightFraction = clamped;
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

// The field is picked by pointer to member, so width, height and navigator height share one
// compare, store and notify path.
void store_size(VELMAUDIO doc, int32_t VELMSTATE::*field, int32_t value)
{
    if (doc->state->*field != value) {
        doc->state->*field = value;
        VELMSTATE_NotifyChanges(doc, 0);
    }
}

// Sizes are only raised, never lowered, because a flag change can grow the renderer's minimum.
// Without a renderer both minimums are 0 and the sizes stay as they are.
void raise_to_minimum(VELMAUDIO doc)
{
    store_size(doc, &VELMSTATE::drawWidth, std::max(doc->state->drawWidth, minimum_width(doc)));
    store_size(doc, &VELMSTATE::drawHeight, std::max(doc->state->drawHeight, minimum_height(doc)));
}

// Scale kinds live in the global registry: every document follows them.
int set_scale_kind(VELMAUDIO doc, const char *key, const char *name, uint32_t event, int32_t kind)
{
    // Notification and the event go out only when the registry reports a change, yet the caller
    // gets 1 either way.
    if (BLSETTINGS_ChangeEx(nullptr, "libvelm.draw.%s=%s", key, name)) {
        VELMSTATE_NotifyChanges(doc, 0);
        BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, event, &kind, nullptr);
    }
    return 1;
}

} // namespace

int VELMAUDIO_ChkDrawOption(VELMAUDIO doc, uint32_t mask)
{
    // True when any bit of the mask is set, not only when all of them are.
    return has_state(doc) && (doc->state->viewFlags & mask) ? 1 : 0;
}

int VELMAUDIO_SetDrawOption(VELMAUDIO doc, uint32_t mask)
{
    if (!has_state(doc)) return 0;
    doc->state->viewFlags |= mask;
    // Raised after the flags change, because the renderer computes its minimum from the state,
    // flags included.
    raise_to_minimum(doc);
    // Notifies even when the mask left the flags as they were.
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_ClrDrawOption(VELMAUDIO doc, uint32_t mask)
{
    if (!has_state(doc)) return 0;
    doc->state->viewFlags &= ~mask;
    raise_to_minimum(doc);
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

uint32_t VELMAUDIO_GetDrawKindOption(VELMAUDIO doc)
{
    // The draw kind is the lowest two bits of the view flags.
    return has_state(doc) ? (doc->state->viewFlags & 0x3u) : 0;
}

int VELMAUDIO_SetDrawKindOption(VELMAUDIO doc, uint32_t kind)
{
    if (!has_state(doc)) return 0;
    // Only those two bits are cleared before kind is OR-ed in, so a kind must fit in them for the
    // other flags to stay as they were.
    doc->state->viewFlags = (doc->state->viewFlags & ~0x3u) | kind;
    VELMSTATE_NotifyChanges(doc, 0);
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_DRAW_KIND_CHANGED, nullptr, nullptr);
    return 1;
}

int VELMAUDIO_IsVisible(VELMAUDIO doc)
{
    return VELMAUDIO_ChkDrawOption(doc, 0x200000u);
}

// Kinds are as follows. 0 and 1 are width and height, each raised to the renderer's minimum; 2 is
// the whole view flag word; 3 to 5 are the vertical, spectral and horizontal scale kinds; 6 is the
// waveform height in pixels; 7 is the navigator height, stored as given. Unknown kinds succeed
// without effect.
int VELMAUDIO_SetDrawProperty(VELMAUDIO doc, int kind, int32_t value)
{
    if (!has_state(doc)) return 0;
    switch (kind) {
    case 0: store_size(doc, &VELMSTATE::drawWidth, std::max(value, minimum_width(doc))); return 1;
    case 1: store_size(doc, &VELMSTATE::drawHeight, std::max(value, minimum_height(doc))); return 1;
    case 2:
        if (doc->state->viewFlags != static_cast<uint32_t>(value)) {
            doc->state->viewFlags = static_cast<uint32_t>(value);
            VELMSTATE_NotifyChanges(doc, 0);
        }
        // Runs even when the flags are unchanged, so the renderer's current minimum is still
        // applied.
        raise_to_minimum(doc);
        return 1;
    case 3: return set_scale_kind(doc, "vertscalekind", VELMCONFIG_EncodeVertScaleKind(value), VELMEVENT_VERT_SCALE_CHANGED, value);
    case 4: return set_scale_kind(doc, "specscalekind", VELMCONFIG_EncodeSpecScaleKind(value), VELMEVENT_SPEC_SCALE_CHANGED, value);
    case 5: return set_scale_kind(doc, "horzscalekind", VELMCONFIG_EncodeHorzScaleKind(value), VELMEVENT_HORZ_SCALE_CHANGED, value);
    case 6: return set_wave_height(doc, value);
    case 7: store_size(doc, &VELMSTATE::navigatorHeight, value); return 1;
    default: return 1;
    }
}

int32_t VELMAUDIO_GetDrawProperty(VELMAUDIO doc, int kind)
{
    if (!has_state(doc)) return 0;
    const VELMSTATE *s = doc->state;
    switch (kind) {
    case 0: return s->drawWidth;
    case 1: return s->drawHeight;
    case 2: return static_cast<int32_t>(s->viewFlags);
    // Scale kinds are read back from the global registry, with the state's own kind handed to the
    // decoder alongside the stored text.
    case 3: return VELMCONFIG_DecodeVertScaleKind(BLSETTINGS_GetStringEx(nullptr, "libvelm.draw.vertscalekind"), s->vertScaleKind);
    case 4: return VELMCONFIG_DecodeSpecScaleKind(BLSETTINGS_GetStringEx(nullptr, "libvelm.draw.specscalekind"), s->spectralScaleKind);
    case 5: return VELMCONFIG_DecodeHorzScaleKind(BLSETTINGS_GetStringEx(nullptr, "libvelm.draw.horzscalekind"), s->horzScaleKind);
    case 6: {
        // The height is derived from the stored fraction on each call, so it is 0 until a renderer
        // exists.
        const auto to_height = velm::document_hooks().waveFractionToHeight;
        return doc->renderer && to_height ? to_height(doc->renderer, s->waveHeightFraction) : 0;
    }
    default: return 0;
    }
}

int VELMAUDIO_GetDrawSpectralConfig(VELMAUDIO doc, VELMSPECTRALCONFIG *out)
{
    if (!has_state(doc) || !out) return 0;
    *out = doc->state->spectral;
    return 1;
}

int VELMAUDIO_SetDrawSpectralConfig(VELMAUDIO doc, const VELMSPECTRALCONFIG *in)
{
    if (!has_state(doc) || !in) return 0;
    VELMSPECTRALCONFIG &current = doc->state->spectral;
    // Copied and notified only when the new configuration differs from the current one.
    if (velm::spectral_differs(*in, current)) {
        current = *in;
        VELMSTATE_NotifyChanges(doc, 0);
    }
    return 1;
}

int VELMAUDIO_SelectNextHorzScaleKind(VELMAUDIO doc)
{
    if (!has_state(doc)) return 0;
    // Steps through six horizontal kinds, so 5 wraps to 0.
    return VELMAUDIO_SetDrawProperty(doc, 5, (doc->state->horzScaleKind + 1) % 6);
}

int VELMAUDIO_SelectNextVertScaleKind(VELMAUDIO doc)
{
    if (!has_state(doc)) return 0;
    // The vertical order is 0 to 3, 3 to 2 and 2 to 0, while 1 also goes to 3, so kind 1 is never
    // reached again once left. Any kind outside 0 to 3 restarts at 0.
    static const int next[] = {3, 3, 0, 2};
    const int kind = doc->state->vertScaleKind;
    return VELMAUDIO_SetDrawProperty(doc, 3, kind >= 0 && kind <= 3 ? next[kind] : 0);
}

int VELMAUDIO_SelectNextSpecScaleKind(VELMAUDIO doc)
{
    if (!has_state(doc)) return 0;
    // Toggles the spectral scale: 0 goes to 1, and every other kind goes to 0.
    return VELMAUDIO_SetDrawProperty(doc, 4, doc->state->spectralScaleKind == 0 ? 1 : 0);
}
