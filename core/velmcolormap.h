/**
 * @file
 * Colour maps: 256-entry tables from a level to a colour, read-only data
 * that the view state names and the renderer draws spectrograms with.
 */
#ifndef VELMCOLORMAP_H
#define VELMCOLORMAP_H

#include "core/velm_api.h"

VELM_EXTERN_C_BEGIN

/** A colour map: 256 entries of red, green, blue and a spare byte. */
typedef struct VELMCOLORMAPENTRY {
    /** @{ */
    /** the colour; spare is zero */
    unsigned char red, green, blue, spare;
    /** @} */
} VELMCOLORMAPENTRY;

/** A spectrogram colour map, from low to high power. */
typedef struct VELMCOLORMAP {
    VELMCOLORMAPENTRY entry[256]; /**< the colours */
} VELMCOLORMAP;

/** The maps the library offers. */
VELM_API extern const VELMCOLORMAP VELMCOLORMAP_CE2K;               /**< black-blue-red-yellow-white heat */
VELM_API extern const VELMCOLORMAP VELMCOLORMAP_GRAYSCALE;          /**< floor(255 (i/255)^1.8) */
VELM_API extern const VELMCOLORMAP VELMCOLORMAP_INVGRAYSCALE;       /**< GRAYSCALE reversed */
VELM_API extern const VELMCOLORMAP VELMCOLORMAP_LINEARGRAYSCALE;    /**< i */
VELM_API extern const VELMCOLORMAP VELMCOLORMAP_INVLINEARGRAYSCALE; /**< 255 - i, spare byte 255 */
VELM_API extern const VELMCOLORMAP VELMCOLORMAP_MAGMA;              /**< perceptual: black-purple-orange-pale yellow */
VELM_API extern const VELMCOLORMAP VELMCOLORMAP_VIRIDIS;            /**< perceptual: dark blue-teal-green-yellow */

VELM_EXTERN_C_END

#endif /* VELMCOLORMAP_H */
