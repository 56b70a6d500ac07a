// Edits that remove audio: trim, clear and cut.  Later ranges are shifted
// left by what the earlier calls already removed.
#include <utility>
#include <vector>

#include "core/velmnavigation.h"
#include "edit/edit_internal.hpp"

namespace {

// Both kinds of undo record are pushed before any removal, so a rollback restores the regions and
// the audio blocks together.
constexpr int kBoth = velm::kRecordRegions | velm::kRecordBlocks;

bool has_selections(VELMAUDIO doc)
{
    // Reads doc->state without a check, so it takes a document with a signal to have a state.
    return doc && doc->signal && doc->state->selections;
}

} // namespace

int VELMAUDIO_Trim(VELMAUDIO doc, const char *label)
{
    if (!has_selections(doc) || !velm::editable_now(doc)) return 0;
    const int64_t before = velm::sample_count(doc);
    // If the selections already cover every sample, there is nothing to remove, and the call
    // returns 0 before any undo step is pushed.
    if (VELMSTATE_SelectionSize(doc, doc->state) >= before) return 0;

    // The ranges are read before anything changes: the edits may rebuild the state.
    std::vector<std::pair<int64_t, int64_t>> keep;
    for (const VELMSELECTION *s = doc->state->selections; s; s = s->next)
        keep.emplace_back(VELMSELECTION_GetBegin(doc, s), VELMSELECTION_GetEnd(doc, s));
    if (!velm::begin_edit(doc, label, "Trim", kBoth)) return 0;

    // Only the first removal carries kSeries; every later one in the same edit gets 0.
    int flag = velm::kSeries;
    // Each gap's bounds are shifted left by everything already removed. Keeping [100,200) and
    // [500,600) of 1000 samples clears 0..100, then 100..400 (200..500 shifted by 100), then
    // 200..600 at the end.
    auto clear = [&](int64_t b, int64_t e) {
        const int64_t removed = before - velm::sample_count(doc);
        const bool ok = AUDIOSIGNAL_ClearEx(doc->signal, flag, b - removed, e - removed) != 0;
        flag = 0;
        return ok;
    };
    // The gap before the first kept range is skipped when that range starts at 0.
    if (keep.front().first > 0 && !clear(0, keep.front().first)) return velm::roll_back(doc);
    for (size_t i = 1; i < keep.size(); ++i)
        if (!clear(keep[i - 1].second, keep[i].first)) return velm::roll_back(doc);
    const int64_t removed = before - velm::sample_count(doc);
    // The tail gap uses flag as the lambda left it: kSeries if no gap was cleared before, 0
    // otherwise.
    if (keep.back().second - removed < velm::sample_count(doc) &&
        !AUDIOSIGNAL_ClearEx(doc->signal, flag, keep.back().second - removed, velm::sample_count(doc)))
        return velm::roll_back(doc);
    // Afterwards the whole, shorter signal is selected, since what remains is exactly the kept
    // audio.
    if (velm::sample_count(doc) != before) VELMAUDIO_SelectAll(doc);
    return velm::finish_edit(doc);
}

int VELMAUDIO_Clear(VELMAUDIO doc, const char *label)
{
    if (!has_selections(doc) || !velm::editable_now(doc)) return 0;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    for (const VELMSELECTION *s = doc->state->selections; s; s = s->next)
        ranges.emplace_back(VELMSELECTION_GetBegin(doc, s), VELMSELECTION_GetEnd(doc, s));
    if (!velm::begin_edit(doc, label, "Clear", kBoth)) return 0;
    const int64_t before = velm::sample_count(doc);
    int flag = velm::kSeries;
    // Ranges are cleared in list order, each shifted by what has been removed so far. Clearing
    // [100,200) then [500,600) removes 400..500 the second time.
    for (const auto &[b, e] : ranges) {
        const int64_t removed = before - velm::sample_count(doc);
        if (!AUDIOSIGNAL_ClearEx(doc->signal, flag, b - removed, e - removed)) return velm::roll_back(doc);
        flag = 0;
    }
    // The cursor goes to where the first range began, which still exists after every range has
    // been cleared.
    VELMAUDIO_SetCursorPosition(doc, ranges.front().first);
    VELMAUDIO_ClearSelection(doc);
    return velm::finish_edit(doc);
}

AUDIOSIGNAL *VELMAUDIO_CutSelectionsEx(VELMAUDIO doc, const VELMSELECTION *list, int option, const char *label)
{
    if (!doc || !doc->signal || !list || !velm::editable_now(doc)) return nullptr;
    // Option 0 adds no flags; any other option keeps only its low byte and adds 0x100, so option 3
    // becomes 0x103.
    const int flags = option == 0 ? 0 : (0x100 | (option & 0xFF));
    std::vector<std::pair<int64_t, int64_t>> ranges;
    // The list may be any selection chain, not only the document's own, and is read before the
    // edit begins.
    for (const VELMSELECTION *s = list; s; s = s->next)
        ranges.emplace_back(VELMSELECTION_GetBegin(doc, s), VELMSELECTION_GetEnd(doc, s));
    if (!velm::begin_edit(doc, label, "Cut", kBoth)) return nullptr;
    const int64_t before = velm::sample_count(doc);
    AUDIOSIGNAL *result = nullptr;
    int series = velm::kSeries;
    for (const auto &[b, e] : ranges) {
        const int64_t removed = before - velm::sample_count(doc);
        // Each cut adds onto the signal collected so far and returns the grown one, which becomes
        // the base for the next cut.
        AUDIOSIGNAL *grown = AUDIOSIGNAL_CutEx(doc->signal, result, flags | series, b - removed, e - removed);
        if (!grown) {
            // On failure the partly collected signal is destroyed and the edit rolled back, so the
            // caller gets null and owns nothing.
            AUDIOSIGNAL_Destroy(result);
            velm::roll_back(doc);
            return nullptr;
        }
        result = grown;
        series = 0;
    }
    VELMAUDIO_ClearSelection(doc);
    VELMAUDIO_SetCursorPosition(doc, ranges.front().first);
    velm::finish_edit(doc);
    // The caller owns the returned signal of all cut audio. The result of finish_edit is not
    // checked.
    return result;
}

AUDIOSIGNAL *VELMAUDIO_Cut(VELMAUDIO doc, const char *label)
{
    if (!doc || !doc->state || !doc->state->selections) return nullptr;
    return VELMAUDIO_CutSelectionsEx(doc, doc->state->selections, 0, label);
}
