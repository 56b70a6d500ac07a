// The picture frame around regions, pasted from pieces of the picture set.
#include "render/canvas/canvas_internal.h"
#include "render/pictures/velmresources.h"

namespace {

// Pastes a picture of the set, when the set is linked in.
void PastePiece(VELMCANVAS canvas, VELMCANVASIMAGE piece, int x, int y)
{
    if (piece) VELMCANVAS_PasteImage(canvas, piece, x, y);
}

void PastePieceScaled(VELMCANVAS canvas, VELMCANVASIMAGE piece, int x, int y, int width, int height)
{
    if (piece) VELMCANVAS_PasteImageScaled(canvas, piece, x, y, width, height);
}

} // namespace

int VELMCANVAS_BevelRect(VELMCANVAS canvas, int x, int y, int width, int height)
{
    int corner = 32;
    // Returns 0 with nothing pasted when the rectangle cannot be fitted to the canvas.
    if (!velm::canvas::ConstrainRect(canvas, x, y, width, height, corner)) return 0;
    // The bottom pieces start 8 pixels above the bottom edge: for y = 10 and height = 100 this is
    // 102.
    const int bottom = y + height - 8;
    // The sides start at y + 9 and run height - 17 pixels, so they end exactly at bottom (10 + 9 +
    // 83 = 102).
    const int side_height = height - 17;
    // Frames wider than 12 pixels use 12-pixel round pieces centred on the left and right edges;
    // narrower ones use 2-pixel square pieces inside them.
    if (width > 12) {
        const int right = x + width - 6;
        PastePiece(canvas, Img_RegionRoundTopLeftOpen, x - 6, y - 3);
        PastePieceScaled(canvas, Img_RegionRoundLeftOpen, x - 6, y + 9, 12, side_height);
        PastePiece(canvas, Img_RegionRoundBottomLeftOpen, x - 6, bottom);
        PastePiece(canvas, Img_RegionRoundTopRightOpen, right, y - 3);
        PastePieceScaled(canvas, Img_RegionRoundRightOpen, right, y + 9, 12, side_height);
        PastePiece(canvas, Img_RegionRoundBottomRightOpen, right, bottom);
        // The top and bottom strips fill the gap between the corner pieces, from x + 6 to x +
        // width - 6.
        PastePieceScaled(canvas, Img_RegionRectTopOpen, x + 6, y - 3, width - 12, 12);
        PastePieceScaled(canvas, Img_RegionRectBottomOpen, x + 6, bottom, width - 12, 16);
    } else {
        const int right = x + width - 2;
        PastePiece(canvas, Img_RegionRectTopLeft, x, y - 3);
        PastePieceScaled(canvas, Img_RegionRectLeft, x, y + 9, 2, side_height);
        PastePiece(canvas, Img_RegionRectBottomLeft, x, bottom);
        PastePiece(canvas, Img_RegionRectTopRight, right, y - 3);
        PastePieceScaled(canvas, Img_RegionRectRight, right, y + 9, 2, side_height);
        PastePiece(canvas, Img_RegionRectBottomRight, right, bottom);
        PastePieceScaled(canvas, Img_RegionRectTopOpen, x + 2, y - 3, width - 4, 12);
        PastePieceScaled(canvas, Img_RegionRectBottomOpen, x + 2, bottom, width - 4, 16);
    }
    // Returns 1 even when pieces of the set are absent and were skipped.
    return 1;
}
