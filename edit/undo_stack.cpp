// Undo scripts, the bounded stack of a document, undoing and redoing.
#include <cstring>
#include <deque>
#include <vector>

#include "core/background_internal.hpp"
#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "edit/undo_internal.hpp"

// A deque lets the oldest script leave from the front when the limit is reached. Redo is a plain
// stack whose back is the next step.
struct VELMUNDOSTACK {
    std::deque<VELMUNDOSCRIPT *> scripts; // front: the oldest
    std::vector<VELMUNDOSCRIPT *> redo;   // back: the next to redo
};

namespace {

void changed(VELMAUDIO doc)
{
    // Sent each time a script is pushed or popped, when the oldest is dropped, and when the stack
    // is destroyed.
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, 0x20025, nullptr, nullptr);
}

// Whether an undo may go back past the saved point without asking.
bool must_ask_past_saved(VELMAUDIO doc)
{
    // Without settings the answer is always yes.
    return !doc->settings || VELMAUDIO_BoolSetting(doc, "libvelm.undo.checkpastsaved=[1]");
}

template <class Scripts> void destroy_all(Scripts &scripts)
{
    while (!scripts.empty()) {
        // Destroys from the back, which works for both the deque and the vector.
        VELMUNDO_DestroyUndoScript(scripts.back());
        scripts.pop_back();
    }
}

// Puts a script on top of the undo stack, dropping the oldest when full.
void put_on_top(VELMAUDIO doc, VELMUNDOSCRIPT *script)
{
    if (!doc->undo) doc->undo = new VELMUNDOSTACK;
    auto &scripts = doc->undo->scripts;
    // At VELMUNDO_MAX_SCRIPTS the oldest script is destroyed first, so the count never exceeds the
    // limit.
    if (scripts.size() >= VELMUNDO_MAX_SCRIPTS) {
        VELMUNDO_DestroyUndoScript(scripts.front());
        scripts.pop_front();
    }
    scripts.push_back(script);
    changed(doc);
}

// Reverts a script and destroys it.  With want_reverse, returns the script
// that reverses this revert (null when it could not be made).
VELMUNDOSCRIPT *apply(VELMAUDIO doc, VELMUNDOSCRIPT *script, bool want_reverse)
{
    // The reverse copies the document's state as it is now, so reverting that reverse brings the
    // view back here.
    VELMUNDOSCRIPT *reverse = want_reverse ? VELMUNDO_CreateUndoScript(script->label, doc->state) : nullptr;
    VELMAUDIO_SetChannelMask(doc, script->state->channelMask);
    // Actions run newest first. Their inverses are stored in that same order, so reverting the
    // reverse, newest first again, replays the changes in their first order: actions [A1, A2] give
    // a reverse of [B2, B1], which runs B1 and then B2.
    for (auto it = script->actions.rbegin(); it != script->actions.rend(); ++it) {
        velm::UndoAction back = velm::revert_action(doc, *it);
        if (reverse) reverse->actions.push_back(std::move(back));
        else velm::release_action(back);
    }
    // The saved view state is assigned only after every action has run.
    VELMSTATE_Assign(script->state, &doc->state);
    VELMUNDO_DestroyUndoScript(script);
    return reverse;
}

// After a revert: marks the document clean when it is back at its saved
// point, then tells the view.
void finish_revert(VELMAUDIO doc, bool back_to_clean_allowed, uint32_t performed)
{
    // The document becomes clean only when the restored stamp equals the saved one. ResetChanges
    // may alter the stamp, so savedStamp is read again afterwards.
    if (back_to_clean_allowed && doc->signal && doc->savedStamp == doc->state->changeStamp) {
        VELMSTATE_ResetChanges(doc);
        doc->savedStamp = doc->state->changeStamp;
    }
    BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, performed, nullptr, nullptr);
    VELMSTATE_NotifyChanges(doc, VELMSTATE_CHANGE_EVERYTHING);
}

} // namespace

VELMUNDOSCRIPT *VELMUNDO_CreateUndoScript(const char *label, const VELMSTATE *state)
{
    if (!state) return nullptr;
    // Each script has its own pool, which holds its copy of the view state.
    BLMEM pool = BLMEM_CreateMemDescrEx("UNDO SCRIPT Memory", 1024, 0);
    if (!pool) return nullptr;
    auto *script = new VELMUNDOSCRIPT;
    script->pool = pool;
    velm::copy_text(script->label, sizeof script->label, label ? label : "Undefined");
    script->state = VELMSTATE_CreateCopy(pool, state);
    // If the state copy fails, the pool and the script are both freed.
    if (!script->state) {
        VELMUNDO_DestroyUndoScript(script);
        return nullptr;
    }
    return script;
}

int VELMUNDO_DestroyUndoScript(VELMUNDOSCRIPT *script)
{
    if (!script) return 0;
    // Actions release what they own before the pool is disposed.
    for (velm::UndoAction &a : script->actions) velm::release_action(a);
    BLMEM_DisposeMemDescr(script->pool);
    delete script;
    return 1;
}

const char *VELMUNDO_ScriptLabel(const VELMUNDOSCRIPT *script)
{
    return script ? script->label : nullptr;
}

int VELMUNDO_PushUndoScript(VELMAUDIO doc, VELMUNDOSCRIPT *script)
{
    if (!doc || !script) return 0;
    // An empty script is destroyed here, so after a 0 return the caller must not use it.
    if (script->actions.empty()) {
        VELMUNDO_DestroyUndoScript(script);
        return 0;
    }
    // A new step ends what could be redone.
    if (doc->undo) destroy_all(doc->undo->redo);
    put_on_top(doc, script);
    return 1;
}

VELMUNDOSCRIPT *VELMUNDO_PopUndoScript(VELMAUDIO doc)
{
    if (!doc || !doc->undo || doc->undo->scripts.empty()) return nullptr;
    // Ownership passes to the caller, and the redo list is untouched.
    VELMUNDOSCRIPT *script = doc->undo->scripts.back();
    doc->undo->scripts.pop_back();
    changed(doc);
    return script;
}

int VELMUNDO_DestroyStack(VELMAUDIO doc)
{
    if (!doc) return 0;
    if (!doc->undo) return 1;
    destroy_all(doc->undo->redo);
    destroy_all(doc->undo->scripts);
    delete doc->undo;
    doc->undo = nullptr;
    if (doc->dispatcher) changed(doc);
    return 1;
}

int VELMUNDO_Count(VELMAUDIO doc)
{
    return doc && doc->undo ? static_cast<int>(doc->undo->scripts.size()) : 0;
}

int VELMUNDO_RedoCount(VELMAUDIO doc)
{
    return doc && doc->undo ? static_cast<int>(doc->undo->redo.size()) : 0;
}

namespace {

// Every script held: the undo steps, then the redo steps.
template <class Visit> void for_each_script(VELMAUDIO doc, Visit visit)
{
    for (VELMUNDOSCRIPT *script : doc->undo->scripts) visit(script);
    for (VELMUNDOSCRIPT *script : doc->undo->redo) visit(script);
}

} // namespace

int64_t VELMUNDO_SizeInMemory(VELMAUDIO doc)
{
    if (!doc || !doc->undo) return 0;
    int64_t total = 0;
    for_each_script(doc, [&](const VELMUNDOSCRIPT *script) {
        total += BLMEM_SizeInMemory(script->pool);
        for (const velm::UndoAction &a : script->actions) total += velm::action_size_in_memory(a);
    });
    return total;
}

int VELMUNDO_FreeMemory(VELMAUDIO doc)
{
    if (!doc || !doc->undo || (doc->undo->scripts.empty() && doc->undo->redo.empty())) return 0;
    int ok = 1;
    for_each_script(doc, [&](VELMUNDOSCRIPT *script) {
        for (velm::UndoAction &a : script->actions)
            if (a.kind == velm::UndoKind::ReplaceSignal && a.signal && !AUDIOSIGNAL_FreeDataMemory(a.signal)) ok = 0;
    });
    return ok;
}

int VELMAUDIO_CreateUndo(VELMAUDIO doc, const char *label)
{
    if (!doc || !doc->signal) return 0;
    VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(label, doc->state);
    // A no-op step only records the view state, so undoing it restores selections and view alone.
    if (!VELMUNDO_AddNoAction(script) || !VELMUNDO_PushUndoScript(doc, script)) {
        VELMUNDO_DestroyUndoScript(script);
        return 0;
    }
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_CreateSignalUndo(VELMAUDIO doc, const char *label)
{
    if (!doc || !doc->signal) return 0;
    // The document goes on with the copy, and the step holds the earlier signal, so undo puts that
    // very signal back.
    AUDIOSIGNAL *copy = AUDIOSIGNAL_DuplicateEx(doc->signal, 0);
    if (!copy) return 0;
    VELMUNDOSCRIPT *script = VELMUNDO_CreateUndoScript(label, doc->state);
    if (!script) {
        AUDIOSIGNAL_Destroy(copy);
        return 0;
    }
    AUDIOSIGNAL *earlier = VELMAUDIO_SetAudioSignal(doc, copy);
    VELMUNDO_ReplaceSignal(script, earlier);
    if (!VELMUNDO_PushUndoScript(doc, script)) {
        // If the push fails, the earlier signal returns to the document and the copy is destroyed.
        AUDIOSIGNAL_Destroy(VELMAUDIO_SetAudioSignal(doc, earlier));
        return 0;
    }
    VELMSTATE_NotifyChanges(doc, 0);
    return 1;
}

int VELMAUDIO_Undo(VELMAUDIO doc)
{
    if (velm::background::refuse_busy(doc)) return 0;
    VELMUNDOSCRIPT *script = VELMUNDO_PopUndoScript(doc);
    if (!script) return 0;

    bool back_to_clean_allowed = true;
    // Going back past the saved point asks through event 0x20026, unless must_ask_past_saved says
    // not to. A refusal puts the script back; consent zeroes savedStamp, so this undo cannot mark
    // the document clean.
    if (script->state->changeStamp < doc->savedStamp) {
        if (must_ask_past_saved(doc)) {
            if (!BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, 0x20026, nullptr, nullptr)) {
                put_on_top(doc, script);
                return 0;
            }
            doc->savedStamp = 0;
            back_to_clean_allowed = false;
        }
    }
    VELMUNDOSCRIPT *redo = apply(doc, script, true);
    // Without its reverse the later redo steps would no longer fit the signal.
    if (redo) doc->undo->redo.push_back(redo);
    else destroy_all(doc->undo->redo);
    finish_revert(doc, back_to_clean_allowed, 0x20027);
    return 1;
}

int VELMAUDIO_Redo(VELMAUDIO doc)
{
    if (!doc || !doc->undo || doc->undo->redo.empty() || velm::background::refuse_busy(doc)) return 0;
    VELMUNDOSCRIPT *script = doc->undo->redo.back();
    doc->undo->redo.pop_back();
    // The reverse goes on top through put_on_top, not VELMUNDO_PushUndoScript, so the remaining
    // redo steps survive.
    VELMUNDOSCRIPT *undo = apply(doc, script, true);
    // Without it the older undo steps would no longer fit the signal.
    if (undo) put_on_top(doc, undo);
    else destroy_all(doc->undo->scripts);
    // A redo may always mark the document clean if it lands on the saved stamp.
    finish_revert(doc, true, VELMAUDIO_NOTIFY_REDONE);
    return 1;
}

int VELMAUDIO_CanRedo(VELMAUDIO doc)
{
    return VELMUNDO_RedoCount(doc) > 0 ? 1 : 0;
}

const char *VELMAUDIO_GetRedoLabel(VELMAUDIO doc)
{
    // This is the label of the step the next redo would run.
    return VELMAUDIO_CanRedo(doc) ? doc->undo->redo.back()->label : nullptr;
}

const char *VELMAUDIO_NextUndoLabel(VELMAUDIO doc)
{
    if (!doc || !doc->undo || doc->undo->scripts.empty()) return nullptr;
    return doc->undo->scripts.back()->label;
}

namespace velm {

void roll_back_undo(VELMAUDIO doc)
{
    // Reverting with want_reverse false makes no redo step and leaves the redo list as it was,
    // though it sends the same event as an undo.
    VELMUNDOSCRIPT *script = VELMUNDO_PopUndoScript(doc);
    if (!script) return;
    apply(doc, script, false);
    finish_revert(doc, true, 0x20027);
}

} // namespace velm

VELMSTATE *VELMAUDIO_SaveState(VELMAUDIO doc)
{
    // The caller owns the copy, and VELMAUDIO_RestoreState consumes it.
    return doc ? VELMSTATE_CreateCopy(nullptr, doc->state) : nullptr;
}

int VELMAUDIO_RestoreState(VELMAUDIO doc, VELMSTATE *saved)
{
    if (!doc || !saved) return 0;
    // The saved copy is destroyed whatever the assignment returns.
    const int result = VELMSTATE_Assign(saved, &doc->state);
    VELMSTATE_Destroy(saved);
    return result;
}
