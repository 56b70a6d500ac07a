/* The digit read-outs are drawn by the renderer too and live below it; this
 * name keeps the installed include path that shells already use. */
#ifndef VELM_WIDGETS_DRAWCOMMON_H
#define VELM_WIDGETS_DRAWCOMMON_H

#include "render/pictures/velmdrawcommon.h"

#endif /* VELM_WIDGETS_DRAWCOMMON_H */
