/** @file
 * The shell's key and button bits turned into the library's pointer and key
 * flags (0x20 primary button, 0x40/0x10 other buttons, 0x02 add, 0x08 extend,
 * 0x04 region-to-selection, 0x80 zoom-box modifier). */
#ifndef VELMACCKEYS_H
#define VELMACCKEYS_H

#include <stdint.h>

#include "core/velm_api.h"

VELM_EXTERN_C_BEGIN

/** @{ */
/** The library's flags for a shell key and button word of the older form:
 * 0x01 (left button) -> 0x20, 0x02 (right button) -> 0x80, 0x04 (Shift) ->
 * 0x08, 0x08 (Ctrl) -> 0x02, 0x10 (middle button) -> 0x40, 0x20 -> 0x05,
 * 0x40 -> 0x01; the results ORed, 0 for 0.  VELMAUDIO_TranslateAccKeys and
 * VELMCANVAS_TranslateAccKeys answer the same.  A Qt shell builds the
 * library's bits directly instead.  Any thread. */
VELM_API uint32_t VELMDEFINES_TranslateAccKeys(uint32_t keys);
VELM_API uint32_t VELMAUDIO_TranslateAccKeys(uint32_t keys);
/** @} */

VELM_EXTERN_C_END

#endif /* VELMACCKEYS_H */
