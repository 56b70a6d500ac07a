// Per-track switches and display properties of custom tracks.  The switches
// live in the document's settings under keys built from the track identifier.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/document_hooks.hpp"
#include "core/document_internal.hpp"
#include "edit/velmcustomtrack.h"

namespace {

// The used slot with this identifier, or null.
const VELMCUSTOMTRACK *find(VELMAUDIO doc, const char *identifier)
{
    // Goes through the position lookup, so the same prefix-length comparison of names applies
    // here.
    const int position = doc && identifier ? VELMAUDIO_CustomTrackPosition(doc, identifier) : -1;
    return position >= 0 ? &doc->customTracks[position] : nullptr;
}

bool has_settings(VELMAUDIO doc)
{
    return doc && doc->settings;
}

const VELMTRACKDISPLAY *display(VELMAUDIO doc, int track)
{
    // track is an id, not a position. It must lie below VELM_MAX_CUSTOM_TRACKS and belong to a
    // used slot, and it indexes the state's display table directly.
    if (!doc || !doc->state || track < 0 || track >= VELM_MAX_CUSTOM_TRACKS) return nullptr;
    return VELMAUDIO_GetCustomTrackUniqId(doc, track) ? &doc->state->tracks[track] : nullptr;
}

// Stores a switch as "libvelm.customtrack.<name>.<switch>=0|1". Only the low byte of on counts, so
// on = 256 writes 0 while on = 3 writes 1.
int write_switch(VELMAUDIO doc, const char *identifier, const char *name, int on)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc)) return 0;
    return BLSETTINGS_ChangeEx(doc->settings, "libvelm.customtrack.%s.%s=%d", slot->name, name, (on & 0xFF) ? 1 : 0);
}

} // namespace

const char *VELMAUDIO_CustomTrackLabelInPosition(VELMAUDIO doc, int position)
{
    const char *identifier = VELMAUDIO_CustomTrackIdentifierInPosition(doc, position);
    if (!identifier) return nullptr;
    // Reads with a null settings handle rather than doc->settings. The identifier is given in the
    // brackets, as the track-based label reader also does.
    return BLSETTINGS_GetStringEx(nullptr, "libvelm.customtrack.%s.label=[%s]", identifier, identifier);
}

int32_t VELMAUDIO_GetCustomTrackProperty(VELMAUDIO doc, int track, int property)
{
    const VELMTRACKDISPLAY *t = display(doc, track);
    if (!t) return 0;
    // Codes 0 to 4 and 6 to 9 are answered; 5, any other code, or a track with no display entry
    // gives 0.
    switch (property) {
    case 0: return t->visible;
    case 1: return t->minimumHeight;
    case 2: return static_cast<int32_t>(t->options);
    case 3: return t->backgroundColor;
    case 4: return t->backgroundAlpha;
    case 6: return t->lineCount;
    // The float font size comes back as an integer in hundredths, so 12.5 becomes 1250.
    case 7: return static_cast<int32_t>(std::lround(t->fontSize * 100.0f));
    case 8: return t->fontColor;
    case 9: return t->inactiveFontColor;
    default: return 0;
    }
}

int VELMAUDIO_VisibleCustomTrack(VELMAUDIO doc, const char *identifier)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc) || !doc->state) return 0;
    // The track's current visible flag from the display state is the bracketed value passed with
    // the key.
    return BLSETTINGS_GetBoolEx(doc->settings, "libvelm.customtrack.%s.visible=[%d]", slot->name,
                                doc->state->tracks[slot->id].visible);
}

int VELMAUDIO_ShowCustomTrack(VELMAUDIO doc, const char *identifier)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc)) return 0;
    // Showing writes only the setting and asks for a repaint. Unlike hiding, it does not touch the
    // state's visible flag or the draw size.
    BLSETTINGS_ChangeEx(doc->settings, "libvelm.customtrack.%s.visible=%d", slot->name, 1);
    return VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
}

int VELMAUDIO_HideCustomTrack(VELMAUDIO doc, const char *identifier)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc) || !doc->state) return 0;
    VELMSTATE *s = doc->state;
    // The state's flag is cleared first, so the minimum-size hooks below already see the track as
    // hidden.
    s->tracks[slot->id].visible = 0;
    const velm::DocumentHooks &hooks = velm::document_hooks();
    if (doc->renderer && hooks.minDrawWidth && hooks.minDrawHeight) {
        // The draw area only grows here, to at least what the renderer's hooks require; it is
        // never shrunk.
        s->drawWidth = std::max(s->drawWidth, hooks.minDrawWidth(doc->renderer, s));
        s->drawHeight = std::max(s->drawHeight, hooks.minDrawHeight(doc->renderer, s));
    }
    // Sets the top bit of the view flags before the change is announced.
    s->viewFlags |= 0x80000000u;
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    // The result depends only on the settings write; the state has already changed whether or not
    // it succeeds.
    return BLSETTINGS_ChangeEx(doc->settings, "libvelm.customtrack.%s.visible=%d", slot->name, 0) ? 1 : 0;
}

const char *VELMAUDIO_CustomTrackLabel(VELMAUDIO doc, const char *identifier)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc)) return nullptr;
    return BLSETTINGS_GetStringEx(doc->settings, "libvelm.customtrack.%s.label=[%s]", slot->name, slot->name);
}

int VELMAUDIO_SetCustomTrackLabel(VELMAUDIO doc, const char *identifier, const char *label)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc) || !label) return 0;
    return BLSETTINGS_ChangeEx(doc->settings, "libvelm.customtrack.%s.label=%s", slot->name, label);
}

int VELMAUDIO_CustomTrackNotifyChanges(VELMAUDIO doc, const char *identifier)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc)) return 0;
    // The bracketed value is 1, whereas read-only below passes 0.
    return BLSETTINGS_GetBoolEx(doc->settings, "libvelm.customtrack.%s.notifychanges=[1]", slot->name);
}

int VELMAUDIO_SetCustomTrackNotifyChanges(VELMAUDIO doc, const char *identifier, int on)
{
    return write_switch(doc, identifier, "notifychanges", on);
}

int VELMAUDIO_CustomTrackReadOnly(VELMAUDIO doc, const char *identifier)
{
    const VELMCUSTOMTRACK *slot = find(doc, identifier);
    if (!slot || !has_settings(doc)) return 0;
    return BLSETTINGS_GetBoolEx(doc->settings, "libvelm.customtrack.%s.readonly=[%d]", slot->name, 0);
}

int VELMAUDIO_SetCustomTrackReadOnly(VELMAUDIO doc, const char *identifier, int on)
{
    return write_switch(doc, identifier, "readonly", on);
}

int VELMAUDIO_EditableCustomTrack(VELMAUDIO doc, const char *identifier)
{
    // The inverse of read-only, so an unknown identifier or a document with no settings counts as
    // editable (1).
    return VELMAUDIO_CustomTrackReadOnly(doc, identifier) ? 0 : 1;
}
