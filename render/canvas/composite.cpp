// Composite operations built on the table: tiling and single characters.
#include "render/canvas/canvas_internal.h"

#include <algorithm>

int VELMCANVAS_TileImage(VELMCANVAS canvas, VELMCANVASIMAGE image, const _VELMRECT *rect)
{
    if (!velm::canvas::Usable(canvas) || !image || !rect) return 0;
    const int image_width = VELMCANVAS_ImageWidth(canvas, image);
    const int image_height = VELMCANVAS_ImageHeight(canvas, image);
    int max_width = 0, max_height = 0;
    if (image_width < 1 || image_height < 1 || !VELMCANVAS_GetMaxDimension(canvas, &max_width, &max_height) ||
        !VELMCANVAS_SetDrawArea(canvas, rect)) {
        return 0;
    }
    // Tiles that start past the surface cannot show, so a huge rectangle
    // costs no more than the surface.
    const int columns_end = std::min(rect->width, max_width - rect->left);
    const int rows_end = std::min(rect->height, max_height - rect->top);
    bool tiling = true;
    for (int dx = 0; tiling && dx < columns_end; dx += image_width) {
        for (int dy = 0; tiling && dy < rows_end; dy += image_height) {
            tiling = VELMCANVAS_PasteImage(canvas, image, rect->left + dx, rect->top + dy);
        }
    }
    // The clip is always lifted, so a failed paste does not leave it on.
    const int cleared = VELMCANVAS_ClearDrawArea(canvas);
    return tiling && cleared;
}

int VELMCANVAS_DrawChar(VELMCANVAS canvas, int x, int y, char character, int min_width)
{
    if (!velm::canvas::Usable(canvas)) return 0;
    const char text[2] = {character, '\0'};
    const int width = VELMCANVAS_TextWidth(canvas, text);
    const int cell = std::max(width, min_width);
    VELMCANVAS_TextOut(canvas, x + (cell - width) / 2, y, text);
    return x + cell;
}
