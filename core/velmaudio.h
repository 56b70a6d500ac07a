/**
 * @file
 * The audio document: one open sound with its view state, signal, events and
 * settings, reached through a VELMAUDIO handle.  Every call accepts a null
 * handle and answers its failure value (0, false, null, or -1 for 64-bit ids).
 * Unless a call says otherwise it runs on the shell's (GUI) thread.
 *
 * @par Events
 * Events are sent synchronously through the document's dispatcher (doc) or
 * the global one (global), with two data words.  A handler answers 1 to
 * agree; for a before event marked veto an answer of 0 cancels the action.
 * Pointers in data words point to the sender's copies and are valid during
 * the call only.
 *
 * | Code | Where | When | Data 1 / data 2 | Answer |
 * |---|---|---|---|---|
 * | 0x20001 | global | an unresolved link was bound to a file | document / catalogue file id (i64*, writable) | ignored |
 * | 0x20003, 0x20004 | global | the file was loaded / loading failed | document / 0 | ignored |
 * | 0x20005 | global | after a load or reload | document / catalogue file id (i64*, writable) | ignored |
 * | 0x20006 | global | after a save | document / catalogue file id (i64*, writable) | ignored |
 * | 0x20007, 0x20008 | global | after a load / save, unless hidden from the recent list | document / 0 | ignored |
 * | 0x20009 | doc | the last reference of a modified document is closing | document / 0 | anything but 1 refuses the close |
 * | 0x2000A | doc | paste with more than one selection | 0 / 0 | ignored |
 * | 0x2000B, 0x2000C | doc | before (veto) / after adding a selection | begin, end (f64*) | before: veto |
 * | 0x2000D, 0x2000E | doc | before (veto) / after removing a range | begin, end (f64*) | before: veto |
 * | 0x2000F, 0x20010 | doc | before (veto) / after clearing the selections | 0 / 0 | before: veto |
 * | 0x20011, 0x20012 | doc | before (veto) / after inverting the selection | 0 / 0 | before: veto |
 * | 0x20013 | doc | the selection being dragged changed | lower, upper sample (i64*) | ignored |
 * | 0x20014, 0x20015 | doc | before (veto) / after a change of the visible window | first, last sample (i64*) | before: veto |
 * | 0x20016, 0x20017 | doc | before (veto) / after a change of the zoom limits | lower, upper (i64*) | before: veto |
 * | 0x20018, 0x20019 | doc | before (veto) / after a vertical zoom | maximum, minimum (f32*) | before: veto |
 * | 0x2001A, 0x2001B | doc | before (veto) / after a spectral zoom | minimum, maximum (f32*) | before: veto |
 * | 0x2001C | doc | the edit cursor moved | sample (i64*) / 0 | ignored |
 * | 0x2001D | doc | the play cursor moved | sample (i64*) / 0 | ignored |
 * | 0x2001E, 0x2001F | doc | before (veto) / after drawing | 0 / 0 | before: veto: a 0 stops all drawing |
 * | 0x20020 | doc | before a region becomes current | region / previous | veto |
 * | 0x20021, 0x20022 | doc | before the focus moves to a region (veto) / the focus was removed | region / previous | 0x20021: veto |
 * | 0x20023 | doc | the modified state was evaluated | i32* (1 modified) / 0 | ignored |
 * | 0x20024 | doc | **the view must be repainted** | 0 / 0 | ignored |
 * | 0x20025 | doc | the undo stack changed | 0 / 0 | ignored |
 * | 0x20026 | doc | an undo is about to pass the saved point | 0 / 0 | veto |
 * | 0x20027 | doc | an undo was performed | | ignored |
 * | 0x20028 - 0x2002B | doc | display kind, horizontal, vertical, spectral scale kind changed | kind (i32*) / 0 | ignored |
 * | 0x2002C | doc | after a save | file name / format text | ignored |
 * | 0x2002D | doc | before a format change the file cannot hold | new, current format* | veto |
 * | 0x2002E | doc | the requested format needs no conversion | format* / 0 | ignored |
 * | 0x2002F, 0x20030 | doc | the quick-zoom box started / was cleared | x, y (int*) | ignored |
 * | 0x20031 | doc | the drawn area changed size | width, height (i32*) | ignored |
 * | 0x20032 - 0x2003B | doc | pointer: object under it changed, press, release, key down, key up, hover, hover on the focused region, click and double click on a region, drag-out of a selection | | |
 * | 0x2003C, 0x2003D | global | a device was added / the device list changed | device info* / 0 | ignored |
 * | 0x2003E | doc | before playback starts | player / 0 | veto |
 * | 0x2003F | doc | before playback or recording stops | player or recorder / 0 | veto |
 * | 0x20040, 0x20041 | doc | before pausing / resuming | player / 0 | veto |
 * | 0x20042 | doc | the player is being destroyed | player / 0 | ignored |
 * | 0x20043 | doc | playback position (every 33 ms) | position (i64*) / player | 0 ends VELMPLAY_Wait |
 * | 0x20044 | doc | before recording starts | recorder / 0 | veto |
 * | 0x20046 | doc | the recorder is being destroyed | recorder / 0 | ignored |
 * | 0x20047 | doc | the recording position moved | position (i64*) / recorder or 0 | returned to the timer |
 * | 0x20070 | doc | the playback or recording device was lost; the stream ended | device name (char*) / player or recorder | ignored |
 * | 0x20048 - 0x2004D | global | time display: blink, edit mode entered, ended, before entering (veto), double click | 0 / 0 | 0x2004B: veto |
 * | 0x20050 | doc | before a custom track's own canvas is drawn | 0 / 0 | veto |
 * | 0x20060, 0x20061 | doc | background work advanced / ended (core/velmbackground.h) | per mille / result (i32*) | ignored |
 */
#ifndef VELMAUDIO_H
#define VELMAUDIO_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmevents.h"
#include "core/velmstate.h"
#include "outside/base/blbase.h"
#include "outside/signal/audioformat.h"
#include "outside/signal/audiosignal.h"

VELM_EXTERN_C_BEGIN


/** @{ */
/** Document option flags. */
#define OPTION_EDITABLE               0x1u
#define OPTION_HIDE_FROM_RECENT       0x2u
#define OPTION_EXTERNAL_REGION_EDITOR 0x4u
/** @} */

/** @{ */
/** Sizes of the document's fixed texts, terminating NUL included. */
#define VELM_FILENAME_SIZE   1024
#define VELM_FORMAT_SIZE     4096
#define VELM_TRACKNAME_SIZE  256
/** @} */

/** @{ */
/** Document-layer error codes (VELMAUDIO_GetLastError). */
#define VELM_ERROR_NONE               0
#define VELM_ERROR_FILE_NOT_FOUND     1
#define VELM_ERROR_UNSUPPORTED_FORMAT 2
#define VELM_ERROR_READ               3
#define VELM_ERROR_CORRUPT_DATA       5
#define VELM_ERROR_OUT_OF_MEMORY      6
#define VELM_ERROR_OTHER              7
#define VELM_ERROR_BUSY               8 /**< refused: background work runs (core/velmbackground.h) */
#define VELM_ERROR_CANNOT_WRITE       9 /**< the target's folder cannot be written */
#define VELM_ERROR_CANCELLED          10 /**< the background work was cancelled */
/** @} */

/* ---- Start-up ---------------------------------------------------------- */

/** Starts the library (base services, signal and DSP libraries, default
 * settings).  Start-ups are counted: only the first does the work, and the
 * library also starts itself when it is loaded.  Returns non-zero.  Call it
 * on the shell's thread before any other call. */
VELM_API int  VELM_Initialize(void);
/** Undoes one VELM_Initialize; the last one shuts the services down.  Does
 * nothing when the library is not started. */
VELM_API void VELM_Finalize(void);

/* ---- Creation, binding, loading ---------------------------------------- */

/** A new empty document of the given sample format, named "untitled",
 * "untitled 2", ...  Null for a null or invalid format. */
VELM_API VELMAUDIO VELMAUDIO_New(const _audio_format *format);
/** A new document holding signal: a duplicate of it when duplicate is
 * non-zero, otherwise the signal itself, which the document then owns.  It
 * counts as modified from its first change.  Null for a null signal or a
 * failed duplicate. */
VELM_API VELMAUDIO VELMAUDIO_NewFromSignal(AUDIOSIGNAL *signal, int duplicate);
/** A document without signal or file, to be bound later with
 * VELMAUDIO_Link.  Null when out of memory. */
VELM_API VELMAUDIO VELMAUDIO_CreateUnresolvedLink(void);
/** Binds an unresolved link to a file name and format text (not loaded yet);
 * sends 0x20001 on the global dispatcher.  0 when the document has a signal
 * or is not an unresolved link. */
VELM_API int       VELMAUDIO_Link(VELMAUDIO doc, const char *file_name, const char *format);
/** VELMAUDIO_CreateUnresolvedLink and VELMAUDIO_Link in one; null when
 * either text is null. */
VELM_API VELMAUDIO VELMAUDIO_CreateLink(const char *file_name, const char *format);
/** Loads the file a document is bound to.  Sends 0x20003 and 0x20005 (and
 * 0x20007 unless hidden from the recent list) on success, 0x20004 on
 * failure, all on the global dispatcher.  0 when the document is loaded, not
 * bound or the file cannot be read (VELMAUDIO_GetLastError tells why). */
VELM_API int       VELMAUDIO_OpenLink(VELMAUDIO doc);
/** Opens a file: format "AUTO" detects the type; a format text such as
 * "RAW[sr=8000,nc=1]" forces one.  Null when the file cannot be opened,
 * with the reason in VELMAUDIO_GetLastError.  Events as VELMAUDIO_OpenLink. */
VELM_API VELMAUDIO VELMAUDIO_Open(const char *file_name, const char *format);
/** VELMAUDIO_OpenEx flags. */
#define VELMAUDIO_OPEN_DECODE_IN_BACKGROUND 0x1
/** VELMAUDIO_Open with flags.  VELMAUDIO_OPEN_DECODE_IN_BACKGROUND: a long
 * compressed file (FLAC, Ogg, Opus, MP3) opens as soon as its length is
 * known, silent where nothing is decoded yet, and is decoded on the signal
 * library's threads as background work (core/velmbackground.h): the
 * document is busy (STATUS_BUSY | STATUS_DECODING; playback may start), each
 * part brought in on the document's thread sends a redraw request and
 * VELMEVENT_DECODED_PART, the end VELMEVENT_BACKGROUND_FINISHED; the audio
 * is then sample-exact
 * with a blocking open.  A read error or a cancel ends it with 0 or -1,
 * the document keeping the audio decoded exactly from the start and counting
 * as modified.  Closing the last reference (or unloading) stops the decode
 * without a question.  Other files, and callers without the flag (the
 * command-line tool, scripts), get the whole audio before this returns. */
VELM_API VELMAUDIO VELMAUDIO_OpenEx(const char *file_name, const char *format, int flags);
/** Whether the file could be opened with the format text; flags are passed
 * to the signal library.  Sets the last error when not. */
VELM_API int       VELMAUDIO_CanOpen(const char *file_name, const char *format, int flags);
/** Adds a reference (each needs its own VELMAUDIO_Close); returns doc. */
VELM_API VELMAUDIO VELMAUDIO_Reference(VELMAUDIO doc);

/** The reason of the last failed open on any thread, one of VELM_ERROR_*
 * (mapped afresh from the signal library's last error). */
VELM_API int VELMAUDIO_GetLastError(void);
/** Clears the last error, the signal library's included. */
VELM_API void VELMAUDIO_ResetLastError(void);

/* ---- Closing and saving ------------------------------------------------- */

/** Releases one reference; the last one closes the document and frees it.
 * When a modified document's last reference goes, 0x20009 is sent first and
 * any answer but 1 refuses the close (returns 0, nothing changes).  Detach
 * widgets (time display) before.  Same as VELMAUDIO_CloseEx(doc, 0). */
VELM_API int VELMAUDIO_Close(VELMAUDIO doc);
/** mode 0: release a reference (VELMAUDIO_Close); mode 1: unload the audio
 * of a file-bound document without unsaved changes, keeping its view, until
 * VELMAUDIO_OpenLink.  0 for other modes or when nothing was done. */
VELM_API int VELMAUDIO_CloseEx(VELMAUDIO doc, int mode);
/** Saves to the document's own file and format (its regions file instead
 * when it has one).  Blocks until written; 0 without a file or when writing
 * fails (the old file stays as it was).  Sends the save events as
 * VELMAUDIO_SaveAs. */
VELM_API int VELMAUDIO_Save(VELMAUDIO doc);
/** Saves to file_name in format (e.g. "WAVE", "FLAC", "AUTO" from the
 * extension) and binds the document to it.  Sends 0x2002C on the document's
 * dispatcher and 0x20006 (and 0x20008) on the global one.  Blocks; 0 when
 * writing fails (any old file stays as it was). */
VELM_API int VELMAUDIO_SaveAs(VELMAUDIO doc, const char *file_name, const char *format);
/** Writes a copy to file_name in format; the document's binding and modified
 * state do not change.  0 when writing fails. */
VELM_API int VELMAUDIO_SaveCopyAs(VELMAUDIO doc, const char *file_name, const char *format);
/** Reloads the bound file, replacing the signal; sends 0x20005.  0 without
 * a file or when it cannot be read. */
VELM_API int VELMAUDIO_RevertToSaved(VELMAUDIO doc);

/* ---- Signal and state --------------------------------------------------- */

/** Installs a new signal (or none) and returns the previous one, now the
 * caller's.  The document owns the new signal. */
VELM_API AUDIOSIGNAL *VELMAUDIO_SetAudioSignal(VELMAUDIO doc, AUDIOSIGNAL *signal);
/** The document's signal, still owned by the document; null while unloaded. */
VELM_API AUDIOSIGNAL *VELMAUDIO_GetAudioSignal(VELMAUDIO doc);
/** The view state record (core/velmstate.h), owned by the document. */
VELM_API VELMSTATE *VELMAUDIO_GetState(VELMAUDIO doc);
/** The STATUS_ bits (core/velmstate.h): visual change pending, modified,
 * has file, unresolved link, not loaded, busy, has regions file. */
VELM_API uint32_t   VELMAUDIO_GetStatus(VELMAUDIO doc);
/** Non-zero while VELMAUDIO_OpenLink is loading the document or background
 * work runs (core/velmbackground.h). */
VELM_API int        VELMAUDIO_HasActionInProgress(VELMAUDIO doc);
/** Non-zero when the audio is loaded (a signal is attached). */
VELM_API int        VELMAUDIO_IsOpen(VELMAUDIO doc);
/** Non-zero when the document has unsaved changes. */
VELM_API int        VELMAUDIO_HasChanges(VELMAUDIO doc);
/** The bound file's path, or the "untitled" name; owned by the document. */
VELM_API const char *VELMAUDIO_GetFileName(VELMAUDIO doc);
/** The format text used to open and save the file, "AUTO" replaced by the
 * detected format's name; owned by the document. */
VELM_API const char *VELMAUDIO_GetFileFormatString(VELMAUDIO doc);

/* ---- Options ------------------------------------------------------------ */

/** @{ */
/** Whether edits are allowed (OPTION_EDITABLE, set at creation, and no
 * background work running); both answer 0 for a document without a signal,
 * the setter 1 otherwise. */
VELM_API int VELMAUDIO_Editable(VELMAUDIO doc);
VELM_API int VELMAUDIO_SetEditable(VELMAUDIO doc, int editable);
/** @} */
/** @{ */
/** Whether opens and saves of the document are announced to the recent-files
 * list (0x20007, 0x20008); the setter returns 1, 0 for a null document. */
VELM_API int VELMAUDIO_ShowInRecent(VELMAUDIO doc);
VELM_API int VELMAUDIO_SetShowInRecent(VELMAUDIO doc, int show);
/** @} */
/** @{ */
/** The shell's own flag for its external region editor being shown; the
 * library only keeps it. */
VELM_API int VELMAUDIO_IsExternalRegionEditorVisible(VELMAUDIO doc);
VELM_API int VELMAUDIO_SetExternalRegionEditorVisible(VELMAUDIO doc, int visible);
/** @} */
/** "EDITABLE|NOEDITABLE" words, case and spaces and underscores ignored. */
VELM_API uint32_t VELMDEFINES_DecodeVelmOptions(uint32_t flags, const char *text);

/* ---- Events ------------------------------------------------------------- */

/** Handlers of the document's own events (core/velmevents.h names them,
 * with their data and which ones a 0 answer refuses); 0 for a null document. */
VELM_API int      VELMAUDIO_AddEventHandler(VELMAUDIO doc, BLNOTIFY_Handler handler, void *user);
/** Removes a handler registered with the same pair; 0 when none was. */
VELM_API int      VELMAUDIO_DelEventHandler(VELMAUDIO doc, BLNOTIFY_Handler handler, void *user);
/** The document's dispatcher; null (the global one) for a null document. */
VELM_API BLNOTIFY VELMAUDIO_Dispatcher(VELMAUDIO doc);
/** The hook user-visible texts (undo labels) pass through; returns text. */
VELM_API const char *VELM_TranslateString(const char *text);

/* ---- Document settings -------------------------------------------------- */

/** @{ */
/** Stores "key=value" (printf-style) in the document's own settings, which
 * override the global ones while the document draws; the secret variant
 * stores it obscured.  Returns the base library's answer (0 on failure). */
VELM_API int         VELMAUDIO_ChangeSetting(VELMAUDIO doc, const char *format, ...) BL_PRINTF(2, 3);
VELM_API int         VELMAUDIO_ChangeSecretSetting(VELMAUDIO doc, const char *format, ...) BL_PRINTF(2, 3);
/** @} */
/** @{ */
/** A setting's value: from the document's settings when the key is there,
 * else from the global ones.  A default may follow in brackets
 * ("libvelm.undo.checkpastsaved=[1]").  Texts stay owned by the library;
 * 0 or empty for a null document. */
VELM_API const char *VELMAUDIO_StringSetting(VELMAUDIO doc, const char *format, ...) BL_PRINTF(2, 3);
VELM_API const char *VELMAUDIO_SecretStringSetting(VELMAUDIO doc, const char *format, ...) BL_PRINTF(2, 3);
VELM_API int         VELMAUDIO_IntSetting(VELMAUDIO doc, const char *format, ...) BL_PRINTF(2, 3);
VELM_API float       VELMAUDIO_FloatSetting(VELMAUDIO doc, const char *format, ...) BL_PRINTF(2, 3);
VELM_API int         VELMAUDIO_BoolSetting(VELMAUDIO doc, const char *format, ...) BL_PRINTF(2, 3);
/** @} */
/** @{ */
/** Puts the document's settings in front of the global lookup chain (or
 * takes them out); drawing does both itself.  1 when done or already so, 0
 * without settings. */
VELM_API int         VELMAUDIO_ActivateSettings(VELMAUDIO doc);
VELM_API int         VELMAUDIO_DeactivateSettings(VELMAUDIO doc);
/** @} */

VELM_EXTERN_C_END

#endif /* VELMAUDIO_H */
