// Recording and reverting the actions of an undo script.
#include <algorithm>
#include <vector>

#include "core/document_internal.hpp"
#include "edit/undo_internal.hpp"

namespace {

using velm::RegionSnapshot;
using velm::UndoAction;
using velm::UndoKind;

// The region record is public: its flag word, begin and length are the whole
// of what an undo needs to put back.
RegionSnapshot snapshot(AUDIOREGION *region)
{
    // Only the flag word, begin and length are copied. The region pointer itself is kept, so
    // write_back writes into that same object later.
    return {region, region->flags, region->begin, region->length};
}

void write_back(const RegionSnapshot &s)
{
    // Writes the saved fields in place without telling the signal. Callers adjust child shares and
    // send the change notice themselves.
    s.region->flags = s.flags;
    s.region->begin = s.begin;
    s.region->length = s.length;
}

int add(VELMUNDOSCRIPT *script, UndoAction &&action)
{
    // A null script returns 0 and the action is not stored.
    if (!script) return 0;
    script->actions.push_back(std::move(action));
    return 1;
}

AUDIOSIGNAL *region_signal(const UndoAction &action)
{
    // The owner is taken from the first snapshot only. It is null when the action holds no
    // regions, and the revert then skips share adjustment and notification.
    return action.regions.empty() ? nullptr : AUDIOREGION_GetParentSignal(action.regions.front().region);
}

void revert_blocks(AUDIOSIGNAL *signal, AUDIOSIGNAL_STATE &state)
{
    // Zero channels means there is no saved state to restore.
    if (state.numChannels == 0) return;
    bool changed = false;
    for (int c = 0; c < state.numChannels; ++c) {
        AUDIOBLOCKSLIST *current = AUDIOSIGNAL_GetChannelBlocksList(signal, c);
        // A channel whose current list is not the saved one has its current list destroyed. A
        // channel still holding the saved list keeps it, so the list about to be restored is never
        // destroyed.
        if (current != state.blocksList[c]) {
            AUDIOBLOCKSLIST_Destroy(current);
            changed = true;
        }
    }
    // The saved lists are restored only if some channel differed. The state is cleared either way,
    // so the action no longer refers to those lists.
    if (changed) AUDIOSIGNAL_RestoreState(signal, &state);
    AUDIOSIGNAL_ClearState(&state);
}

} // namespace

// A step that reverts nothing. It lets a script that only records the view state pass
// VELMUNDO_PushUndoScript, which discards scripts without actions.
int VELMUNDO_AddNoAction(VELMUNDOSCRIPT *script)
{
    return add(script, UndoAction{});
}

int VELMUNDO_AddRevertAudioBlocks(VELMUNDOSCRIPT *script, AUDIOSIGNAL *signal)
{
    if (!script || !signal) return 0;
    UndoAction a;
    a.kind = UndoKind::RevertAudioBlocks;
    // If the save fails, nothing is added and 0 is returned.
    if (!AUDIOSIGNAL_SaveState(signal, &a.blocks)) return 0;
    // The saved lists stay with the action; release_action destroys them if the step is dropped
    // without being reverted.
    for (int c = 0; c < a.blocks.numChannels; ++c) AUDIOBLOCKSLIST_Desactive(a.blocks.blocksList[c]);
    return add(script, std::move(a));
}

int VELMUNDO_AddRevertAllRegionsState(VELMUNDOSCRIPT *script, AUDIOSIGNAL *signal)
{
    if (!script || !signal) return 0;
    UndoAction a;
    a.kind = UndoKind::RevertAllRegions;
    // The owner is recorded so that a revert against a signal replaced since then can be skipped.
    a.regionsOwner = signal;
    const int count = AUDIOSIGNAL_CountRegions(signal, 0, 0, 0, 0, nullptr);
    if (count > 0) {
        std::vector<AUDIOREGION *> handles(static_cast<size_t>(count));
        // The first call only counts. The number this call returns, not the count, bounds how many
        // snapshots are taken.
        const int n = AUDIOSIGNAL_GetRegions(signal, handles.data(), count, 0, 0, 0, 0, nullptr);
        for (int i = 0; i < n; ++i) a.regions.push_back(snapshot(handles[static_cast<size_t>(i)]));
    }
    return add(script, std::move(a));
}

int VELMUNDO_AddRevertRegionState(VELMUNDOSCRIPT *script, AUDIOREGION *region)
{
    if (!script || !region) return 0;
    UndoAction a;
    a.kind = UndoKind::RevertRegions;
    a.regions.push_back(snapshot(region));
    return add(script, std::move(a));
}

int VELMUNDO_AddRevertRegionGroupState(VELMUNDOSCRIPT *script, AUDIOREGION *region)
{
    if (!script || !region) return 0;
    UndoAction a;
    a.kind = UndoKind::RevertRegions;
    // Snapshots the top parent, or the region itself when it has none, and every descendant, so a
    // change anywhere in the group can be put back.
    AUDIOREGION *top = AUDIOREGION_TopParent(region);
    if (!top) top = region;
    a.regions.push_back(snapshot(top));
    const int n = AUDIOREGION_GetNumDescendents(top);
    if (n > 0) {
        std::vector<AUDIOREGION *> children(static_cast<size_t>(n));
        const int got = AUDIOREGION_GetDescendents(top, children.data(), n);
        for (int i = 0; i < got; ++i) a.regions.push_back(snapshot(children[static_cast<size_t>(i)]));
    }
    return add(script, std::move(a));
}

int VELMUNDO_AddRevertCreateRegion(VELMUNDOSCRIPT *script, AUDIOREGION *region)
{
    if (!script || !region) return 0;
    UndoAction a;
    a.kind = UndoKind::RevertCreateRegion;
    a.regions.push_back(snapshot(region));
    return add(script, std::move(a));
}

int VELMUNDO_ReplaceSignal(VELMUNDOSCRIPT *script, AUDIOSIGNAL *earlier)
{
    if (!script || !earlier) return 0;
    UndoAction a;
    a.kind = UndoKind::ReplaceSignal;
    // The script owns the earlier signal. Reverting hands it back to the document; release_action
    // destroys it if the step is dropped.
    a.signal = earlier;
    return add(script, std::move(a));
}

static int add_text_change(VELMUNDOSCRIPT *script, UndoKind kind, AUDIOREGION *region, const char *previous)
{
    if (!script || !region) return 0;
    UndoAction a;
    a.kind = kind;
    a.region = region;
    // hasText tells a null previous text from an empty one, so reverting can pass null back.
    a.hasText = previous != nullptr;
    if (previous) a.text = previous;
    return add(script, std::move(a));
}

int VELMUNDO_AddChangeRegionComment(VELMUNDOSCRIPT *script, AUDIOREGION *region, const char *previous)
{
    return add_text_change(script, UndoKind::ChangeRegionComment, region, previous);
}

int VELMUNDO_AddChangeRegionLabel(VELMUNDOSCRIPT *script, AUDIOREGION *region, const char *previous)
{
    return add_text_change(script, UndoKind::ChangeRegionLabel, region, previous);
}

int VELMUNDO_AddSetSampleRate(VELMUNDOSCRIPT *script, int32_t previous_rate)
{
    // A rate of zero or below is refused and nothing is added.
    if (!script || previous_rate <= 0) return 0;
    UndoAction a;
    a.kind = UndoKind::SetSampleRate;
    a.rate = previous_rate;
    return add(script, std::move(a));
}

int VELMUNDO_AddSwapChannels(VELMUNDOSCRIPT *script)
{
    // There is no null check here; add refuses a null script.
    UndoAction a;
    a.kind = UndoKind::SwapChannels;
    return add(script, std::move(a));
}

namespace {

// The action that puts back what reverting `a` is about to replace; taken
// before the revert.  It keeps references (block lists, the signal), never
// copies of samples.
UndoAction inverse_of(VELMAUDIO doc, const UndoAction &a)
{
    AUDIOSIGNAL *signal = doc->signal;
    UndoAction back;
    back.kind = a.kind;
    switch (a.kind) {
    case UndoKind::RevertAudioBlocks:
        // The current block lists become the redo. If nothing was saved, or the save fails, the
        // reverse is a no-op.
        if (!signal || a.blocks.numChannels == 0 || !AUDIOSIGNAL_SaveState(signal, &back.blocks))
            back.kind = UndoKind::NoAction;
        break;
    case UndoKind::RevertAllRegions:
        // Regions saved for another signal will not be touched by the revert, so nothing needs
        // reversing.
        if (a.regionsOwner != signal) {
            back.kind = UndoKind::NoAction;
            break;
        }
        back.regionsOwner = signal;
        // Snapshots how the same regions look now, just before the revert overwrites them.
        for (const RegionSnapshot &s : a.regions) back.regions.push_back(snapshot(s.region));
        break;
    case UndoKind::RevertRegions:
    case UndoKind::RevertCreateRegion:
        // A created region comes back by restoring its flags.
        back.kind = UndoKind::RevertRegions;
        for (const RegionSnapshot &s : a.regions) back.regions.push_back(snapshot(s.region));
        break;
    case UndoKind::ReplaceSignal:
        // The reverse's signal is filled in by revert_action from what VELMAUDIO_SetAudioSignal
        // returns.
        if (!a.signal) back.kind = UndoKind::NoAction;
        break;
    case UndoKind::ChangeRegionComment:
    case UndoKind::ChangeRegionLabel: {
        // The current text is copied into the string, so the later Set call cannot leave the
        // reverse pointing at freed text.
        const char *now = a.kind == UndoKind::ChangeRegionLabel ? AUDIOREGION_GetLabel(a.region)
                                                                : AUDIOREGION_GetComment(a.region);
        back.region = a.region;
        back.hasText = now != nullptr;
        if (now) back.text = now;
        break;
    }
    case UndoKind::SetSampleRate:
        // The current rate is the redo value. Without a signal, or with a rate of zero or below,
        // the reverse does nothing.
        back.rate = signal ? AUDIOSIGNAL_SampleRate(signal) : 0;
        if (back.rate <= 0) back.kind = UndoKind::NoAction;
        break;
    case UndoKind::SwapChannels:
    case UndoKind::NoAction:
        break;
    }
    return back;
}

} // namespace

namespace velm {

UndoAction revert_action(VELMAUDIO doc, UndoAction &a)
{
    // The inverse is taken before anything changes, so it records exactly what this revert
    // replaces.
    UndoAction back = inverse_of(doc, a);
    AUDIOSIGNAL *signal = doc->signal;
    switch (a.kind) {
    case UndoKind::RevertAudioBlocks:
        if (signal) revert_blocks(signal, a.blocks);
        break;
    case UndoKind::RevertAllRegions:
        // The signal may have been replaced since; its regions went with it.
        if (a.regionsOwner != signal) break;
        // Every region of the signal is deleted, the saved fields are written back, child shares
        // are recomputed and one region change is announced.
        AUDIOSIGNAL_DeleteAllRegions(signal);
        for (const RegionSnapshot &s : a.regions) write_back(s);
        AUDIOSIGNAL_AdjustRegionChildShares(signal);
        AUDIOSIGNAL_NotifyChange(signal, AUDIOSIGNAL_CHANGED_REGIONS);
        break;
    case UndoKind::RevertRegions:
        for (const RegionSnapshot &s : a.regions) write_back(s);
        if (AUDIOSIGNAL *owner = region_signal(a)) {
            AUDIOSIGNAL_AdjustRegionChildShares(owner);
            AUDIOSIGNAL_NotifyChange(owner, AUDIOSIGNAL_CHANGED_REGIONS);
        }
        break;
    case UndoKind::RevertCreateRegion:
        // Only the deleted flag is set, and the region objects stay. No change notice is sent
        // here, unlike RevertRegions.
        for (const RegionSnapshot &s : a.regions) s.region->flags |= AUDIOREGION_FLAG_DELETED;
        if (AUDIOSIGNAL *owner = region_signal(a)) AUDIOSIGNAL_AdjustRegionChildShares(owner);
        break;
    case UndoKind::ReplaceSignal:
        if (a.signal) {
            // The signal now in use moves into the reverse, and the action drops its pointer, so
            // release_action cannot destroy the signal the document now holds.
            back.signal = VELMAUDIO_SetAudioSignal(doc, a.signal);
            a.signal = nullptr;
        }
        break;
    case UndoKind::ChangeRegionComment:
        AUDIOREGION_SetComment(a.region, a.hasText ? a.text.c_str() : nullptr);
        break;
    case UndoKind::ChangeRegionLabel:
        AUDIOREGION_SetLabel(a.region, a.hasText ? a.text.c_str() : nullptr);
        break;
    case UndoKind::SetSampleRate:
        if (signal) AUDIOSIGNAL_SetSampleRate(signal, a.rate);
        break;
    case UndoKind::SwapChannels:
        if (signal) AUDIOSIGNAL_SwapChannels(signal);
        break;
    case UndoKind::NoAction:
        break;
    }
    return back;
}

void release_action(UndoAction &a)
{
    // Only two kinds own anything: saved block lists and a held signal. Every other kind frees
    // nothing.
    if (a.kind == UndoKind::RevertAudioBlocks) {
        for (int c = 0; c < a.blocks.numChannels; ++c) AUDIOBLOCKSLIST_Destroy(a.blocks.blocksList[c]);
        AUDIOSIGNAL_ClearState(&a.blocks);
    }
    if (a.kind == UndoKind::ReplaceSignal && a.signal) {
        AUDIOSIGNAL_Destroy(a.signal);
        a.signal = nullptr;
    }
}

int64_t action_size_in_memory(const UndoAction &a)
{
    // Counts the snapshots and the text by used size, then adds the block lists or the held
    // signal.
    int64_t total = static_cast<int64_t>(a.regions.size() * sizeof(RegionSnapshot) + a.text.size());
    if (a.kind == UndoKind::RevertAudioBlocks)
        for (int c = 0; c < a.blocks.numChannels; ++c) total += AUDIOBLOCKSLIST_SizeInMemory(a.blocks.blocksList[c]);
    if (a.kind == UndoKind::ReplaceSignal && a.signal) total += AUDIOSIGNAL_SizeInMemory(a.signal);
    return total;
}

} // namespace velm
