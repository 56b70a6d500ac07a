// The scale steps of a frame.
#include "render/view/drawer_internal.hpp"
#include "render/view/velmscales.h"

// A scroll moves the lanes but not the strip under them, and every label
// may move: the whole strip is drawn again whenever the ticks are.
int velm::view::draw_horz_scale(VELMDRAW drawer)
{
    const int ok = VELMDRAW_HorzScalePrepareDisplayData(drawer);
    return VELMDRAW_DrawHorzScale(drawer, 0, drawer->columns - 1) && ok;
}

int VELMDRAW_DrawScaleGrids(VELMDRAW drawer, int first, int last)
{
    if (!drawer || !drawer->laidOut) return 0;
    const int ok = VELMDRAW_DrawHorzScaleGrid(drawer, first, last);
    return VELMDRAW_DrawVertScaleGrid(drawer, first, last) && ok;
}
