/** @file
 * What a document answers about its file and signal: properties, metadata,
 * the external-change check, memory, statistics, sums and extremes.  A null
 * document, or one without a signal where one is needed, answers the
 * failure value.  Queries may run on any thread that holds the document;
 * setters run on the shell's thread. */
#ifndef VELMQUERIES_H
#define VELMQUERIES_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmaudio.h"
#include "outside/signal/audiometadata.h"

VELM_EXTERN_C_BEGIN

/** @{ */
/** External-change codes (VELMAUDIO_GetExternalChangeStatus). */
#define VELM_FILE_UNCHANGED          1
#define VELM_FILE_CHANGED            2
#define VELM_FILE_CHANGED_MODIFIED   3 /**< changed on disk while the document has unsaved changes */
#define VELM_FILE_MISSING            4
#define VELM_FILE_MISSING_MODIFIED   5
/** @} */

/** Non-zero for a link document not yet bound to a file. */
VELM_API int         VELMAUDIO_IsUnresolvedLink(VELMAUDIO doc);
/** Non-zero when the document has a file and format to save to. */
VELM_API int         VELMAUDIO_HasFileName(VELMAUDIO doc);
/** Marks the document as saved (no unsaved changes); sends 0x20023. */
VELM_API int         VELMAUDIO_ClearChangedState(VELMAUDIO doc);
/** "container / coding" for people (e.g. "WAVE / PCM 16"), owned by the document; null without a signal. */
VELM_API const char *VELMAUDIO_GetFileFormatLabel(VELMAUDIO doc);
/** The bound file's size in bytes; -1 without a signal, 0 without a file. */
VELM_API int64_t     VELMAUDIO_GetFileSize(VELMAUDIO doc);
/** The file catalogue's id of the document's file; -1 when it has none. */
VELM_API int64_t     VELMAUDIO_GetFileId(VELMAUDIO doc);
/** The bound file's modification time at the last load, save or link (nanoseconds since the epoch); 0 for null. */
VELM_API uint64_t    VELMAUDIO_GetFileTime(VELMAUDIO doc);
/** A stamp of the document's last change; 0 for null. */
VELM_API uint64_t    VELMAUDIO_GetChangeTime(VELMAUDIO doc);
/** Takes the file's current modification time as the known one (after the user chose to ignore an outside change); 0 without a file. */
VELM_API int         VELMAUDIO_ResetAudioFileStamp(VELMAUDIO doc);
/** Whether the bound file changed or vanished on disk since the last load or save: a VELM_FILE_ code; 0 for null. */
VELM_API int         VELMAUDIO_GetExternalChangeStatus(VELMAUDIO doc);
/** @{ */
/** Length in frames, rate, channel count, active channel count and mask of active channels; 0 without a signal. */
VELM_API int64_t     VELMAUDIO_NumSamples(VELMAUDIO doc);
VELM_API int         VELMAUDIO_SampleRate(VELMAUDIO doc);
VELM_API int         VELMAUDIO_NumChannels(VELMAUDIO doc);
VELM_API int         VELMAUDIO_NumActiveChannels(VELMAUDIO doc);
VELM_API uint32_t    VELMAUDIO_ActiveChannelsMask(VELMAUDIO doc);
/** @} */
/** kind 0 rate, 1 channels, 2 active channels, 3 bits per sample, 4 the signal
 * handle (written through a pointer-sized out value). */
VELM_API int         VELMAUDIO_GetAudioProperty(VELMAUDIO doc, int kind, void *out);
/** Copies the signal's format into out and returns out; a default format (AUDIO_InitFormat) without a document or signal.  out must not be null. */
VELM_API _audio_format *VELMAUDIO_GetSignalFormat(_audio_format *out, VELMAUDIO doc);
/** The signal's format text into buffer (cut to size); 1, 0 without a signal. */
VELM_API int         VELMAUDIO_GetFormatString(VELMAUDIO doc, char *buffer, int size);
/** The format filter mask of the signal's format; 0 without a signal. */
VELM_API uint32_t    VELMAUDIO_FormatFilterMask(VELMAUDIO doc);
/** Non-zero when the signal is read-only. */
VELM_API int         VELMAUDIO_ReadOnly(VELMAUDIO doc);
/** Non-zero when the signal's hash is known without reading the samples. */
VELM_API int         VELMAUDIO_HasValidHash(VELMAUDIO doc);
/** The signal's hash into out (computed when needed), returning out; null without a signal. */
VELM_API AUDIOSIGNAL_HASH *VELMAUDIO_GetSignalHash(VELMAUDIO doc, AUDIOSIGNAL_HASH *out);
/** Bytes held by the document: signal, renderer, undo history and its own records; 0 for null. */
VELM_API int64_t     VELMAUDIO_SizeInMemory(VELMAUDIO doc);
/** Releases what can be rebuilt (the renderer's display data, undo memory, sample blocks to the cache file); 0 for null. */
VELM_API int         VELMAUDIO_FreeMemory(VELMAUDIO doc);
/** Peak, RMS, DC and clipping statistics of the selections (or the whole signal) into out, RMS over windows of window seconds; flag 1 limits them to the active channels.  Blocks while it reads.  0 without a signal. */
VELM_API int         VELMAUDIO_GetSignalStats(VELMAUDIO doc, AUDIOSIGNAL_STATISTICS *out, double window, uint8_t flag);
/** @{ */
/** Sum, respectively sum of squares, of a channel's samples over the selections (or the whole signal); 0 without a signal. */
VELM_API double      VELMAUDIO_GetChannelSamplesSum(VELMAUDIO doc, int channel);
VELM_API double      VELMAUDIO_GetChannelSamplesSum2(VELMAUDIO doc, int channel);
/** @} */
/** @{ */
/** The smallest and largest sample of a channel over the selections (or the whole signal); 0 without a signal or for a bad channel. */
VELM_API int         VELMAUDIO_GetChannelMinMax(VELMAUDIO doc, int channel, float *min, float *max);
/** Loudness (ITU-R BS.1770 / EBU R128) of the active channels over the
 * selections, measured together as one programme, or over the whole signal
 * when nothing is selected: integrated LUFS, loudness range LU, short-term
 * maximum LUFS and true peak dBTP (see AUDIOSIGNAL_LOUDNESS).  Any thread
 * that may read the document.  Returns 1, or 0 for a null document or out,
 * no signal, no active channel or a read failure (out unchanged). */
VELM_API int         VELMAUDIO_GetLoudness(VELMAUDIO doc, AUDIOSIGNAL_LOUDNESS *out);
/** @} */

/** @{ */
/** Sets a named metadata field of the signal (null clears it); 0 without a signal. */
VELM_API int VELMAUDIO_SetTitle(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetArtist(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetAlbumArtist(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetAlbumName(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetComposer(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetTrackNum(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetTotalAlbumTracks(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetDiscNum(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetTotalAlbumDiscs(VELMAUDIO doc, const char *text);
VELM_API int VELMAUDIO_SetGenre(VELMAUDIO doc, const char *text);
/** @} */
/** @{ */
/** A named metadata field, owned by the signal's metadata; null when unset or without a signal. */
VELM_API const char *VELMAUDIO_GetTitle(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetArtist(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetAlbumArtist(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetAlbumName(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetComposer(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetTrackNum(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetTotalAlbumTracks(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetDiscNum(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetTotalAlbumDiscs(VELMAUDIO doc);
VELM_API const char *VELMAUDIO_GetGenre(VELMAUDIO doc);
/** @} */
/** A free text metadata entry (AUDIOMETADATA_SetMetaData); 0 without a signal. */
VELM_API int VELMAUDIO_SetMetaData(VELMAUDIO doc, const char *key, const char *value);
/** A binary metadata entry (AUDIOMETADATA_SetBinaryMetaData); 0 without a signal. */
VELM_API int VELMAUDIO_SetBinaryMetaData(VELMAUDIO doc, const char *key, const void *data, int size);
/** A free text metadata entry, or null. */
VELM_API const char *VELMAUDIO_GetMetaData(VELMAUDIO doc, const char *key);
/** A binary metadata entry and its size, or null. */
VELM_API const void *VELMAUDIO_GetBinaryMetaData(VELMAUDIO doc, const char *key, int *size);

VELM_EXTERN_C_END

#endif /* VELMQUERIES_H */
