/** @file
 * The events the library sends, by name.
 *
 * Every event reaches the handlers of one dispatcher synchronously, on the
 * thread of the sender (the shell's GUI thread for everything a document
 * sends, timers included).  A handler has the signature BLNOTIFY_Handler
 * (outside/base/blbase.h) and is registered per document with
 * VELMAUDIO_AddEventHandler, or for the global dispatcher with
 * BLNOTIFY_AddDefaultHandler.  "doc" below means the document's dispatcher,
 * "global" the global one.
 *
 * Answers: a handler answers 1 unless it means to refuse.  For a VETO event
 * an answer of 0 cancels the operation that is about to happen (a handler
 * that always answers 0 stops every draw, every pointer call and every
 * play start); VELMEVENT_CLOSE_MODIFIED refuses on any answer other than 1.
 * Other answers are ignored unless noted.  Pointers in data 1 and data 2
 * point to the sender's local values: read them during the call only;
 * only where noted may a handler write them.
 *
 * A shell repaints on VELMEVENT_REDRAW_REQUEST alone; every visible change
 * is followed by it.
 */
#ifndef VELMEVENTS_H
#define VELMEVENTS_H

#include <stdint.h>

#include "core/velm_api.h"

/* ---- Files (global) ------------------------------------------------------ */
/** A link was bound to a file; data 1: document, data 2: int64_t * catalogue
 * file id (writable). */
#define VELMEVENT_FILE_LINKED          0x20001
/** Asked of the file catalogue, never sent by the library: data 1 document,
 * data 2 const char ** to receive the cached format text. */
#define VELMEVENT_FILE_FORMAT_QUERY    0x20002
/** @{ */
/** The file was loaded / loading failed; data 1: document. */
#define VELMEVENT_FILE_LOADED          0x20003
#define VELMEVENT_FILE_LOAD_FAILED     0x20004
/** @} */
/** @{ */
/** After a load or reload / after a save; data 1: document, data 2:
 * int64_t * catalogue file id (writable). */
#define VELMEVENT_FILE_OPENED          0x20005
#define VELMEVENT_FILE_SAVED           0x20006
/** @} */
/** @{ */
/** The same, unless the document is hidden from the recent list; data 1:
 * document. */
#define VELMEVENT_FILE_RECENT_OPENED   0x20007
#define VELMEVENT_FILE_RECENT_SAVED    0x20008
/** @} */

/* ---- Document (doc) ------------------------------------------------------ */
/** The last reference of a modified document is being closed; data 1:
 * document.  Any answer but 1 refuses the close. */
#define VELMEVENT_CLOSE_MODIFIED       0x20009
/** A paste met more than one selection (mix paste refused, paste uses the
 * first). */
#define VELMEVENT_PASTE_MULTIPLE       0x2000A
/** The document's modified state was evaluated; data 1: int32_t *, 1
 * modified, 0 equal to the saved file. */
#define VELMEVENT_MODIFIED_CHANGED     0x20023
/** The view must be repainted: sent after every change notification. */
#define VELMEVENT_REDRAW_REQUEST       0x20024
/** Saved; data 1: const char * file name, data 2: const char * format. */
#define VELMEVENT_SAVED                0x2002C
/** VETO: a format change the bound file cannot hold; data 1: the new
 * audio format record, data 2: the current one. */
#define VELMEVENT_BEFORE_FORMAT_CHANGE 0x2002D
/** The requested format needs no conversion; data 1: the format record. */
#define VELMEVENT_FORMAT_UNCHANGED     0x2002E

/* ---- Background work (doc; core/velmbackground.h) ---------------------- */
/** How far the work is; data 1: int32_t * per mille (0 .. 1000).  At most
 * every 50 ms, on the document's thread. */
#define VELMEVENT_BACKGROUND_PROGRESS  0x20060
/** The work ended; data 1: int32_t * 1 done, 0 failed (VELMAUDIO_GetLastError
 * says why), -1 cancelled.  Once, on the document's thread. */
#define VELMEVENT_BACKGROUND_FINISHED  0x20061
/** A part of a file opened with VELMAUDIO_OPEN_DECODE_IN_BACKGROUND was
 * brought in; data 1 and 2: int64_t * first and end frame it covers.  On the
 * document's thread, after the redraw request; the decode's end is
 * VELMEVENT_BACKGROUND_FINISHED. */
#define VELMEVENT_DECODED_PART         0x20062

/* ---- Selections (doc); data are double * begin and end times ------------ */
#define VELMEVENT_BEFORE_ADD_SELECTION    0x2000B /**< VETO */
#define VELMEVENT_SELECTION_ADDED         0x2000C /**< a selection was added */
#define VELMEVENT_BEFORE_DEL_SELECTION    0x2000D /**< VETO */
#define VELMEVENT_SELECTION_DELETED       0x2000E /**< a range was removed from the selections */
#define VELMEVENT_BEFORE_CLEAR_SELECTION  0x2000F /**< VETO; no data */
#define VELMEVENT_SELECTION_CLEARED       0x20010 /**< no data */
#define VELMEVENT_BEFORE_INVERT_SELECTION 0x20011 /**< VETO; no data */
#define VELMEVENT_SELECTION_INVERTED      0x20012 /**< no data */
/** The selection being dragged changed; data: int64_t * lower, upper sample. */
#define VELMEVENT_SELECTING               0x20013

/* ---- View (doc) ---------------------------------------------------------- */
/** @{ */
/** Visible window; data: int64_t * new first, last sample. */
#define VELMEVENT_BEFORE_ZOOM             0x20014 /**< VETO */
#define VELMEVENT_ZOOMED                  0x20015
/** @} */
/** @{ */
/** Zoom limits; data: int64_t * new lower, upper limit. */
#define VELMEVENT_BEFORE_ZOOM_LIMITS      0x20016 /**< VETO */
#define VELMEVENT_ZOOM_LIMITS_CHANGED     0x20017
/** @} */
/** @{ */
/** Amplitude range; data: float * new maximum, minimum. */
#define VELMEVENT_BEFORE_ZOOM_VERTICAL    0x20018 /**< VETO */
#define VELMEVENT_ZOOMED_VERTICAL         0x20019
/** @} */
/** @{ */
/** Frequency range; data: float * new minimum, maximum. */
#define VELMEVENT_BEFORE_ZOOM_SPECTRAL    0x2001A /**< VETO */
#define VELMEVENT_ZOOMED_SPECTRAL         0x2001B
/** @} */
/** @{ */
/** The edit cursor / the play cursor moved; data 1: int64_t * sample. */
#define VELMEVENT_CURSOR_MOVED            0x2001C
#define VELMEVENT_PLAY_CURSOR_MOVED       0x2001D
/** @} */
/** @{ */
/** VELMAUDIO_Draw: before rendering (VETO: 0 skips this draw and leaves the
 * change pending) / after rendering; no data. */
#define VELMEVENT_BEFORE_DRAW             0x2001E
#define VELMEVENT_DRAWN                   0x2001F
/** @} */
/** The display kind (waveform / spectrogram) changed; no data. */
#define VELMEVENT_DRAW_KIND_CHANGED       0x20028
/** @{ */
/** A scale kind changed; data 1: int32_t * the new kind. */
#define VELMEVENT_HORZ_SCALE_CHANGED      0x20029
#define VELMEVENT_VERT_SCALE_CHANGED      0x2002A
#define VELMEVENT_SPEC_SCALE_CHANGED      0x2002B
/** @} */
/** @{ */
/** The quick-zoom box was started (data: int * x, y) / cleared (no data). */
#define VELMEVENT_QUICKBOX_STARTED        0x2002F
#define VELMEVENT_QUICKBOX_CLEARED        0x20030
/** @} */
/** The drawn area changed size; data: int32_t * width, height. */
#define VELMEVENT_VIEW_RESIZED            0x20031
/** VETO: before a custom track's own canvas is drawn; 0 skips that track. */
#define VELMEVENT_BEFORE_CUSTOM_TRACK_DRAW 0x20050

/* ---- Regions (doc) ------------------------------------------------------- */
/** VETO: before making a region current; data 1: region, data 2: the
 * previous current region. */
#define VELMEVENT_BEFORE_CURRENT_REGION   0x20020
/** VETO: before the focus moves to a region; data 1: region, data 2: the
 * region that had it. */
#define VELMEVENT_BEFORE_REGION_FOCUS     0x20021
/** The focus was removed; data 1: the region that had it. */
#define VELMEVENT_REGION_FOCUS_REMOVED    0x20022

/* ---- Undo (doc) ---------------------------------------------------------- */
#define VELMEVENT_UNDO_STACK_CHANGED      0x20025 /**< push, pop or destroy */
/** @{ */
/** VETO: an undo is about to go back past the saved point. */
#define VELMEVENT_BEFORE_UNDO_PAST_SAVED  0x20026
#define VELMEVENT_UNDONE                  0x20027
#define VELMEVENT_REDONE                  0x20054 /**< a redo was performed */
/** @} */

/* ---- Pointer and keys (doc); the code is a VELMOBJECT_ code ------------- */
/** The object under the pointer changed while no button is held; data 1:
 * uint32_t * new code (writable: what is left is stored), data 2: uint32_t *
 * old code. */
#define VELMEVENT_OBJECT_CHANGED          0x20032
/** @{ */
/** An accepted press / release; data 1: uint32_t * code. */
#define VELMEVENT_POINTER_PRESSED         0x20033
#define VELMEVENT_POINTER_RELEASED        0x20034
/** @} */
/** @{ */
/** Key bits down (data 2: uint32_t * key state) / up; data 1: uint32_t * code. */
#define VELMEVENT_KEY_DOWN                0x20035
#define VELMEVENT_KEY_UP                  0x20036
/** @} */
/** @{ */
/** The pointer rested on an object / on the focused region; data 1:
 * uint32_t * code, respectively the region; data 2: int32_t[2] x, y. */
#define VELMEVENT_HOVER                   0x20037
#define VELMEVENT_HOVER_REGION            0x20038
/** @} */
/** @{ */
/** Click / double click on a region; data 1: the region. */
#define VELMEVENT_REGION_CLICKED          0x20039
#define VELMEVENT_REGION_DBLCLICKED       0x2003A
/** @} */
/** A selection is dragged out of the view; data 1: const VELMSELECTION **. */
#define VELMEVENT_SELECTION_DRAG_OUT      0x2003B

/* ---- Sound ------------------------------------------------------------- */
/** @{ */
/** Global: once per newly added device (data 1: its VELMSOUNDDEVICEINFO) /
 * the device list changed. */
#define VELMEVENT_DEVICE_ADDED            0x2003C
#define VELMEVENT_DEVICE_LIST_CHANGED     0x2003D
/** @} */
/** Doc, VETO, data 1: the player. */
#define VELMEVENT_BEFORE_PLAY             0x2003E
/** @{ */
/** Doc, VETO: before playback or recording stops; data 1 is the player or
 * the recorder (compare it with VELMAUDIO_Player / the shell's recorder). */
#define VELMEVENT_BEFORE_STOP             0x2003F
#define VELMEVENT_BEFORE_PAUSE            0x20040 /**< VETO; data 1: the player */
#define VELMEVENT_BEFORE_RESUME           0x20041 /**< VETO; data 1: the player */
#define VELMEVENT_PLAYER_DESTROYED        0x20042 /**< data 1: the player */
/** @} */
/** @{ */
/** Playback position, every 33 ms while playing; data 1: int64_t * sample,
 * data 2: the player.  Answering 0 ends VELMPLAY_Wait. */
#define VELMEVENT_PLAY_POSITION           0x20043
#define VELMEVENT_BEFORE_RECORD           0x20044 /**< VETO; data 1: the recorder */
#define VELMEVENT_RECORDER_DESTROYED      0x20046 /**< data 1: the recorder */
/** @} */
/** The recording position moved; data 1: int64_t * sample, data 2: the
 * recorder when sent by its update timer (the answer goes back to it). */
#define VELMEVENT_RECORD_POSITION         0x20047
/** Doc: the device of the document's playback or recording was lost (it
 * failed for good or left the device list) and the stream ended: playback
 * stopped, a recording stopped as a stop ends it, keeping every frame
 * captured before.  data 1: the device's name (const char *), data 2: the
 * player or the recorder.  Right after the event the player is destroyed,
 * as at its end, and the document's own recorder is released. */
#define VELMEVENT_DEVICE_LOST             0x20070

/* ---- Time display (global) ------------------------------------------------ */
#define VELMEVENT_DISPLAY_BLINK           0x20048 /**< the edit caret blinked */
#define VELMEVENT_DISPLAY_EDIT_STARTED    0x20049 /**< the time is being typed in */
#define VELMEVENT_DISPLAY_EDIT_ENDED      0x2004A /**< applied or cancelled */
#define VELMEVENT_DISPLAY_BEFORE_EDIT     0x2004B /**< VETO */
#define VELMEVENT_DISPLAY_FORMAT_CLICKED  0x2004D /**< the display was double-clicked */

/* ---- Graph widget (the graph's own dispatcher) ------------------------- */
/** @{ */
/** data 1: the VELMGRAPH_OVER_ kind; data 2: key state / button flags. */
#define VELMEVENT_GRAPH_POINTER           0x20052
#define VELMEVENT_GRAPH_PRESSED           0x20053
/** @} */

VELM_EXTERN_C_BEGIN

/** 1 when a handler's 0 answer to the event refuses what is about to happen
 * (the VETO events above and VELMEVENT_CLOSE_MODIFIED), else 0. */
VELM_API int VELMEVENT_IsVeto(uint32_t code);

/** The name of an event code as this header spells it ("VELMEVENT_SAVED"),
 * static text; null for a code that is not an event.  Any thread. */
VELM_API const char *VELMEVENT_Name(uint32_t code);

VELM_EXTERN_C_END

#endif /* VELMEVENTS_H */
