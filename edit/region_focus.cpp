// The focused and current regions, and selecting regions.
#include <cstring>

#include "core/velmnavigation.h"
#include "edit/region_internal.hpp"
#include "edit/velmcustomtrack.h"
#include "edit/velmselection.h"

namespace {

// A bit in a region track's options; when it is set, selecting a region does not scroll the view.
constexpr uint32_t kNoScrollOnSelection = 0x400;

VELMREGIONCOPY copy_of(const AUDIOREGION *region)
{
    // A snapshot of the identity plus begin, length and flags at copy time; later moves of the
    // region do not update it, so OffsetRegions refreshes it.
    return VELMREGIONCOPY{velm::identity(region), region->begin, region->length, region->flags};
}

int send(VELMAUDIO doc, uint32_t code, void *first, void *second)
{
    // Returns the answer of the event's listeners, which callers treat as consent when nonzero.
    return BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, code, first, second);
}

// Scrolls the view so that a selected region shows, unless its track says not to.
int keep_visible(VELMAUDIO doc, AUDIOREGION *region)
{
    // Nothing to do when the track turns off scrolling on selection, or when the whole region is
    // already in view.
    if ((velm::region_track_options(doc, region) & kNoScrollOnSelection) || VELMAUDIO_IsRegionVisible(doc, region, 1))
        return 1;
    const VELMSTATE *s = doc->state;
    const int64_t begin = AUDIOREGION_BeginSample(region), end = AUDIOREGION_EndSample(region);
    int64_t shift = 0;
    // With view 0 to 1000 and region 1100 to 1200, the shift is 200 and the view becomes 200 to
    // 1200; with view 100 to 1100 and region 50 to 80, it is -50; a region past both edges is
    // moved by its end.
    if (end > s->viewEnd)
        shift = end - s->viewEnd;
    else if (begin < s->viewBegin)
        shift = begin - s->viewBegin;
    return shift ? VELMAUDIO_Zoom(doc, s->viewBegin + shift, s->viewEnd + shift) : 1;
}

} // namespace

namespace velm {

AUDIOREGION *identity(const AUDIOREGION *region)
{
    // Callers act on the returned region rather than the pointer they were given; null stays null.
    return region ? region->identity : nullptr;
}

bool owns_region(VELMAUDIO doc, const AUDIOREGION *region)
{
    // True only when the region's parent signal, looked up through identity, is this document's
    // signal.
    return doc && doc->signal && region && AUDIOREGION_GetParentSignal(identity(region)) == doc->signal;
}

bool region_track_editable(VELMAUDIO doc, const AUDIOREGION *region)
{
    // A track number with no identifier counts as editable.
    const char *identifier = VELMAUDIO_GetCustomTrackUniqId(doc, static_cast<int>(region->flags & AUDIOREGION_TRACK_MASK));
    return !identifier || VELMAUDIO_EditableCustomTrack(doc, identifier);
}

uint32_t region_track_options(VELMAUDIO doc, const AUDIOREGION *region)
{
    // Reads property 2 of the region's track as option bits, which callers test against the
    // no-scroll bits.
    return static_cast<uint32_t>(
        VELMAUDIO_GetCustomTrackProperty(doc, static_cast<int>(region->flags & AUDIOREGION_TRACK_MASK), 2));
}

void clear_current(VELMAUDIO doc)
{
    doc->state->currentRegion = VELMREGIONCOPY{};
}

void drop_focus_on(VELMAUDIO doc, const AUDIOREGION *region)
{
    // The focus is cleared only when it holds this region.
    if (doc->state->focusedRegion.region == identity(region)) doc->state->focusedRegion = VELMREGIONCOPY{};
}

} // namespace velm

AUDIOREGION *VELMAUDIO_GetRegionOnFocus(VELMAUDIO doc)
{
    // Returns the identity stored when the focus was set, or null without a document or state.
    return doc && doc->state ? static_cast<AUDIOREGION *>(doc->state->focusedRegion.region) : nullptr;
}

AUDIOREGION *VELMAUDIO_GetCurrentRegion(VELMAUDIO doc)
{
    return doc && doc->state ? static_cast<AUDIOREGION *>(doc->state->currentRegion.region) : nullptr;
}

int VELMAUDIO_EventOverFocusedRegion(VELMAUDIO doc)
{
    if (!doc || !doc->state) return 0;
    // Only announces a focus change; no state is altered.
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_FOCUS);
    return 1;
}

int VELMAUDIO_SetFocusOnRegion(VELMAUDIO doc, const AUDIOREGION *region)
{
    if (!doc || !doc->state) return 0;
    void *old = doc->state->focusedRegion.region;
    // Focusing the region that already has the focus does nothing and returns 1.
    if (velm::identity(region) == old && region) return 1;
    // Null removes the focus and tells listeners which region lost it; when nothing had the focus,
    // nothing happens.
    if (!region) {
        if (!old) return 1;
        send(doc, VELMEVENT_REGION_FOCUS_REMOVED, old, nullptr);
        doc->state->focusedRegion = VELMREGIONCOPY{};
    } else {
        // Listeners may refuse; a zero answer keeps the old focus, yet the call still returns 1.
        if (!send(doc, VELMEVENT_BEFORE_REGION_FOCUS, velm::identity(region), old)) return 1;
        doc->state->focusedRegion = copy_of(region);
    }
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return 1;
}

int VELMAUDIO_SetCurrentRegion(VELMAUDIO doc, const AUDIOREGION *region)
{
    if (!doc || !doc->state) return 0;
    void *old = doc->state->currentRegion.region;
    if (region && velm::identity(region) == old) return 1;
    if (!region) {
        velm::clear_current(doc);
    } else {
        // Here a refusal from listeners returns 0, unlike SetFocusOnRegion.
        if (!send(doc, VELMEVENT_BEFORE_CURRENT_REGION, velm::identity(region), old)) return 0;
        doc->state->currentRegion = copy_of(region);
    }
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_SelectFocusedRegion(VELMAUDIO doc)
{
    AUDIOREGION *focused = VELMAUDIO_GetRegionOnFocus(doc);
    if (!focused) return 0;
    // The selection spans the focused region, and the cursor moves to its start.
    const int64_t begin = AUDIOREGION_BeginSample(focused);
    VELMAUDIO_SelectAudio(doc, begin, AUDIOREGION_EndSample(focused));
    return VELMAUDIO_SetCursorPosition(doc, begin);
}

int VELMAUDIO_SelectRegion(VELMAUDIO doc, AUDIOREGION *region)
{
    if (!velm::owns_region(doc, region)) return 0;
    AUDIOREGION *live = velm::identity(region);
    // A region already selected is not selected again, and no change is announced for it.
    if (!AUDIOREGION_IsSelected(live)) {
        if (!AUDIOREGION_Select(live)) return 0;
        VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    }
    // The cursor is hidden and the region made current before the view scrolls; the result is that
    // of keep_visible.
    doc->state->cursor.shown = 0;
    VELMAUDIO_SetCurrentRegion(doc, live);
    return keep_visible(doc, live);
}

int VELMAUDIO_UnselectRegion(VELMAUDIO doc, AUDIOREGION *region)
{
    if (!velm::owns_region(doc, region)) return 0;
    AUDIOREGION *live = velm::identity(region);
    // Unselecting a region that is not selected succeeds and leaves the current region alone.
    if (!AUDIOREGION_IsSelected(live)) return 1;
    AUDIOREGION_Unselect(live);
    velm::clear_current(doc);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return 1;
}

int VELMAUDIO_UnselectAllRegions(VELMAUDIO doc)
{
    // When the signal reports failure, the call returns 0 and the current region stays.
    if (!doc || !doc->signal || !AUDIOSIGNAL_UnselectAllRegions(doc->signal)) return 0;
    velm::clear_current(doc);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return 1;
}

int VELMAUDIO_UnselectAllRegionsOfTrack(VELMAUDIO doc, int track)
{
    if (!doc || !doc->signal || !AUDIOSIGNAL_UnselectAllRegionsOfTrack(doc->signal, track)) return 0;
    velm::clear_current(doc);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return 1;
}

int VELMAUDIO_SelectRegions(VELMAUDIO doc, const AUDIOREGION *from, const AUDIOREGION *to)
{
    if (!doc || !doc->signal || !from || !to) return 0;
    AUDIOREGION *start = velm::identity(from), *stop = velm::identity(to);
    // The direction comes from the begin times: a stop that begins before start is reached by
    // walking backwards.
    const bool backwards = AUDIOREGION_Begin(stop) < AUDIOREGION_Begin(start);
    auto step = [&](const AUDIOREGION *r) {
        return backwards ? VELMAUDIO_GetPrevRegion(doc, r) : VELMAUDIO_GetNextRegion(doc, r);
    };
    AUDIOREGION *previous = start;
    int steps = 0;
    // The walk starts at start's neighbour, so start itself is not selected by it, and ends at
    // stop or when no further region exists.
    for (AUDIOREGION *r = step(start); r; previous = r, r = step(r)) {
        // Stepping onto a region that is already selected unselects the one just left: with A, B
        // and C selected, walking from C to A unselects C, then B, leaving A.
        if (AUDIOREGION_IsSelected(r)) VELMAUDIO_UnselectRegion(doc, previous);
        VELMAUDIO_SelectRegion(doc, r);
        ++steps;
        if (r == stop) break;
    }
    // Returns 1 when at least one region was visited.
    return steps > 0 ? 1 : 0;
}

static int select_to_end(VELMAUDIO doc, const AUDIOREGION *region, bool last)
{
    if (!doc || !doc->signal) return 0;
    // Without a region the current region is used; if there is neither, the call returns 0.
    if (!region) region = VELMAUDIO_GetCurrentRegion(doc);
    const int track = region ? static_cast<int>(region->flags & AUDIOREGION_TRACK_MASK) : -1;
    // The end point is the first or last region of the same track.
    AUDIOREGION *end = last ? AUDIOSIGNAL_FindLastRegion(doc->signal, track) : AUDIOSIGNAL_FindFirstRegion(doc->signal, track);
    return region && end ? VELMAUDIO_SelectRegions(doc, region, end) : 0;
}

int VELMAUDIO_SelectToFirstRegion(VELMAUDIO doc, const AUDIOREGION *region)
{
    return select_to_end(doc, region, false);
}

int VELMAUDIO_SelectToLastRegion(VELMAUDIO doc, const AUDIOREGION *region)
{
    return select_to_end(doc, region, true);
}
