// Commands that change a document's selections, and the selection being dragged.
#include <algorithm>

#include "core/document_internal.hpp"
#include "core/state_internal.hpp"
#include "core/velmnavigation.h"
#include "core/velmtimeconv.h"
#include "edit/velmselection.h"

namespace {

// True only when the handle, its signal and its state are all non-null; every command here except
// committing or undoing a drag checks it before touching the state.
bool loaded(VELMAUDIO doc)
{
    return doc && doc->signal && doc->state;
}

// Sends an event through the document's dispatcher. The commands treat a zero return from a BEFORE
// event as a veto and change nothing.
int send(VELMAUDIO doc, uint32_t code, void *first, void *second)
{
    return BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, code, first, second);
}

int64_t sample_count(VELMAUDIO doc)
{
    return AUDIOSIGNAL_NumSamples(doc->signal);
}

// The state without selections, the edit cursor shown again.
void drop_all_selections(VELMAUDIO doc)
{
    // When VELMSTATE_ClearSelection returns null the current state is kept, and in both cases the
    // edit cursor is shown afterwards.
    VELMSTATE *fresh = VELMSTATE_ClearSelection(doc->state);
    if (fresh) doc->state = fresh;
    doc->state->cursor.shown = 1;
}

// The record comes from the state's pool and may be null; merge_in reports that as failure and
// leaves the list unchanged.
VELMSELECTION *new_record(VELMAUDIO doc, double begin, double end)
{
    return VELMSELECTION_CreateAudioSelection(doc->state->pool, begin, end);
}

// Inserts [tb, te] into the ordered list, merging what it touches.
bool merge_in(VELMAUDIO doc, double tb, double te)
{
    VELMSTATE *s = doc->state;
    // Skips each record that ends before tb. With the list ordered and disjoint, as merge_in and
    // cut_out keep it, the first record left is the only one that can touch [tb, te].
    VELMSELECTION **link = &s->selections;
    while (*link && (*link)->end < tb) link = &(*link)->next;
    VELMSELECTION *n = *link;
    // Touching ends count as overlap. With [0,2],[5,8] and [2,3], the walk stops at [0,2] because
    // 2 < 2 is false, so that record grows to [0,3] and no new one is made.
    if (!n || n->begin > te) {
        VELMSELECTION *rec = new_record(doc, tb, te);
        if (!rec) return false;
        rec->next = n;
        *link = rec;
        return true;
    }
    // The found record widens to cover both ranges, and it keeps its place in the list.
    n->begin = std::min(n->begin, tb);
    n->end = std::max(n->end, te);
    // Absorbs each following record that now begins at or before the widened end, then frees it.
    // For example, [0,3],[5,8] plus [1,6] gives [0,6], which swallows [5,8] into [0,8].
    while (n->next && n->next->begin <= n->end) {
        VELMSELECTION *gone = n->next;
        n->end = std::max(n->end, gone->end);
        n->next = gone->next;
        BLMEM_Delete(s->pool, gone);
    }
    return true;
}

// Removes [tb, te] from the ordered list, splitting a record it lies inside.
void cut_out(VELMAUDIO doc, double tb, double te)
{
    VELMSTATE *s = doc->state;
    VELMSELECTION **link = &s->selections;
    while (VELMSELECTION *n = *link) {
        // The records are ordered, so once one begins after te no later record can overlap the
        // cut.
        if (n->begin > te) return;
        if (n->begin >= tb) {
            // Only the head of this record lies in the cut, so its begin moves to te and the walk
            // ends. A record that begins exactly at te is left unchanged.
            if (te < n->end) {
                n->begin = te;
                return;
            }
            *link = n->next;
            // The whole record lies inside the cut, so it is unlinked and freed. link stays where
            // it is, so the next pass looks at the record that took its place.
            tb = n->end;
            BLMEM_Delete(s->pool, n);
            continue;
        }
        if (tb < n->end) {
            // The cut lies strictly inside the record, which is split into [begin, tb] and a new
            // [te, end]. For example, [0,10] minus [3,5] leaves [0,3],[5,10]. If the tail cannot
            // be allocated, only the head survives.
            if (te < n->end) {
                VELMSELECTION *tail = new_record(doc, te, n->end);
                if (tail) {
                    tail->next = n->next;
                    n->next = tail;
                }
                n->end = tb;
                return;
            }
            // The cut covers the record's tail, so the record is trimmed to end at tb and the walk
            // goes on to later records.
            n->end = tb;
        }
        // A record ending at or before tb is stepped over untouched.
        link = &n->next;
    }
}

// Empties the drag range at the cursor position and flags the view for redraw. Committing and
// undoing a drag both end here.
void collapse_selecting(VELMAUDIO doc)
{
    VELMSTATE *s = doc->state;
    VELMSELECTION_SetBegin(doc, &s->selecting, s->cursor.position);
    VELMSELECTION_SetEnd(doc, &s->selecting, s->cursor.position);
    s->status |= STATUS_VISUAL_CHANGED;
}

} // namespace

int VELMAUDIO_ClearSelection(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    // Having no selections counts as success and sends no events.
    if (!doc->state->selections) return 1;
    // A veto here leaves the state and the cursor untouched.
    if (!send(doc, VELMEVENT_BEFORE_CLEAR_SELECTION, nullptr, nullptr)) return 0;
    drop_all_selections(doc);
    VELMSTATE_NotifyChanges(doc, 0);
    send(doc, VELMEVENT_SELECTION_CLEARED, nullptr, nullptr);
    return 1;
}

int VELMAUDIO_InvertSelection(VELMAUDIO doc)
{
    // An empty selection list returns 0; it does not select the whole signal.
    if (!loaded(doc) || !doc->state->selections) return 0;
    if (!send(doc, VELMEVENT_BEFORE_INVERT_SELECTION, nullptr, nullptr)) return 0;
    // The inversion is taken against the document's duration. A null result keeps the old state,
    // but the change notice and the INVERTED event still go out.
    VELMSTATE *fresh = VELMSTATE_InvertSelection(doc->state, VELMAUDIO_Duration(doc));
    if (fresh) doc->state = fresh;
    VELMSTATE_NotifyChanges(doc, 0);
    send(doc, VELMEVENT_SELECTION_INVERTED, nullptr, nullptr);
    return 1;
}

int VELMAUDIO_AddSelection(VELMAUDIO doc, int64_t a, int64_t b)
{
    if (!loaded(doc)) return 0;
    const int64_t left = VELMAUDIO_ViewBeginLimit(doc), right = VELMAUDIO_ViewEndLimit(doc);
    // Both ends are clamped into the limits, so a range wholly outside them
    // collapses instead of turning inside out.
    const int64_t lo = std::clamp(std::min(a, b), left, std::max(left, right));
    const int64_t hi = std::clamp(std::max(a, b), left, std::max(left, right));
    double tb = VELMAUDIO_SampleToTime(doc, lo), te = VELMAUDIO_SampleToTime(doc, hi);
    // The cursor goes to b, the second end given, bounded to the view limits; when right is below
    // left it lands on right.
    const int64_t cursor = std::min(std::max(left, b), right);
    // An empty range adds nothing and sends no events, but it still moves the cursor and returns
    // 1. For example, with limits 100..500, a=600 and b=700 both clamp to 500.
    if (tb == te) {
        doc->state->cursor.position = cursor;
        return 1;
    }
    // A vetoed add still sends a change notice and returns 0, and the cursor stays where it was.
    if (!send(doc, VELMEVENT_BEFORE_ADD_SELECTION, &tb, &te)) {
        VELMSTATE_NotifyChanges(doc, 0);
        return 0;
    }
    // Any committed selection hides the edit cursor.
    doc->state->cursor.shown = 0;
    doc->state->cursor.position = cursor;
    if (!merge_in(doc, tb, te)) return 0;
    send(doc, VELMEVENT_SELECTION_ADDED, &tb, &te);
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_DelSelection(VELMAUDIO doc, int64_t a, int64_t b)
{
    if (!loaded(doc)) return 0;
    // Unlike AddSelection, the bounds are the whole signal, 0 to its sample count, not the view
    // limits.
    const int64_t count = sample_count(doc);
    const int64_t lo = std::clamp<int64_t>(std::min(a, b), 0, count);
    const int64_t hi = std::clamp<int64_t>(std::max(a, b), 0, count);
    double tb = VELMAUDIO_SampleToTime(doc, lo), te = VELMAUDIO_SampleToTime(doc, hi);
    // An empty range returns 0 here, where AddSelection returns 1.
    if (tb == te) return 0;
    if (!send(doc, VELMEVENT_BEFORE_DEL_SELECTION, &tb, &te)) {
        VELMSTATE_NotifyChanges(doc, 0);
        return 0;
    }
    cut_out(doc, tb, te);
    // When the cut removed the last record, the state is reset as by a clear: the cursor is shown
    // and the focused region is emptied.
    if (!doc->state->selections) {
        drop_all_selections(doc);
        doc->state->focusedRegion = VELMREGIONCOPY{};
    }
    send(doc, VELMEVENT_SELECTION_DELETED, &tb, &te);
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_SelectAudio(VELMAUDIO doc, int64_t a, int64_t b)
{
    // A vetoed clear stops the select. A document without selections clears trivially and goes on
    // to the add.
    if (!VELMAUDIO_ClearSelection(doc)) return 0;
    return VELMAUDIO_AddSelection(doc, a, b);
}

int VELMAUDIO_SelectAll(VELMAUDIO doc)
{
    // The range 0..count is still clamped by AddSelection to the view limits.
    return loaded(doc) ? VELMAUDIO_SelectAudio(doc, 0, sample_count(doc)) : 0;
}

int VELMAUDIO_SelectVisible(VELMAUDIO doc)
{
    return loaded(doc) ? VELMAUDIO_SelectAudio(doc, doc->state->viewBegin, doc->state->viewEnd) : 0;
}

int VELMAUDIO_SelectToEnd(VELMAUDIO doc)
{
    // The cursor is passed as a, so AddSelection leaves the cursor at the far end: the clamped
    // count here, and the lower limit in SelectToStart.
    return loaded(doc) ? VELMAUDIO_SelectAudio(doc, doc->state->cursor.position, sample_count(doc)) : 0;
}

int VELMAUDIO_SelectToStart(VELMAUDIO doc)
{
    return loaded(doc) ? VELMAUDIO_SelectAudio(doc, doc->state->cursor.position, 0) : 0;
}

int VELMAUDIO_SetSelectingKind(VELMAUDIO doc, int kind)
{
    if (!loaded(doc)) return 0;
    // Any int is stored. CommitSelecting does nothing for a kind it does not know, but it still
    // collapses the drag.
    doc->state->selectingKind = kind;
    return 1;
}

int VELMAUDIO_UpdateSelecting(VELMAUDIO doc, int64_t a, int64_t b)
{
    if (!loaded(doc)) return 0;
    const int64_t count = sample_count(doc);
    // Both ends are clamped into the signal, so a drag wholly outside it collapses
    // at the nearer end instead of turning inside out.
    int64_t lo = std::clamp<int64_t>(std::min(a, b), 0, count), hi = std::clamp<int64_t>(std::max(a, b), 0, count);
    VELMSTATE *s = doc->state;
    // The drag range is kept apart from the committed list, and nothing is merged until
    // CommitSelecting.
    VELMSELECTION_SetBegin(doc, &s->selecting, lo);
    VELMSELECTION_SetEnd(doc, &s->selecting, hi);
    s->cursor.shown = 0;
    // The cursor follows b, the moving end, which is what lets CommitSelecting tell the anchor
    // from the cursor.
    s->cursor.position = std::clamp<int64_t>(b, 0, count);
    s->focusedRegion = VELMREGIONCOPY{};
    // Listeners get sample positions here, while the add and delete events carry times.
    send(doc, VELMEVENT_SELECTING, &lo, &hi);
    doc->state->status |= STATUS_VISUAL_CHANGED;
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_CommitSelecting(VELMAUDIO doc)
{
    // Only the handle and state are checked, so a drag can be ended without a signal; the
    // selection commands it calls then return 0.
    if (!doc || !doc->state) return 0;
    VELMSTATE *s = doc->state;
    const int64_t begin = VELMSELECTION_GetBegin(doc, &s->selecting);
    const int64_t end = VELMSELECTION_GetEnd(doc, &s->selecting);
    int result = 1;
    // An empty drag, such as a plain click, changes no selection. It shows the cursor only when
    // nothing is selected, and the result stays 1.
    if (begin == end) {
        if (!s->selections) s->cursor.shown = 1;
    } else {
        const int64_t cursor = s->cursor.position;
        // The anchor is the end not at the cursor. A drag from 400 back to 100 stores begin 100
        // and end 400 with the cursor at 100, so the anchor is 400 and the replay passes (400,
        // 100), leaving the cursor at 100.
        const int64_t anchor = begin == cursor ? end : begin;
        switch (s->selectingKind) {
        case SELECTING_REPLACE: result = VELMAUDIO_SelectAudio(doc, anchor, cursor); break;
        case SELECTING_ADD: result = VELMAUDIO_AddSelection(doc, anchor, cursor); break;
        case SELECTING_SUBTRACT: result = VELMAUDIO_DelSelection(doc, anchor, cursor); break;
        default: break;
        }
    }
    // The drag is collapsed whatever the command returned, vetoes included.
    collapse_selecting(doc);
    return result;
}

int VELMAUDIO_UndoSelecting(VELMAUDIO doc)
{
    if (!doc || !doc->state) return 0;
    // Committed selections are untouched, and the next drag starts as a replace.
    collapse_selecting(doc);
    doc->state->selectingKind = SELECTING_REPLACE;
    return 1;
}
