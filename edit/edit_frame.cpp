// The frame every undoable edit shares: record, push, act, roll back or finish.
#include "core/background_internal.hpp"
#include "edit/edit_internal.hpp"
#include "edit/undo_internal.hpp"

namespace velm {

bool editable_now(VELMAUDIO doc)
{
    // Busy is tested before editability, so background work reports busy even on a read-only
    // document.
    return doc && doc->signal && !background::refuse_busy(doc) && VELMAUDIO_Editable(doc);
}

bool begin_edit(VELMAUDIO doc, const char *label, const char *fallback, int records, bool check_editable)
{
    // The busy check applies even when check_editable is false; that flag skips only the read-only
    // test.
    if (!doc || !doc->signal || background::refuse_busy(doc)) return false;
    if (check_editable && !VELMAUDIO_Editable(doc)) return false;
    VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(label ? label : fallback, doc->state);
    if (!script) return false;
    // Regions are recorded before blocks; the records flags choose which ones go in.
    if (records & kRecordRegions) VELMUNDO_AddRevertAllRegionsState(script, doc->signal);
    if (records & kRecordBlocks) VELMUNDO_AddRevertAudioBlocks(script, doc->signal);
    return VELMUNDO_PushUndoScript(doc, script) != 0;
}

// Returns 0 so that callers can write "return roll_back(doc)" as their failure result.
int roll_back(VELMAUDIO doc)
{
    roll_back_undo(doc);
    return 0;
}

void correct_view_state(VELMAUDIO doc)
{
    VELMSTATE *s = doc->state;
    const int64_t count = sample_count(doc);
    // A window running past the end is slid back while keeping its width. With 1000 samples and a
    // view of 900..1200, the view becomes 700..1000; a width larger than the signal clamps the
    // start to 0.
    if (s->viewEnd > count) {
        const int64_t length = s->viewEnd - s->viewBegin;
        s->viewEnd = count;
        s->viewBegin = count - length < 0 ? 0 : count - length;
    }
    // A cursor past the end moves to the last sample, or to 0 when the signal is empty. A cursor
    // exactly at count is left alone.
    if (s->cursor.position > count) s->cursor.position = count < 1 ? 0 : count - 1;
}

int finish_edit(VELMAUDIO doc)
{
    correct_view_state(doc);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
    return 1;
}

int64_t sample_count(VELMAUDIO doc)
{
    return AUDIOSIGNAL_NumSamples(doc->signal);
}

std::vector<Range> selection_ranges(VELMAUDIO doc)
{
    std::vector<Range> ranges;
    for (const VELMSELECTION *s = doc->state->selections; s; s = s->next)
        ranges.emplace_back(VELMSELECTION_GetBegin(doc, s), VELMSELECTION_GetEnd(doc, s));
    return ranges;
}

bool over_ranges(AUDIOSIGNAL *signal, std::vector<Range> &ranges,
                 const std::function<bool(int flag, int64_t begin, int64_t end)> &op)
{
    // With no ranges, op runs once over the whole signal with the series flag.
    if (ranges.empty()) return op(kSeries, 0, kWholeSignal);
    const int64_t before = AUDIOSIGNAL_NumSamples(signal);
    int flag = kSeries;
    for (auto &[b, e] : ranges) {
        // shift is the total length change from all earlier ops, and grown is the change from this
        // op alone.
        const int64_t shift = AUDIOSIGNAL_NumSamples(signal) - before;
        if (!op(flag, b + shift, e + shift)) return false;
        const int64_t grown = AUDIOSIGNAL_NumSamples(signal) - before - shift;
        // Ranges are rewritten in place to their new positions. For [10,20) and [50,60), if the
        // first op adds 10 samples it becomes [10,30), and the second op runs on [60,70).
        b += shift;
        e += shift + grown;
        flag = 0;
    }
    return true;
}

void reselect(VELMAUDIO doc, const std::vector<Range> &ranges)
{
    if (ranges.empty()) return;
    // The first range replaces the current selection; the rest are added after it.
    VELMAUDIO_SelectAudio(doc, ranges.front().first, ranges.front().second);
    for (size_t i = 1; i < ranges.size(); ++i) VELMAUDIO_AddSelection(doc, ranges[i].first, ranges[i].second);
}

} // namespace velm
