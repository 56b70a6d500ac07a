/**
 * @file
 * The time display: a large read-out of the play position (the cursor when
 * nothing plays) in time, samples or frames, with the signal's rate and
 * channel layout, and an edit mode in which a typed position becomes the
 * cursor.  It draws on any canvas and takes pointer and key events.
 *
 * The display keeps the document handle it is given and does not own it:
 * the shell detaches it (VELMDISPLAY_SetVelmAudio(display, NULL)) before
 * closing the document.  Calls on a null display return 0 / false.
 */
#ifndef VELMDISPLAY_H
#define VELMDISPLAY_H

#include <stdint.h>

#include "core/velmaudio.h"
#include "render/canvas/velmcanvas.h"

VELM_EXTERN_C_BEGIN

/** A time display widget. */
typedef struct _VELMDISPLAY *VELMDISPLAY;

/** @{ */
/** Notifications on the global dispatcher. */
#define VELMDISPLAY_EVENT_BLINK       VELMEVENT_DISPLAY_BLINK
#define VELMDISPLAY_EVENT_EDITSTARTED VELMEVENT_DISPLAY_EDIT_STARTED
#define VELMDISPLAY_EVENT_EDITENDED   VELMEVENT_DISPLAY_EDIT_ENDED
#define VELMDISPLAY_EVENT_BEFOREEDIT  VELMEVENT_DISPLAY_BEFORE_EDIT /**< a handler answering 0 refuses */
#define VELMDISPLAY_EVENT_FORMATCLICK VELMEVENT_DISPLAY_FORMAT_CLICKED
/** @} */

/** @{ */
/** Option bits (VELMDISPLAY_GetOptions). */
#define VELMDISPLAY_OPTION_REMAINING 0x1u
#define VELMDISPLAY_OPTION_BLANK     0x2u
#define VELMDISPLAY_OPTION_NOHOURS   0x8u
#define VELMDISPLAY_OPTION_NOMINUTES 0x10u
/** @} */

/** Pointer flag of the primary button. */
#define VELMDISPLAY_BUTTON_PRIMARY 0x20u

/** A new time display without document (it shows zeros at 8000 Hz mono),
 * switched on; null when out of memory.  It fills the canvas it draws on:
 * the digits take a box 38 pixels tall at the top left (11 digit widths of
 * the display font, 6 pixels in), the rate and channel layout the width
 * right of it. */
VELM_API VELMDISPLAY VELMDISPLAY_Create(void);
/** Ends edit mode (and its blink timer) and frees the display; 0 for null. */
VELM_API int VELMDISPLAY_Destroy(VELMDISPLAY display);

/** Shows doc's play position (the cursor when nothing plays), or nothing for
 * null.  Detach it (null) before closing the document.  Changing the
 * document leaves edit mode.  1, 0 for a null display. */
VELM_API int VELMDISPLAY_SetVelmAudio(VELMDISPLAY display, VELMAUDIO doc);
/** Reads the position, status and format from the document; call it on the
 * shell's timer (every 30-50 ms) and repaint when RedrawNeeded says so. */
VELM_API int VELMDISPLAY_Update(VELMDISPLAY display);
/** Non-zero when what the last update read differs from what was drawn
 * (always before the first draw). */
VELM_API int VELMDISPLAY_RedrawNeeded(VELMDISPLAY display);
/** Draws the whole widget on the canvas's size (size the canvas first:
 * a new canvas is 0 x 0 until VELMCANVAS_ResizeCanvas); out (may be null) receives
 * the widget rectangle. */
VELM_API int VELMDISPLAY_Draw(VELMCANVAS canvas, VELMDISPLAY display, _VELMRECT *out);
/** The size at which everything shows with the display's fonts, measured
 * on the canvas, which must be between VELMCANVAS_BeginDraw and _EndDraw
 * (a host's sizeHint).  0 when an argument is null. */
VELM_API int VELMDISPLAY_GetPreferredSize(VELMCANVAS canvas, VELMDISPLAY display, int *width, int *height);
/** @{ */
/** The power mark: on when created.  The next VELMDISPLAY_Update copies it
 * into the shown values, so switching it makes RedrawNeeded true once;
 * nothing else depends on it.  A shell may ignore both calls. */
VELM_API int VELMDISPLAY_Turnon(VELMDISPLAY display);
VELM_API int VELMDISPLAY_Turnoff(VELMDISPLAY display);
/** @} */

/** @{ */
/** Properties 0 and 1 are kept for the shell; others are refused.  Set
 * answers 0 in every case, Get answers 0 for other properties. */
VELM_API int VELMDISPLAY_SetDrawProperty(VELMDISPLAY display, int property, uint32_t value);
VELM_API uint32_t VELMDISPLAY_GetDrawProperty(VELMDISPLAY display, int property);
/** @} */

/** @{ */
/** What the display shows after its last update: the position in samples,
 * the value typed in edit mode, the VELMDISPLAY_OPTION_ bits, the unit (the
 * document's horizontal scale kind: 0 samples, 1 time, 2 frames, 3-5 the
 * same relative to the view) and the typed text (owned by the display).
 * 0 (null text) for a null display. */
VELM_API int64_t  VELMDISPLAY_GetPosition(VELMDISPLAY display);
VELM_API int64_t  VELMDISPLAY_GetEditValue(VELMDISPLAY display);
VELM_API uint32_t VELMDISPLAY_GetOptions(VELMDISPLAY display);
VELM_API int      VELMDISPLAY_GetUnit(VELMDISPLAY display);
VELM_API const char *VELMDISPLAY_GetEditText(VELMDISPLAY display);
/** @} */

/** Non-zero in edit mode (the user types a position). */
VELM_API int VELMDISPLAY_IsEditing(VELMDISPLAY display);
/** Enters edit mode: sends 0x2004B (a 0 answer refuses), starts the 500 ms
 * blink timer (0x20048 on each tick) and sends 0x20049.  0 without a
 * document, when already editing or when refused. */
VELM_API int VELMDISPLAY_EnterEdit(VELMDISPLAY display);
/** Leaves edit mode moving the document's cursor to the typed position (and
 * the view to it); sends 0x2004A.  0 when not editing. */
VELM_API int VELMDISPLAY_ApplyEdit(VELMDISPLAY display);
/** Leaves edit mode without a change; sends 0x2004A.  0 when not editing. */
VELM_API int VELMDISPLAY_CancelEdit(VELMDISPLAY display);
/** True when the character was taken; a refused one changes nothing. */
VELM_API int VELMDISPLAY_KeyPressed(VELMDISPLAY display, int character);

/** Area under the pointer after the last move: 0x1 the format area, 0x2 the
 * label under the milliseconds, 0x4 the labels under hours, minutes and
 * seconds, 0x8 the sign, 0x10 the samples field; 0 elsewhere. */
VELM_API uint32_t VELMDISPLAY_GetPointerArea(VELMDISPLAY display);
/** @{ */
/** Pointer input in canvas pixels; flags as for the audio view (0x20 the
 * primary button).  A click on the sign toggles remaining time, on the
 * labels steps the unit, a double click enters edit mode (on the format
 * area it sends 0x2004D).  0 for a null display. */
VELM_API int VELMDISPLAY_MouseMove(VELMDISPLAY display, int x, int y, uint32_t flags);
VELM_API int VELMDISPLAY_MouseDown(VELMDISPLAY display, int x, int y, uint32_t flags);
VELM_API int VELMDISPLAY_MouseUp(VELMDISPLAY display, int x, int y, uint32_t flags);
VELM_API int VELMDISPLAY_MouseDblClick(VELMDISPLAY display, int x, int y, uint32_t flags);
/** @} */
/** @{ */
/** Wheels do nothing; non-zero when a document is set. */
VELM_API int VELMDISPLAY_MouseWheel(VELMDISPLAY display, int x, int y, uint32_t flags);
VELM_API int VELMDISPLAY_MouseHWheel(VELMDISPLAY display, int x, int y, uint32_t flags);
/** @} */
/** @{ */
/** Do nothing: typed characters go to VELMDISPLAY_KeyPressed. */
VELM_API int VELMDISPLAY_AccKeyDown(VELMDISPLAY display, int key, uint32_t flags);
VELM_API int VELMDISPLAY_AccKeyUp(VELMDISPLAY display, int key, uint32_t flags);
/** @} */

VELM_EXTERN_C_END

#endif /* VELMDISPLAY_H */
