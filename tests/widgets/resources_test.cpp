// VELMRESOURCES_Load in a program with a QGuiApplication: the contact sheet of
// every picture drawn through a canvas, then a strip of them at work, against golden/.
#include "widgets/resources/velmresources.h"
#include "widgets/expected_pictures.h"
#include "gui_application.hpp"
#include "image_compare.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <vector>

namespace {

std::vector<VELMCANVASIMAGE *> Handles()
{
// The same table macro as in pictures_test, so the handles come in table order and grid cell i
// shows table entry i. Only addresses are collected here; each handle is read through its pointer
// at drawing time, after the test has called VELMRESOURCES_Load.
#define VELM_HANDLE(name, width, height) &Img_##name,
    return {VELM_EXPECTED_PICTURES(VELM_HANDLE)};
#undef VELM_HANDLE
}

constexpr uint32_t kWindowColour = 0x404000;  // 0x00BBGGRR
constexpr uint32_t kOuterBorder = 0x606000;
constexpr uint32_t kRegionColour = 0x808040;
// Ten 64-pixel columns over five rows give 50 cells, the picture count pinned in pictures_test.
// The sheet is 640 x 420: five rows of 64 plus the 100-pixel strip.
constexpr int kColumns = 10;
constexpr int kCell = 64;
constexpr int kPictureRows = 5;
constexpr int kStripHeight = 100;
constexpr int kWidth = kColumns * kCell;
constexpr int kHeight = kPictureRows * kCell + kStripHeight;

// Centres the image by subtracting half its canvas-measured size. With integer division, an image
// 9 wide pasted at cx 100 starts at x 96.
void PasteCentred(VELMCANVAS canvas, VELMCANVASIMAGE image, int cx, int cy)
{
    VELMCANVAS_PasteImage(canvas, image, cx - VELMCANVAS_ImageWidth(canvas, image) / 2,
                          cy - VELMCANVAS_ImageHeight(canvas, image) / 2);
}

void DrawPictureGrid(VELMCANVAS canvas)
{
    const std::vector<VELMCANVASIMAGE *> handles = Handles();
    for (size_t i = 0; i < handles.size(); ++i) {
        // Row-major placement: i 23 gives column 3 and row 2, so the centre is at (224, 160).
        const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        PasteCentred(canvas, *handles[i], column * kCell + kCell / 2, row * kCell + kCell / 2);
    }
}

// The pictures as the view uses them.
void DrawStrip(VELMCANVAS canvas)
{
    // The strip starts under the fifth row, at y 320.
    const int top = kPictureRows * kCell;
    VELMCANVAS_SelectColor(canvas, kOuterBorder);
    VELMCANVAS_FillRect(canvas, 0, top, kWidth, kStripHeight, 0);

    // A wide and a narrow region with their frames.
    VELMCANVAS_SelectColor(canvas, kRegionColour);
    VELMCANVAS_FillRect(canvas, 20, top + 20, 110, 56, 14);
    VELMCANVAS_BevelRect(canvas, 20, top + 20, 110, 56);
    VELMCANVAS_FillRect(canvas, 150, top + 20, 9, 56, 0);
    VELMCANVAS_BevelRect(canvas, 150, top + 20, 9, 56);

    // A gain button while playing: dark, rounded, the glyph at 3/4 height.
    VELMCANVAS_SelectColor(canvas, 0);
    // The factor goes back to 1.0 right after each translucent fill, so it applies to that fill
    // alone.
    VELMCANVAS_SetAlphaFactor(canvas, 0.35f);
    VELMCANVAS_FillRect(canvas, 190, top + 28, 48, 40, 20);
    VELMCANVAS_SetAlphaFactor(canvas, 1.0f);
    VELMCANVAS_PasteImageScaled(canvas, Img_Volume66, 190 + 8, top + 28 + 5, 30, 30);

    // A cursor and its handle on the scale's top edge, and a selection's.
    const int scale_top = top + 70;
    VELMCANVAS_SelectColor(canvas, 0x282800);
    VELMCANVAS_FillRect(canvas, 260, scale_top, 240, 20, 0);
    VELMCANVAS_SelectColor(canvas, 0xFFFFFF);
    // Each marker line runs from 10 pixels below the strip top down to the scale's top edge, which
    // makes it 60 pixels tall.
    VELMCANVAS_FillRect(canvas, 290, top + 10, 1, scale_top - top - 10, 0);
    // Centred one pixel above scale_top, so the handle sits on the scale's top edge.
    PasteCentred(canvas, Img_BottomCursorSlider, 290, scale_top - 1);
    VELMCANVAS_SelectColor(canvas, 0x1921FF);
    VELMCANVAS_FillRect(canvas, 330, top + 10, 1, scale_top - top - 10, 0);
    PasteCentred(canvas, Img_RedCursorSlider, 330, scale_top - 1);
    VELMCANVAS_SelectColor(canvas, 0xFFFFFF);
    VELMCANVAS_SetAlphaFactor(canvas, 0.19f);
    VELMCANVAS_FillRect(canvas, 370, top + 10, 100, scale_top - top - 10, 0);
    VELMCANVAS_SetAlphaFactor(canvas, 1.0f);
    PasteCentred(canvas, Img_LeftSelectionSlider, 370, scale_top - 1);
    // 469 is 370 + 100 - 1, the last column of the 100-wide selection fill.
    PasteCentred(canvas, Img_RightSelectionSlider, 469, scale_top - 1);

    // The smart-zoom button and the tiled window background.
    VELMCANVAS_PasteImage(canvas, Img_ZoomSelection, 520, top + 20);
    // The fields are left, top, width and height, then the inclusive right and bottom, as rect()
    // in display_draw builds them: right 619 and bottom top + 75.
    const _VELMRECT tiled = {550, top + 20, 70, 56, 550 + 70 - 1, top + 20 + 56 - 1};
    VELMCANVAS_TileImage(canvas, Img_Background, &tiled);
}

QImage DrawContactSheet()
{
    VELMCANVAS canvas = VELMCANVAS_CreateCanvasQT(nullptr, kWidth, kHeight);
    // An empty QImage here is caught by the test's isNull assertion.
    if (!canvas) return {};
    // Resized explicitly. velmdisplay.h notes that a new canvas is 0 x 0 until
    // VELMCANVAS_ResizeCanvas.
    VELMCANVAS_ResizeCanvas(canvas, kWidth, kHeight);
    QPainter painter;
    VELMCANVAS_BeginDraw(canvas, &painter);
    VELMCANVAS_SelectTarget(canvas, VELMCANVASTARGET_OUTPUT);
    VELMCANVAS_SelectColor(canvas, kWindowColour);
    VELMCANVAS_FillRect(canvas, 0, 0, kWidth, kHeight, 0);
    DrawPictureGrid(canvas);
    DrawStrip(canvas);
    VELMCANVAS_EndDraw(canvas);
    // Copied into a QImage through QPixmap::toImage before the canvas is destroyed.
    const QImage sheet = static_cast<QPixmap *>(VELMCANVAS_GetOutputHandle(canvas))->toImage();
    VELMCANVAS_DestroyCanvas(canvas);
    return sheet.convertToFormat(QImage::Format_ARGB32);
}

TEST(ContactSheet, MatchesTheReviewedImage)
{
    // The Qt pixmaps behind the canvas need a QGuiApplication. The resources must load, answering
    // 1, before any Img_ handle is drawn.
    MakeGuiApplication();
    ASSERT_EQ(VELMRESOURCES_Load(), 1);
    const QImage actual = DrawContactSheet();
    ASSERT_FALSE(actual.isNull());
    EXPECT_TRUE(velmtest::MatchesGolden(actual, "contactsheet", {16, 0.002}));
}

} // namespace
