/** @file
 * The rectangle record shared by the canvas, the renderer and the utilities. */
#ifndef VELMRECT_H
#define VELMRECT_H

#include <stdint.h>

/** right = left + width - 1 and bottom = top + height - 1 once complete.
 * Operations that take a rectangle read left, top, width and height. */
typedef struct _VELMRECT {
    int32_t left; /**< first column */
    int32_t top; /**< first row */
    int32_t width; /**< columns */
    int32_t height; /**< rows */
    int32_t right; /**< last column */
    int32_t bottom; /**< last row */
} _VELMRECT;

#endif /* VELMRECT_H */
