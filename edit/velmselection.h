/** @file
 * A document's selections and the selection being dragged; the records
 * themselves are in core/velmselectionrecord.h.  Calls run on the shell's
 * thread; a null document answers the failure value. */
#ifndef VELMSELECTION_H
#define VELMSELECTION_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmselectionrecord.h"
#include "core/velmstate.h"

VELM_EXTERN_C_BEGIN

/* ---- A document's committed selections and the selection being dragged ---- */

/** Non-zero when the document has a committed selection. */
VELM_API int      VELMAUDIO_HasSelection(VELMAUDIO doc);
/** The total length of the selections in samples; 0 without. */
VELM_API int64_t  VELMAUDIO_SelectionLength(VELMAUDIO doc);
/** @{ */
/** The first selected sample and the end of the last range; Begin answers
 * -1 and End 0 without selections (both 0 on failure). */
VELM_API int64_t  VELMAUDIO_SelectionBegin(VELMAUDIO doc);
VELM_API int64_t  VELMAUDIO_SelectionEnd(VELMAUDIO doc);
/** @} */
/** The number of separate selection ranges. */
VELM_API int      VELMAUDIO_SelectionChunkCount(VELMAUDIO doc);
/** @{ */
/** Begin, respectively end, sample of range index (0-based); -1 when there is no such range. */
VELM_API int64_t  VELMAUDIO_SelectionChunkBegin(VELMAUDIO doc, int index);
VELM_API int64_t  VELMAUDIO_SelectionChunkEnd(VELMAUDIO doc, int index);
/** @} */
/** @{ */
/** The selection range holding a time (seconds), respectively a sample, ends included; owned by the document, null when none. */
VELM_API const VELMSELECTION *VELMAUDIO_SelectionOverTime(VELMAUDIO doc, double seconds);
VELM_API const VELMSELECTION *VELMAUDIO_SelectionOverSample(VELMAUDIO doc, int64_t sample);
/** @} */
/** The selection border nearest to sample, which a drag with the extend modifier moves. */
VELM_API int64_t  VELMAUDIO_GetSelectionResizeBorder(VELMAUDIO doc, int64_t sample);
/** The lower end of the selection being dragged; 0 for null. */
VELM_API int64_t  VELMAUDIO_GetSelectingAnchor(VELMAUDIO doc);

/** Removes every selection.  Sends 0x2000F (a veto) and 0x20010, and a repaint request; 0 when vetoed. */
VELM_API int VELMAUDIO_ClearSelection(VELMAUDIO doc);
/** Replaces the selections by their complement in the signal.  Sends 0x20011 (a veto) and 0x20012; 0 when vetoed. */
VELM_API int VELMAUDIO_InvertSelection(VELMAUDIO doc);
/** Adds the range a..b (either order, merged with overlapping ranges); the
 * edit cursor goes to b.  Sends 0x2000B (a veto) and 0x2000C, and a repaint
 * request; 0 when vetoed. */
VELM_API int VELMAUDIO_AddSelection(VELMAUDIO doc, int64_t a, int64_t b);
/** Removes the range a..b (either order) from the selections.  Sends 0x2000D (a veto) and 0x2000E; 0 when vetoed. */
VELM_API int VELMAUDIO_DelSelection(VELMAUDIO doc, int64_t a, int64_t b);
/** Clears the selections and selects a..b; 0 when a veto stopped it. */
VELM_API int VELMAUDIO_SelectAudio(VELMAUDIO doc, int64_t a, int64_t b);
/** Selects the whole signal. */
VELM_API int VELMAUDIO_SelectAll(VELMAUDIO doc);
/** Selects the visible window. */
VELM_API int VELMAUDIO_SelectVisible(VELMAUDIO doc);
/** @{ */
/** Selects from the edit cursor to the end, respectively the start. */
VELM_API int VELMAUDIO_SelectToEnd(VELMAUDIO doc);
VELM_API int VELMAUDIO_SelectToStart(VELMAUDIO doc);
/** @} */
/** How the selection being dragged is applied at commit: 1 replaces, 2 adds, 3 subtracts (the pointer modifiers choose it). */
VELM_API int VELMAUDIO_SetSelectingKind(VELMAUDIO doc, int kind);
/** Sets the range of the selection being dragged (drawn, not yet committed); sends 0x20013. */
VELM_API int VELMAUDIO_UpdateSelecting(VELMAUDIO doc, int64_t a, int64_t b);
/** Applies the selection being dragged by its kind (with the events of VELMAUDIO_AddSelection or VELMAUDIO_DelSelection). */
VELM_API int VELMAUDIO_CommitSelecting(VELMAUDIO doc);
/** Abandons the selection being dragged. */
VELM_API int VELMAUDIO_UndoSelecting(VELMAUDIO doc);

VELM_EXTERN_C_END

#endif /* VELMSELECTION_H */
