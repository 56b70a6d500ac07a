/**
 * @file
 * Long document work on a worker thread: saving, the format change and
 * effects of a long document without blocking the shell.
 *
 * A document runs at most one piece of background work.  While it runs the
 * document is busy (VELMAUDIO_HasActionInProgress answers 1 and
 * VELMAUDIO_Editable 0): edits, undo and redo, saves, revert, close, unload
 * and the start of playback or recording are refused, with
 * VELMAUDIO_GetLastError() answering VELM_ERROR_BUSY.  Drawing, selecting
 * and zooming go on: the worker reads a snapshot of the signal, whose blocks
 * never change.
 *
 * Progress and the end are told on the document's dispatcher, on the thread
 * that started the work, through the library's timers (core/velmtimer.h: the
 * thread's Qt event loop or VELMNATIVE_PumpTimers()), never from the worker:
 * VELMEVENT_BACKGROUND_PROGRESS at most every 50 ms while the work advances,
 * then VELMEVENT_BACKGROUND_FINISHED once.  A cancelled work sends its
 * VELMEVENT_BACKGROUND_FINISHED inside VELMAUDIO_CancelBackgroundWork.
 *
 * The decode of a file opened with VELMAUDIO_OPEN_DECODE_IN_BACKGROUND
 * (core/velmaudio.h) is background work too, busy the same way (with
 * STATUS_DECODING) except that playback may start, playing what is there,
 * and that a close is not refused but stops the decode.  Its parts are
 * brought in on the document's thread with VELMEVENT_DECODED_PART, its
 * progress and end told as above.
 *
 * Thread rules: every call on the thread that owns the document.
 */
#ifndef VELMBACKGROUND_H
#define VELMBACKGROUND_H

#include "core/velm_api.h"
#include "core/velmaudio.h"

VELM_EXTERN_C_BEGIN

/** Starts saving the document to file_name in format (as VELMAUDIO_SaveAs:
 * "WAVE", "FLAC", "AUTO" from the extension ...); a null file_name saves to
 * the document's own file and format, as VELMAUDIO_Save (its regions file
 * is written when the audio is).  The file is written to a temporary file
 * beside it and renamed over it at the end, so the old file stays intact on
 * failure and on cancel.  A finished save binds the document to the file
 * and clears its modified state, sending the events of VELMAUDIO_SaveAs
 * before VELMEVENT_BACKGROUND_FINISHED.
 * @return 1 when the work started; 0 for a null or unloaded document, a
 * null format with a file_name, a null file_name for a document without a
 * file, a busy or recording document (VELM_ERROR_BUSY) or a folder that
 * cannot be written (VELM_ERROR_CANNOT_WRITE). */
VELM_API int VELMAUDIO_StartSaveAs(VELMAUDIO doc, const char *file_name, const char *format);

/** Starts changing the document's sample rate and channel count to those
 * of format, the background form of VELMAUDIO_ChangeAudioFormat (sample
 * coding kept, no mixer gains).  VELMEVENT_FORMAT_UNCHANGED and
 * VELMEVENT_BEFORE_FORMAT_CHANGE are sent at the start as there; the new
 * signal replaces the old one when the work finishes, as one undo step
 * ("Change Audio Format"), and playback is stopped then.  Nothing changes
 * when the work fails or is cancelled.
 * @return 1 when the work started; 0 for a null document or format, a rate
 * or channel count out of range, a document that may not be edited, a busy or recording one
 * (VELM_ERROR_BUSY), a format change refused by a handler, or when the
 * format needs no change (VELMEVENT_FORMAT_UNCHANGED sent, no work). */
VELM_API int VELMAUDIO_StartChangeFormat(VELMAUDIO doc, const _audio_format *format);

/** Starts running an effect script over the document's selections of the
 * active channels (over the whole signal when nothing is selected), the
 * background form of VELMAUDIO_TransformSelection: the same result, the
 * same selections after a script that changes the length, as one undo step
 * labelled label ("FX Transform" when null).  The result replaces the
 * signal when the work finishes; nothing changes when it fails (a bad
 * script fails there) or is cancelled.  Progress starts afresh for each
 * selection.
 * @return 1 when the work started; 0 for a null document or effect, a
 * document that may not be edited, or a busy or recording one
 * (VELM_ERROR_BUSY). */
VELM_API int VELMAUDIO_StartTransform(VELMAUDIO doc, const char *effect, const char *label);

/** Stops the document's background work and waits for the worker to
 * leave: VELMEVENT_BACKGROUND_FINISHED (-1) is sent before this returns and
 * the document is idle and unchanged (a stopped decode keeps the audio
 * decoded exactly from the start, and the document counts as modified).  Work that had already completed is
 * finished instead (VELMEVENT_BACKGROUND_FINISHED with 1 or 0).
 * @return 1 when work was running and is now cancelled; 0 otherwise. */
VELM_API int VELMAUDIO_CancelBackgroundWork(VELMAUDIO doc);

/** How far the document's background work is.
 * @return -1 when no work runs (or for a null document), else 0 .. 1000
 * (per mille). */
VELM_API int VELMAUDIO_BackgroundProgress(VELMAUDIO doc);

VELM_EXTERN_C_END

#endif /* VELMBACKGROUND_H */
