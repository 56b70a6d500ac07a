/* The rectangle record lives with the document's utilities below the
 * renderer; this name keeps the installed include path. */
#ifndef VELM_CANVAS_RECT_H
#define VELM_CANVAS_RECT_H

#include "core/velmrect.h"

#endif /* VELM_CANVAS_RECT_H */
