/** @file
 * The undo history: a bounded stack of scripts per document.  A script holds
 * a label, the view state before a change and the actions that revert the
 * signal and its regions.  Undoing a step makes a redo step of it: a script
 * that puts back what the undo replaced (block lists and signals are kept by
 * reference, never copied).  Redo steps last until a new step is pushed.
 * All calls run on the thread that drives the document. */
#ifndef VELMUNDO_H
#define VELMUNDO_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmaudio.h"
#include "outside/signal/audioregion.h"

VELM_EXTERN_C_BEGIN

#define VELMUNDO_MAX_SCRIPTS 1024 /**< undo and redo steps kept together at most */
#define VELMUNDO_LABEL_SIZE  256 /**< a step's label, NUL included */

/** Sent on the document's dispatcher after a redo (data words 0, no veto). */
#define VELMAUDIO_NOTIFY_REDONE 0x20054

/** One undo or redo step: a label, the view state and the actions that revert it. */
typedef struct _VELMUNDOSCRIPT VELMUNDOSCRIPT;

/** A new script with a label (null: "Undefined") keeping a copy of the view state; the caller adds actions, then pushes it.  Null when out of memory. */
VELM_API VELMUNDOSCRIPT *VELMUNDO_CreateUndoScript(const char *label, const VELMSTATE *state);
/** Frees a script that was not pushed, with what its actions hold; 0 for null. */
VELM_API int  VELMUNDO_DestroyUndoScript(VELMUNDOSCRIPT *script);
/** The script's label, owned by it; null for null. */
VELM_API const char *VELMUNDO_ScriptLabel(const VELMUNDOSCRIPT *script);

/** @{ */
/** Actions a script reverts on undo: nothing (a step that only restores the view), the signal's samples (kept by sharing blocks), every region, one region, a region with its descendants, the creation of a region.  1, 0 for null arguments. */
VELM_API int VELMUNDO_AddNoAction(VELMUNDOSCRIPT *script);
VELM_API int VELMUNDO_AddRevertAudioBlocks(VELMUNDOSCRIPT *script, AUDIOSIGNAL *signal);
VELM_API int VELMUNDO_AddRevertAllRegionsState(VELMUNDOSCRIPT *script, AUDIOSIGNAL *signal);
VELM_API int VELMUNDO_AddRevertRegionState(VELMUNDOSCRIPT *script, AUDIOREGION *region);
VELM_API int VELMUNDO_AddRevertRegionGroupState(VELMUNDOSCRIPT *script, AUDIOREGION *region);
VELM_API int VELMUNDO_AddRevertCreateRegion(VELMUNDOSCRIPT *script, AUDIOREGION *region);
/** @} */
/** The script takes the earlier signal and gives it back on undo. */
VELM_API int VELMUNDO_ReplaceSignal(VELMUNDOSCRIPT *script, AUDIOSIGNAL *earlier);
/** @{ */
/** Reverting a region's comment or label to previous (copied). */
VELM_API int VELMUNDO_AddChangeRegionComment(VELMUNDOSCRIPT *script, AUDIOREGION *region, const char *previous);
VELM_API int VELMUNDO_AddChangeRegionLabel(VELMUNDOSCRIPT *script, AUDIOREGION *region, const char *previous);
/** @} */
/** Reverting the sample rate to previous_rate. */
VELM_API int VELMUNDO_AddSetSampleRate(VELMUNDOSCRIPT *script, int32_t previous_rate);
/** Swapping the two channels back. */
VELM_API int VELMUNDO_AddSwapChannels(VELMUNDOSCRIPT *script);

/** A script without actions is destroyed and refused (0).  A pushed script
 * ends the redo steps (all are destroyed).  VELMUNDO_MAX_SCRIPTS bounds the
 * undo and redo steps together: the oldest undo step goes first.  Sends
 * 0x20025. */
VELM_API int  VELMUNDO_PushUndoScript(VELMAUDIO doc, VELMUNDOSCRIPT *script);
/** Takes the newest script off the document's stack (the caller owns it); null when empty.  Sends 0x20025. */
VELM_API VELMUNDOSCRIPT *VELMUNDO_PopUndoScript(VELMAUDIO doc);
/** Frees every script of the document's stack; sends 0x20025. */
VELM_API int  VELMUNDO_DestroyStack(VELMAUDIO doc);
/** The number of scripts on the document's stack. */
VELM_API int  VELMUNDO_Count(VELMAUDIO doc);
/** The number of redo steps held; 0 for a null document. */
VELM_API int  VELMUNDO_RedoCount(VELMAUDIO doc);
/** Bytes held by the document's undo and redo steps. */
VELM_API int64_t VELMUNDO_SizeInMemory(VELMAUDIO doc);
/** Moves the sample memory of signals held by the undo and redo steps to
 * the block cache file; 1 when all succeeded, 0 when one failed or there
 * are no steps. */
VELM_API int  VELMUNDO_FreeMemory(VELMAUDIO doc);

/** @{ */
/** Records an undo step of label before a change: of the samples and regions, respectively (CreateSignalUndo) of the whole signal, which is duplicated so that the change may replace it.  Sends 0x20025; 0 without a signal. */
VELM_API int VELMAUDIO_CreateUndo(VELMAUDIO doc, const char *label);
VELM_API int VELMAUDIO_CreateSignalUndo(VELMAUDIO doc, const char *label);
/** @} */
/** Reverts the newest step and keeps its redo step.  0 when there is nothing
 * to undo, or when a handler of 0x20026 declines going back past the saved
 * point.  Sends 0x20025 (stack changed) and 0x20027 (undone), and a repaint
 * request. */
VELM_API int VELMAUDIO_Undo(VELMAUDIO doc);
/** The label of the step VELMAUDIO_Undo would revert (owned by it); null when none. */
VELM_API const char *VELMAUDIO_NextUndoLabel(VELMAUDIO doc);

/** Redoes the newest undone step: samples, regions, selections, cursor, view
 * and channel mask come back exactly as before the undo, and the step is
 * undoable again.  The work is proportional to the blocks and regions the
 * step touched, not to the signal's length.  The document becomes clean
 * when this reaches its saved point.  Returns 1, or 0 for a null document
 * or when nothing can be redone (also after a new step was pushed).  Sends
 * 0x20025 (stack changed) and VELMAUDIO_NOTIFY_REDONE. */
VELM_API int VELMAUDIO_Redo(VELMAUDIO doc);
/** 1 when VELMAUDIO_Redo has a step to redo, else 0 (also for null). */
VELM_API int VELMAUDIO_CanRedo(VELMAUDIO doc);
/** The label of the step VELMAUDIO_Redo would redo, valid until the history
 * changes; null when there is none or for a null document. */
VELM_API const char *VELMAUDIO_GetRedoLabel(VELMAUDIO doc);
/** A copy of the view state, owned by the caller (VELMAUDIO_RestoreState frees it); null for null. */
VELM_API VELMSTATE *VELMAUDIO_SaveState(VELMAUDIO doc);
/** Makes a copy from VELMAUDIO_SaveState the view state again and frees it; a repaint request.  0 for null arguments. */
VELM_API int VELMAUDIO_RestoreState(VELMAUDIO doc, VELMSTATE *saved);

VELM_EXTERN_C_END

#endif /* VELMUNDO_H */
