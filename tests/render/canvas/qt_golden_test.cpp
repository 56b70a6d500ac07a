// Each operation drawn into a canvas and compared with a reviewed reference
// image (see image_compare.hpp to regenerate them).
#include "render/canvas/qt_fixture.h"
#include "image_compare.hpp"

#include <vector>

using velmtest::kShapes;
using velmtest::kText;
using velmtest::MatchesGolden;
using velm::test::QtCanvas;

namespace {

// The default view colours: a dark teal ground and light drawing.
constexpr uint32_t kGround = 0x504020;
constexpr uint32_t kLight = 0xE0F0C0;
constexpr uint32_t kOrange = 0x2080F0;
constexpr uint32_t kPurple = 0x802070;

using Golden = QtCanvas;

// Each drawing on a fresh canvas, stacked into one sheet: gradients, lines,
// paths, envelopes and points, raw, copied, tiled and scaled images, the low
// profile; then text styles, vertical and phonetic text.
TEST_F(Golden, Sheets)
{
    std::vector<QImage> pictures;
    Background(kGround);
    VELMCANVAS_SelectGradient(canvas, kOrange, kPurple);
    VELMCANVAS_FillHorzGradientRect(canvas, 8, 8, 144, 24, 0);
    VELMCANVAS_FillVertGradientRect(canvas, 8, 40, 60, 52, 20);
    // Alphas from the colours' top bytes: opaque orange to a faint light.
    VELMCANVAS_SelectGradient(canvas, 0xFF000000 | kOrange, 0x20000000 | kLight);
    VELMCANVAS_FillHorzGradientRect(canvas, 80, 40, 72, 52, 0x400 | 0x20000 | 24);
    Next(pictures);
    Background(kGround);
    VELMCANVAS_SelectColor(canvas, kLight);
    VELMCANVAS_DrawLine(canvas, 4, 4, 60, 4);
    VELMCANVAS_DrawLine(canvas, 60, 8, 4, 8);
    VELMCANVAS_DrawLine(canvas, 4, 12, 60, 30);
    VELMCANVAS_MoveTo(canvas, 70, 30);
    VELMCANVAS_InitPath(canvas);
    for (int i = 1; i <= 8; ++i) VELMCANVAS_LineTo(canvas, 70 + i * 10, (i % 2) ? 5 : 30);
    VELMCANVAS_ClosePath(canvas);
    // An envelope: the top edge left to right, then the bottom edge back.
    std::vector<int> xs, ys;
    for (int i = 0; i < 70; ++i) {
        xs.push_back(10 + i * 2);
        ys.push_back(60 - (i * 7) % 13);
    }
    for (int i = 69; i >= 0; --i) {
        xs.push_back(10 + i * 2);
        ys.push_back(66 + (i * 5) % 11);
    }
    VELMCANVAS_SelectColor(canvas, kOrange);
    VELMCANVAS_DrawPolygon(canvas, xs.data(), ys.data(), static_cast<int>(xs.size()), 0x80000000 | kPurple);
    const int px[] = {4, 30, 50, 90, 156};
    const int py[] = {96, 84, 94, 82, 92};
    VELMCANVAS_SelectColor(canvas, kLight);
    VELMCANVAS_DrawPolyline(canvas, px, py, 5);
    for (int i = 0; i < 10; ++i) VELMCANVAS_DrawPoint(canvas, 100 + i * 5, 40, kOrange);
    Next(pictures);
    Background(kGround);
    // A premultiplied ramp whose rows fade from opaque to clear.
    std::vector<uint32_t> ramp(64 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint32_t a = 255 - y * 8, r = x * 4 * a / 255, b = (63 - x) * 4 * a / 255;
            ramp[y * 64 + x] = (a << 24) | (r << 16) | b;
        }
    }
    VELMCANVAS_PutImage(canvas, 4, 4, 64, 32, ramp.data(), 64, 32, 0, 0, 0, 64, 32);
    VELMCANVAS_PutImage(canvas, 72, 4, 84, 32, ramp.data(), 64, 32, 0, 16, 0, 32, 16); // upper half, scaled
    VELMCANVASIMAGE tile = VELMCANVAS_CreateImage(canvas, 10, 8);
    VELMCANVAS_CopyImage(canvas, 20, 8, 10, 8, tile);
    const _VELMRECT area{4, 44, 70, 52, 73, 95};
    VELMCANVAS_TileImage(canvas, tile, &area);
    VELMCANVAS_PasteImageScaled(canvas, tile, 80, 44, 76, 52);
    VELMCANVAS_DestroyImage(canvas, tile);
    Next(pictures);
    Background(kGround);
    VELMCANVAS_UseLowProfile(canvas, 1);
    VELMCANVAS_SelectColor(canvas, kLight);
    VELMCANVAS_FillRect(canvas, 8, 8, 60, 40, 20);
    VELMCANVAS_DrawLine(canvas, 80, 8, 152, 92);
    VELMCANVAS_SelectShadowColor(canvas, 0x000000);
    VELMCANVAS_ShadowRect(canvas, 20, 64, 40, 20, 8, 0xA0000008);
    Next(pictures);
    EXPECT_TRUE(MatchesGolden(velmtest::StackImages(pictures), "shapes_sheet", kShapes));
    Background(kGround);
    _VELMCANVASFONT font{"Tahoma", 9.0f, 0, {0xE0, 0xF0, 0xC0, 0}};
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_TextOut(canvas, 4, 2, "Waveform 0:01.250");
    font.style = VELMCANVASFONT_BOLD | VELMCANVASFONT_SHADOW;
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_SelectFontColor(canvas, 0x40C0FF);
    VELMCANVAS_TextOut(canvas, 4, 20, "Bold with shadow");
    font.style = VELMCANVASFONT_ITALIC | VELMCANVASFONT_UNDERLINE;
    font.size = 11.0f;
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_TextOut(canvas, 4, 40, "Italic underlined");
    font.style = 0;
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_TextOut(canvas, 4, 64, "\\shi\\:f \\'1f\\ef\\ng \\tf\\ae\\ng\\ks");
    font.size = 8.0f;
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_TextOutVertical(canvas, 150, 4, "dB scale");
    EXPECT_TRUE(MatchesGolden(Output(), "text_sheet", kText));
}

} // namespace
