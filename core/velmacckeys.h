/** @file
 * The button and modifier bits of pointer and key input.
 *
 * VELMAUDIO_Mouse*, VELMAUDIO_AccKeyDown / _AccKeyUp (control/velminput.h)
 * take the library's VELMKEY_ bits: a shell maps its own button and
 * modifier state onto them directly.  A press passes the button that went
 * down, a move the buttons held, a release the button that went up; the
 * modifiers held go with every call.  Keys are modifier state only: the
 * library has no key codes, so arrows, Home, End, Delete and shortcuts are
 * the shell's (it calls the navigation and edit calls itself).
 *
 * The translate calls are for shells whose state arrives in the older
 * VELMSHELLKEY_ layout; the three give the same answer.
 */
#ifndef VELMACCKEYS_H
#define VELMACCKEYS_H

#include <stdint.h>

#include "core/velm_api.h"

/** @{ */
/** The library's bits. */
#define VELMKEY_OTHER           0x01u /**< carried along; no role in the view */
#define VELMKEY_ADD             0x02u /**< add a selection, toggle a region, smart zoom in */
#define VELMKEY_REGION_SELECT   0x04u /**< at a release over a region: select its range */
#define VELMKEY_EXTEND          0x08u /**< resize the nearest selection border; one channel's gain */
#define VELMKEY_SUBTRACT        (VELMKEY_ADD | VELMKEY_EXTEND)
#define VELMKEY_BUTTON_SECONDARY 0x10u /**< pans the display */
#define VELMKEY_BUTTON_PRIMARY  0x20u /**< selects, drags; needed by every drag but panning */
#define VELMKEY_BUTTON_THIRD    0x40u /**< pans the display */
#define VELMKEY_ZOOMBOX         0x80u /**< with VELMKEY_ADD over a channel: zoom box; over a
                                         vertical scale: a scale-range selection */
/** @} */

/** @{ */
/** The older shell layout the translate calls read: each bit becomes the
 * library bits after it. */
#define VELMSHELLKEY_PRIMARY    0x01u /**< -> VELMKEY_BUTTON_PRIMARY */
#define VELMSHELLKEY_ZOOMBOX    0x02u /**< -> VELMKEY_ZOOMBOX (not a button) */
#define VELMSHELLKEY_SHIFT      0x04u /**< -> VELMKEY_EXTEND */
#define VELMSHELLKEY_CONTROL    0x08u /**< -> VELMKEY_ADD */
#define VELMSHELLKEY_THIRD      0x10u /**< -> VELMKEY_BUTTON_THIRD */
#define VELMSHELLKEY_ALT        0x20u /**< -> VELMKEY_REGION_SELECT | VELMKEY_OTHER */
#define VELMSHELLKEY_OTHER      0x40u /**< -> VELMKEY_OTHER */
/** @} */

VELM_EXTERN_C_BEGIN

/** @{ */
/** VELMSHELLKEY_ bits -> VELMKEY_ bits (0 gives 0).  VELMAUDIO_TranslateAccKeys
 * and VELMCANVAS_TranslateAccKeys answer the same. */
VELM_API uint32_t VELMDEFINES_TranslateAccKeys(uint32_t keys);
VELM_API uint32_t VELMAUDIO_TranslateAccKeys(uint32_t keys);
/** @} */

VELM_EXTERN_C_END

#endif /* VELMACCKEYS_H */
