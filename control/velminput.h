/** @file
 * The pointer and key input of a document's view, as the shell delivers it,
 * and the object under the pointer.
 *
 * Forward input only after the view's first VELMAUDIO_Draw (the hit test
 * works on the drawn layout).  Each input call returns 0 for a null
 * document, one without a drawn view or without audio, and while another
 * input call is running; otherwise non-zero when handled.  Positions are
 * canvas pixels (device pixels on a high-density screen); flags are the
 * VELMKEY_ bits of core/velmacckeys.h.  Everything runs on the thread
 * that draws the view.
 */
#ifndef VELMINPUT_H
#define VELMINPUT_H

#include <stdint.h>

#include "core/velmacckeys.h"
#include "core/velmstate.h"

VELM_EXTERN_C_BEGIN

/** @{ */
/** Object codes of the hit test.  A code is a kind in the high bits and an
 * index (channel, slider, region entry, track) in VELMOBJECT_INDEX_MASK;
 * test a kind with VELMOBJECT_IS(code, kind), the four navigator codes with
 * ==.  0: nothing under the point. */
#define VELMOBJECT_NONE               0u
#define VELMOBJECT_INDEX_MASK         0xFFFu
#define VELMOBJECT_IS(code, kind)     (((code) & (kind)) == (kind))
#define VELMOBJECT_DISPLAY            0x1000u    /**< the area holding all channels */
#define VELMOBJECT_CHANNEL            0x2000u    /**< | channel: a channel's lane */
#define VELMOBJECT_SELECT_BAND        0x100000u  /**< added to a channel: its channel-select band */
#define VELMOBJECT_HORZ_SCALE         0x4100u    /**< the time scale */
#define VELMOBJECT_VERT_SCALE         0x4200u    /**< | channel: a vertical scale */
#define VELMOBJECT_KIND_BOX           0x4400u    /**< added to a scale: its scale-kind box */
#define VELMOBJECT_CUSTOM_TRACK       0x8000u    /**< | track */
#define VELMOBJECT_REGION_BODY        0x10000u   /**< | entry of the drawn region list */
#define VELMOBJECT_REGION_BEGIN       0x20000u   /**< | entry: the begin border */
#define VELMOBJECT_REGION_END         0x40000u   /**< | entry: the end border */
#define VELMOBJECT_OVERLAY_BUTTON     0x80000u   /**< | button 0..2 over the view */
#define VELMOBJECT_DIVIDER            0x200000u  /**< | strip between waveform and spectrogram */
#define VELMOBJECT_NAVIGATOR          0x400000u  /**< the navigator strip */
#define VELMOBJECT_NAVIGATOR_WINDOW   0x400001u  /**< its visible-window box */
#define VELMOBJECT_NAVIGATOR_LEFT     0x400002u  /**< the box's left border */
#define VELMOBJECT_NAVIGATOR_RIGHT    0x400003u  /**< the box's right border */
#define VELMOBJECT_SMART_ZOOM         0x800000u  /**< added: the smart-zoom button */
#define VELMOBJECT_ZOOM_LIMIT_ZONE    0x1000000u /**< added: near a zoom-limit handle */
#define VELMOBJECT_ZOOM_LIMIT_BEGIN   0x1000100u /**< added: the begin-limit handle */
#define VELMOBJECT_ZOOM_LIMIT_END     0x1000200u /**< added: the end-limit handle */
#define VELMOBJECT_CHANNEL_BUTTON     0x2000000u /**< | channel: its mute button */
#define VELMOBJECT_DRAGGABLE_SELECTION 0x4000000u /**< added: a selection that can be dragged */
#define VELMOBJECT_CURSOR_SLIDER      0x8000400u /**< | 0 edit cursor, | 1 play cursor handle */
#define VELMOBJECT_SELECTION_BEGIN    0x8000900u /**< | slider: a selection's begin handle */
#define VELMOBJECT_SELECTION_END      0x8000A00u /**< | slider: a selection's end handle */
/** @} */

/** @{ */
/** A pointer move, press, release or double click at (x, y) with the
 * buttons held and modifiers in flags: 0x20 primary button (also on the
 * release of that button), 0x10 secondary, 0x40 third (either pans), 0x02
 * add modifier, 0x08 extend modifier, 0x04 region-to-selection modifier,
 * 0x80 zoom-box modifier.  Dragging builds selections, moves cursors,
 * handles and regions; the changes send the document's events (0x20032 -
 * 0x2003B and those of the calls they make) and a repaint request. */
VELM_API int VELMAUDIO_MouseMove(VELMAUDIO doc, int x, int y, uint32_t flags);
VELM_API int VELMAUDIO_MouseDown(VELMAUDIO doc, int x, int y, uint32_t flags);
VELM_API int VELMAUDIO_MouseUp(VELMAUDIO doc, int x, int y, uint32_t flags);
VELM_API int VELMAUDIO_MouseDblClick(VELMAUDIO doc, int x, int y, uint32_t flags);
/** @} */
/** delta in eighths of a degree (120 is one notch), truncated toward zero;
 * a delta that is not a finite number counts as 0. */
VELM_API int VELMAUDIO_MouseWheel(VELMAUDIO doc, int x, int y, double delta, uint32_t flags);
/** The horizontal wheel: scrolls the view; delta as VELMAUDIO_MouseWheel. */
VELM_API int VELMAUDIO_MouseHWheel(VELMAUDIO doc, int x, int y, double delta, uint32_t flags);
/** Zooms around the sample under x by factor (as VELMAUDIO_ZoomByFactor);
 * 0 for a factor that is not a finite number. */
VELM_API int VELMAUDIO_ZoomGesture(VELMAUDIO doc, int x, int y, double factor);
/** @{ */
/** The modifier state after a key went down or up (bits as for the pointer
 * calls); it changes what a drag or the smart-zoom button does.  Keys mean
 * modifier state only: commands on keys (arrows, Home/End, Delete, ...) are
 * the shell's. */
VELM_API int VELMAUDIO_AccKeyDown(VELMAUDIO doc, uint32_t keys);
VELM_API int VELMAUDIO_AccKeyUp(VELMAUDIO doc, uint32_t keys);
/** @} */

/** @{ */
/** @{ */
/** The object of the last drawn layout under canvas point (x, y), without
 * moving the pointer or sending anything; VELMOBJECT_NONE for a null
 * document or one whose view has not been drawn. */
VELM_API uint32_t VELMAUDIO_GetObjectAt(VELMAUDIO doc, int x, int y);
/** The object under the pointer as the last input call or draw found it
 * (VELMEVENT_OBJECT_CHANGED announces changes); VELMOBJECT_NONE as above. */
VELM_API uint32_t VELMAUDIO_GetMouseOverObject(VELMAUDIO doc);
/** @} */
/** @} */

VELM_EXTERN_C_END

#endif /* VELMINPUT_H */
