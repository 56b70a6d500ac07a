// Undoable region edits.  Each checks that the region's track may be edited,
// records what it changes, and announces the change.
#include <algorithm>
#include <vector>

#include "core/background_internal.hpp"
#include "core/document_hooks.hpp"
#include "core/velmnavigation.h"
#include "edit/region_internal.hpp"
#include "edit/velmcustomtrack.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"

namespace {

// A bit in a region track's options; when it is set, the view does not scroll to follow a moved
// region.
constexpr uint32_t kNoScrollOnMove = 0x200;

VELMUNDOSCRIPT *new_script(VELMAUDIO doc, const char *label)
{
    // The label is passed through VELM_TranslateString before it names the undo step.
    return VELMUNDO_CreateUndoScript(VELM_TranslateString(label), doc->state);
}

// While the user drags regions, every step of the drag changes them without a
// script: the first change, made before the drag began, holds the state the
// whole drag undoes to.
VELMUNDOSCRIPT *new_drag_script(VELMAUDIO doc, const char *label)
{
    const auto interacting = velm::document_hooks().interacting;
    // Returns null while the interacting hook reports a drag in progress; when the hook is not
    // set, a script is always made.
    return interacting && interacting(doc) ? nullptr : new_script(doc, label);
}

// Pushes the script when there is one; the result of the push, or 1 without one.
int push(VELMAUDIO doc, VELMUNDOSCRIPT *script)
{
    return script ? VELMUNDO_PushUndoScript(doc, script) : 1;
}

bool usable(VELMAUDIO doc, const AUDIOREGION *region)
{
    // A region is usable only when it belongs to this document's signal, the document has state,
    // no background task blocks the edit, and the region's track is editable.
    return velm::owns_region(doc, region) && doc->state && !velm::background::refuse_busy(doc) &&
           velm::region_track_editable(doc, region);
}

using EdgeChange = int (*)(AUDIOREGION *, double, int);

int change_edge(VELMAUDIO doc, AUDIOREGION *region, double time, int mode, EdgeChange change, const char *label)
{
    if (!usable(doc, region)) return 0;
    VELMUNDOSCRIPT *script = new_drag_script(doc, label);
    // The group state is recorded through the region's identity before the change, so undo
    // restores the group as it was; during a drag script is null here.
    VELMUNDO_AddRevertRegionGroupState(script, velm::identity(region));
    // A refused change discards the script and announces nothing.
    if (!change(region, time, mode)) {
        VELMUNDO_DestroyUndoScript(script);
        return 0;
    }
    // By this point the region has already changed, so the call returns 1 after pushing and
    // announcing a focus-length change.
    push(doc, script);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_FOCUS_LENGTH);
    return 1;
}

// How far the view follows a region moved by offset, so that it stays in sight.
int64_t follow_shift(VELMAUDIO doc, const AUDIOREGION *region, int64_t offset)
{
    const VELMSTATE *s = doc->state;
    // No shift when the track turns off scrolling on move, when no part of the region is in view,
    // or when the region is at least as long as the view, since it could not fit anyway.
    if ((velm::region_track_options(doc, region) & kNoScrollOnMove) || !VELMAUDIO_IsRegionVisible(doc, region, 0) ||
        AUDIOREGION_NumSamples(region) >= VELMAUDIO_ViewLength(doc))
        return 0;
    const int64_t begin = AUDIOREGION_BeginSample(region), end = AUDIOREGION_EndSample(region);
    // Moving right: with view end 1000, region end 900 and offset 150, the new end is 1050, so the
    // shift is min(50, samples - 1000), which is 20 for a 1020-sample signal.
    if (offset > 0) {
        if (end + offset <= s->viewEnd) return 0;
        return std::min(end + offset - s->viewEnd, AUDIOSIGNAL_NumSamples(doc->signal) - s->viewEnd);
    }
    // Moving left: with view begin 100, region begin 120 and offset -50, the new begin is 70, so
    // the shift is max(-30, -100) = -30, never before sample 0.
    if (begin + offset >= s->viewBegin) return 0;
    return std::max(begin + offset - s->viewBegin, -s->viewBegin);
}

// Deletes the selected regions of one track number (or all with -1) on deletable tracks.
int delete_selected(VELMAUDIO doc, int track, bool (*deletable)(VELMAUDIO, int))
{
    // The count is taken first to size the array; track -1 counts every track.
    const int count = AUDIOSIGNAL_CountSelectedRegionsOfTrack(doc->signal, track);
    // With nothing selected, the call succeeds without making an undo step.
    if (count < 1) return 1;
    VELMUNDOSCRIPT *script = new_script(doc, "Delete Regions");
    std::vector<AUDIOREGION *> regions(static_cast<size_t>(count));
    // n, the number of entries actually filled, bounds the loop.
    const int n = AUDIOSIGNAL_GetSelectedRegions(doc->signal, track, regions.data(), count);
    int result = 1;
    for (int i = 0; i < n; ++i) {
        AUDIOREGION *r = regions[static_cast<size_t>(i)];
        // Regions whose track the filter rejects are skipped and do not affect the result.
        if (!deletable(doc, static_cast<int>(r->flags & AUDIOREGION_TRACK_MASK))) continue;
        // A region that may not be deleted sets the result to 0, but the loop goes on with the
        // rest.
        if (!AUDIOREGION_CanDelete(r)) {
            result = 0;
            continue;
        }
        // Focus is dropped and the group state recorded before the delete, so the saved state is
        // the one before deletion.
        velm::drop_focus_on(doc, r);
        VELMUNDO_AddRevertRegionGroupState(script, r);
        if (!AUDIOREGION_DeleteEx(r, 0)) result = 0;
    }
    // All deletions share one undo step, and the current region is cleared whichever regions were
    // removed.
    push(doc, script);
    velm::clear_current(doc);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return result;
}

bool editable_and_visible(VELMAUDIO doc, int number)
{
    // A track number with no identifier, or one whose track is not both editable and visible, is
    // passed over.
    const char *identifier = VELMAUDIO_GetCustomTrackUniqId(doc, number);
    return identifier && VELMAUDIO_EditableCustomTrack(doc, identifier) && VELMAUDIO_VisibleCustomTrack(doc, identifier);
}

bool any_track(VELMAUDIO, int)
{
    return true;
}

// The number of an existing track the caller may add regions to, or -1.
int writable_track(VELMAUDIO doc, const char *identifier, bool check_editable)
{
    // -1 when identifier names no track, or when check_editable is set and the track is not
    // editable.
    const int track = VELMAUDIO_FindCustomTrackId(doc, identifier);
    if (track < 0 || (check_editable && !VELMAUDIO_EditableCustomTrack(doc, identifier))) return -1;
    return track;
}

} // namespace

int VELMAUDIO_ChangeRegionBegin(VELMAUDIO doc, AUDIOREGION *region, double time, int mode)
{
    return change_edge(doc, region, time, mode, AUDIOREGION_ChangeBegin, "Change Region Begin");
}

int VELMAUDIO_ChangeRegionEnd(VELMAUDIO doc, AUDIOREGION *region, double time, int mode)
{
    return change_edge(doc, region, time, mode, AUDIOREGION_ChangeEnd, "Change Region End");
}

int VELMAUDIO_ChangeRegionOnFocusBegin(VELMAUDIO doc, double time, int mode)
{
    // The focused region may be null; usable then refuses it and the call returns 0.
    return VELMAUDIO_ChangeRegionBegin(doc, VELMAUDIO_GetRegionOnFocus(doc), time, mode);
}

int VELMAUDIO_ChangeRegionOnFocusEnd(VELMAUDIO doc, double time, int mode)
{
    return VELMAUDIO_ChangeRegionEnd(doc, VELMAUDIO_GetRegionOnFocus(doc), time, mode);
}

int VELMAUDIO_OffsetRegions(VELMAUDIO doc, int64_t offset)
{
    AUDIOREGION *focused = VELMAUDIO_GetRegionOnFocus(doc);
    if (!usable(doc, focused)) return 0;
    // The follow shift is worked out from the region's position before the move.
    const int64_t shift = follow_shift(doc, focused, offset);
    // After the usable check, a zero offset succeeds with nothing recorded, moved or announced.
    if (offset == 0) return 1;
    VELMUNDOSCRIPT *script = new_drag_script(doc, "Offset Region");
    const int track = static_cast<int>(focused->flags & AUDIOREGION_TRACK_MASK);
    uint32_t mask;
    bool moved;
    // When the focused region is one of several selected on its track, all selected regions of
    // that track move together and the state of every region is recorded; otherwise only the
    // focused region moves.
    if (AUDIOREGION_IsSelected(focused) && AUDIOSIGNAL_CountSelectedRegionsOfTrack(doc->signal, track) > 1) {
        VELMUNDO_AddRevertAllRegionsState(script, doc->signal);
        moved = AUDIOSIGNAL_OffsetRegions(doc->signal, offset, track, AUDIOREGION_IsSelected) != 0;
        mask = VELMSTATE_CHANGE_TRACK_COLORS;
    } else {
        VELMUNDO_AddRevertRegionState(script, focused);
        moved = AUDIOREGION_Offset(focused, offset) != 0;
        mask = VELMSTATE_CHANGE_FOCUS_BEGIN;
    }
    // A failed move discards the script and leaves the view alone.
    if (!moved) {
        VELMUNDO_DestroyUndoScript(script);
        return 0;
    }
    VELMSTATE *s = doc->state;
    // The stored copy of the focus is refreshed from the moved region so its begin, length and
    // flags match it.
    s->focusedRegion.begin = focused->begin;
    s->focusedRegion.length = focused->length;
    s->focusedRegion.flags = focused->flags;
    // The view moves by the precomputed shift so that the region stays in sight.
    if (shift) VELMAUDIO_Zoom(doc, s->viewBegin + shift, s->viewEnd + shift);
    // The undo step is pushed after the zoom; the change mask depends on which branch moved
    // regions.
    push(doc, script);
    VELMSTATE_NotifyChanges(doc, mask);
    return 1;
}

int VELMAUDIO_SetRegionTrackId(VELMAUDIO doc, AUDIOREGION *region, int track)
{
    if (!usable(doc, region)) return 0;
    VELMUNDOSCRIPT *script = new_script(doc, "Change Region Track");
    // Recording, applying and pushing all run whatever the others return; the call returns 1 only
    // when all three succeeded, and the change is announced in every case.
    const int recorded = VELMUNDO_AddRevertRegionState(script, velm::identity(region));
    const int applied = AUDIOREGION_SetTrackId(region, track);
    const int pushed = push(doc, script);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return recorded && applied && pushed;
}

int VELMAUDIO_SetRegionLabel(VELMAUDIO doc, AUDIOREGION *region, const char *label)
{
    if (!usable(doc, region)) return 0;
    VELMUNDOSCRIPT *script = new_script(doc, "Change Region Label");
    // The label before the change is recorded so that undo can put it back.
    const int recorded = VELMUNDO_AddChangeRegionLabel(script, velm::identity(region), AUDIOREGION_GetLabel(region));
    const int applied = AUDIOREGION_SetLabel(region, label);
    const int pushed = push(doc, script);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return recorded && applied && pushed;
}

int VELMAUDIO_SetRegionComment(VELMAUDIO doc, AUDIOREGION *region, const char *comment)
{
    if (!usable(doc, region)) return 0;
    VELMUNDOSCRIPT *script = new_script(doc, "Change Region Comment");
    // The comment before the change is recorded so that undo can put it back.
    const int recorded = VELMUNDO_AddChangeRegionComment(script, velm::identity(region), AUDIOREGION_GetComment(region));
    const int applied = AUDIOREGION_SetComment(region, comment);
    const int pushed = push(doc, script);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return recorded && applied && pushed;
}

int VELMAUDIO_DelSelectedRegions(VELMAUDIO doc)
{
    if (!doc || !doc->signal || !doc->state) return 0;
    // Across all tracks, only selected regions on tracks that are both editable and visible are
    // deleted.
    return delete_selected(doc, -1, editable_and_visible);
}

int VELMAUDIO_DelSelectedRegionsOfTrack(VELMAUDIO doc, const char *identifier)
{
    if (!doc || !doc->signal || !doc->state) return 0;
    // The named track must exist and be editable; after that every selected region on it is
    // considered, with no visibility check.
    const int track = writable_track(doc, identifier, true);
    return track >= 0 ? delete_selected(doc, track, any_track) : 0;
}

static int delete_or_undelete(VELMAUDIO doc, AUDIOREGION *region, int flags, bool undelete)
{
    if (!doc || !doc->signal || !doc->state || !region) return 0;
    // Internal calls skip the editable-track check and make no undo script.
    const bool internal = flags & VELMREGION_INTERNAL;
    if (!internal && !velm::region_track_editable(doc, region)) return 0;
    VELMUNDOSCRIPT *script = internal ? nullptr : new_script(doc, undelete ? "Undelete Region" : "Delete Region");
    AUDIOREGION *live = velm::identity(region);
    // The current region is cleared if it is this one, whether or not the delete or undelete then
    // succeeds.
    if (doc->state->currentRegion.region == live) velm::clear_current(doc);
    // Internal calls act without the eligibility check; otherwise undelete needs a deleted region
    // and delete needs one that AUDIOREGION_CanDelete accepts.
    const bool eligible = internal || (undelete ? AUDIOREGION_IsDeleted(live) : AUDIOREGION_CanDelete(live));
    int result = 1;
    if (eligible) {
        // Only deletion drops the focus; undeleting leaves the focus as it is.
        if (!undelete) velm::drop_focus_on(doc, live);
        VELMUNDO_AddRevertRegionGroupState(script, live);
        const int done = undelete ? AUDIOREGION_UndeleteEx(live, flags) : AUDIOREGION_DeleteEx(live, flags);
        // On success the push result is returned and script is set to null so the destroy below
        // leaves it alone; when the region was not eligible or the action failed, the script is
        // destroyed and the result stays 1.
        if (done) {
            result = push(doc, script);
            script = nullptr;
        }
    }
    VELMUNDO_DestroyUndoScript(script);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return result;
}

int VELMAUDIO_DeleteRegionEx(VELMAUDIO doc, AUDIOREGION *region, int flags)
{
    return delete_or_undelete(doc, region, flags, false);
}

int VELMAUDIO_UndeleteRegionEx(VELMAUDIO doc, AUDIOREGION *region, int flags)
{
    return delete_or_undelete(doc, region, flags, true);
}

AUDIOREGION *VELMAUDIO_AddRegion(VELMAUDIO doc, const char *identifier, const char *label, const char *comment)
{
    // A document with no selections returns null.
    if (!doc || !doc->signal || !doc->state || !doc->state->selections) return nullptr;
    const int track = writable_track(doc, identifier, true);
    if (track < 0) return nullptr;
    VELMUNDOSCRIPT *script = new_script(doc, "Add Region");
    AUDIOREGION *last = nullptr;
    // One region is made per selection, all in one undo step; a selection that yields no region is
    // skipped.
    for (const VELMSELECTION *s = doc->state->selections; s; s = s->next) {
        AUDIOREGION *r = AUDIOSIGNAL_AddRegionToTrackEx(doc->signal, 0, s->begin, s->end, label ? label : "undef",
                                                        comment, track);
        if (!r) continue;
        VELMUNDO_AddRevertCreateRegion(script, r);
        last = r;
    }
    push(doc, script);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    // Returns the last region created, or null when none was.
    return last;
}

AUDIOREGION *VELMAUDIO_CreateRegionEx(VELMAUDIO doc, const char *identifier, int64_t begin, int64_t end,
                                      const char *label, const char *comment, int flags)
{
    if (!doc || !doc->signal || !doc->state) return nullptr;
    // Internal creation skips the editable check, but the track must still exist.
    const int track = writable_track(doc, identifier, !(flags & VELMREGION_INTERNAL));
    if (track < 0) return nullptr;
    // A track that does not want change notices gets its region added quietly.
    const bool notify = VELMAUDIO_CustomTrackNotifyChanges(doc, identifier) != 0;
    VELMUNDOSCRIPT *script = nullptr;
    // NO_UNDO leaves script null; MERGE_UNDO pops the latest script so this region joins that
    // step, and a new script is made when nothing could be popped.
    if (!(flags & VELMREGION_NO_UNDO)) {
        if (flags & VELMREGION_MERGE_UNDO) script = VELMUNDO_PopUndoScript(doc);
        if (!script) script = new_script(doc, "Add Region");
    }
    _audio_format format;
    // begin and end arrive as sample positions and are converted to times with the signal's
    // format.
    AUDIOSIGNAL_GetFormat(doc->signal, &format);
    // The signal keeps the region bits (temporary, hide text, read only) and ignores ours.
    AUDIOREGION *region = AUDIOSIGNAL_AddRegionToTrackEx(doc->signal, flags | (notify ? 0 : AUDIOREGION_ADD_QUIET),
                                                         AUDIO_Sample2Time(&format, begin), AUDIO_Sample2Time(&format, end),
                                                         label ? label : "undef", comment, track);
    if (region) VELMUNDO_AddRevertCreateRegion(script, region);
    push(doc, script);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_TRACK_COLORS);
    return region;
}
