/** @file
 * Editing commands on a document's selections: copy, cut, clear, paste, mix
 * paste, append, trim, reverse, silence, effects, DC removal, format and
 * sample-rate changes and channel swaps.  Every change records an undo script
 * first and is rolled back when the signal refuses it.  Labels may be null:
 * each command has its own.  Commands answer 1, or 0 for a null document,
 * one without a signal or not editable, or a refused change; while background
 * work runs they answer 0 with the last error VELM_ERROR_BUSY.  Each change ends
 * in a repaint request (0x20024) and an undo-stack event (0x20025).  They run on
 * the shell's thread and block until done. */
#ifndef VELMEDIT_H
#define VELMEDIT_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmaudio.h"

VELM_EXTERN_C_BEGIN

/** The copy family returns a new signal owned by the caller, or null. */
/** @{ */
/**  */
VELM_API AUDIOSIGNAL *VELMAUDIO_Copy(VELMAUDIO doc);
VELM_API AUDIOSIGNAL *VELMAUDIO_CopySelectionsEx(VELMAUDIO doc, const VELMSELECTION *list, int option);
VELM_API AUDIOSIGNAL *VELMAUDIO_CopyAll(VELMAUDIO doc);
VELM_API AUDIOSIGNAL *VELMAUDIO_CopyChannel(VELMAUDIO doc, int channel);
VELM_API AUDIOSIGNAL *VELMAUDIO_CombineToStereo(VELMAUDIO doc, VELMAUDIO other);
/** @} */
/** Writes the selected audio to a file in format; the document does not change.  0 without a selection or when writing fails. */
VELM_API int VELMAUDIO_SaveSelectionAs(VELMAUDIO doc, const char *file_name, const char *format);

/** Relabels the samples with a new rate (no resampling: the pitch changes). */
VELM_API int VELMAUDIO_SetSampleRate(VELMAUDIO doc, int32_t rate, const char *label);
/** Swaps the two channels of a stereo document. */
VELM_API int VELMAUDIO_SwapChannels(VELMAUDIO doc, const char *label);
/** Reverses the selections in time. */
VELM_API int VELMAUDIO_Reverse(VELMAUDIO doc, const char *label);
/** Replaces the selections by silence of the same length. */
VELM_API int VELMAUDIO_Silence(VELMAUDIO doc, const char *label);
/** Runs an effect script (the signal library's effect paths) over each
 * selection of the active channels, or over the whole signal when nothing
 * is selected: one undo step.  A script that changes the length of what it
 * runs over ("tempo[factor=2]") moves the later selections along and leaves
 * each selection over its new length.  Returns 1, or 0 with the document
 * unchanged for a null document or script, a bad script or a read failure. */
VELM_API int VELMAUDIO_TransformSelection(VELMAUDIO doc, const char *effect, const char *label);
/** Removes the DC offset of each active channel over the selections (or everything). */
VELM_API int VELMAUDIO_RemoveDC(VELMAUDIO doc, const char *label);
/** Writes into effect (size bytes) the script VELMAUDIO_RemoveDC runs: the
 * offsets that take each active channel's mean over the selections (or
 * everything) to zero, measured now, so that VELMAUDIO_StartTransform can
 * run it in the background.  Returns 1, or 0 with nothing changed for a
 * null document, effect or size, a document without samples or that may
 * not be edited, and a script that does not fit (1100 bytes always do). */
VELM_API int VELMAUDIO_RemoveDCEffect(VELMAUDIO doc, char *effect, int size);
/** Keeps only the selections. */
VELM_API int VELMAUDIO_Trim(VELMAUDIO doc, const char *label);
/** Removes the selections; the cursor goes to where they began. */
VELM_API int VELMAUDIO_Clear(VELMAUDIO doc, const char *label);
/** The cut audio, owned by the caller; null on failure. */
/** @{ */
/**  */
VELM_API AUDIOSIGNAL *VELMAUDIO_CutSelectionsEx(VELMAUDIO doc, const VELMSELECTION *list, int option, const char *label);
VELM_API AUDIOSIGNAL *VELMAUDIO_Cut(VELMAUDIO doc, const char *label);
/** @} */
/** Inserts source at the cursor, or replaces the first selection by it (0x2000A when there are several).  The source stays the caller's. */
VELM_API int VELMAUDIO_Paste(VELMAUDIO doc, AUDIOSIGNAL *source, const char *label);
/** Inserts frames of silence at the cursor or over the selection. */
VELM_API int VELMAUDIO_PasteSilence(VELMAUDIO doc, int64_t frames, const char *label);
/** VELMAUDIO_Paste of a file's audio (format text as for VELMAUDIO_Open). */
VELM_API int VELMAUDIO_PasteFromFile(VELMAUDIO doc, const char *file_name, const char *format, const char *label);
/** mode 0 mixes in at the cursor or selection begin, 1 mixes over the
 * selection or the source's length, 2 replaces the selection by the mix;
 * parameter is the gain of the source. */
VELM_API int VELMAUDIO_MixPaste(VELMAUDIO doc, AUDIOSIGNAL *source, int mode, double parameter, const char *label);
/** @{ */
/** Appends audio at the end: a signal (stays the caller's), a file's audio, or frames of silence. */
VELM_API int VELMAUDIO_Append(VELMAUDIO doc, AUDIOSIGNAL *source, const char *label);
VELM_API int VELMAUDIO_AppendFromFile(VELMAUDIO doc, const char *file_name, const char *format, const char *label);
VELM_API int VELMAUDIO_AppendSilence(VELMAUDIO doc, int64_t frames, const char *label);
/** @} */
/** Replaces the signal by a new one made through an effect script. */
VELM_API int VELMAUDIO_Transform(VELMAUDIO doc, const char *effect, const char *label);
/** format: the new rate and channel count; quantizer: null, "" or "NOCHANGES"
 * keeps the sample coding; gains: rows x columns mixer matrix or null. */
VELM_API int VELMAUDIO_ChangeAudioFormat(VELMAUDIO doc, const _audio_format *format, const char *quantizer,
                                         const double *gains, int rows, int columns, const char *label);

VELM_EXTERN_C_END

#endif /* VELMEDIT_H */
