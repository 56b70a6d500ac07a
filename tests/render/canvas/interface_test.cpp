// The exported guards: what reaches the operations table, and what never does;
// entry points that lean on the host or on the base services; rectangle
// constraint and composites, as calls on a recording back-end.
#include "outside/base/blbase.h"
#include "render/canvas/recording_backend.h"

#include <gtest/gtest.h>

using velm::test::AsImage;
using velm::test::FakeImage;
using velm::test::Recorder;
using Calls = std::vector<std::string>;

namespace {

// Every argument here is valid, so on a usable canvas all 59 calls below reach the recording
// back-end.
class Guards : public velm::test::RecordingCanvas {
protected:
    FakeImage image{"img", 30, 20};
    // Placed at 10,10 with size 50 by 40. 59 and 49 are the inclusive right and bottom edges, x +
    // w - 1 and y + h - 1.
    _VELMRECT rect{10, 10, 50, 40, 59, 49};
    _VELMCANVASFONT font{"Tahoma", 9.0f, 0, {0, 0, 0, 0}};
    int xs[4] = {0, 1, 2, 3};
    int ys[4] = {3, 2, 1, 0};
    // Zeroed 2 by 2 block for PutImage.
    unsigned pixels[4] = {};
};

// Calls every exported operation once; returns how many answered something
// other than their failure value.
int CallEverything(VELMCANVAS canvas, VELMCANVASIMAGE image, const _VELMRECT *rect, const _VELMCANVASFONT *font,
                   const int *xs, const int *ys, const void *pixels)
{
    int w = 0, h = 0;
    _VELMRECT out{};
    int painter = 0;
    int answered = 0;
    // Adds one for each call whose result differs from its failure value: null for pointers, 0 for
    // ints, and -1.0f for SetAlphaFactor.
    auto count = [&answered](bool non_failure) { answered += non_failure; };
    count(VELMCANVAS_GetOutputHandle(canvas) != nullptr);
    count(VELMCANVAS_GetDrawObject(canvas) != nullptr);
    count(VELMCANVAS_SetDrawObject(canvas, &painter) != 0);
    count(VELMCANVAS_SelectTarget(canvas, 1) != 0);
    count(VELMCANVAS_BeginDraw(canvas, &painter) != 0);
    count(VELMCANVAS_EndDraw(canvas) != 0);
    count(VELMCANVAS_UseLowProfile(canvas, 1) != 0);
    count(VELMCANVAS_ResizeCanvas(canvas, 100, 100) != 0);
    count(VELMCANVAS_CopyCanvas(canvas, 1, 2) != 0);
    count(VELMCANVAS_InitPath(canvas) != 0);
    count(VELMCANVAS_ClosePath(canvas) != 0);
    count(VELMCANVAS_Clear(canvas) != 0);
    count(VELMCANVAS_ProtectDrawArea(canvas, rect) != 0);
    count(VELMCANVAS_SetDrawArea(canvas, rect) != 0);
    count(VELMCANVAS_ClearDrawArea(canvas) != 0);
    count(VELMCANVAS_GetDimension(canvas, &w, &h) != 0);
    count(VELMCANVAS_GetMaxDimension(canvas, &w, &h) != 0);
    count(VELMCANVAS_DrawPoint(canvas, 1, 1, 0xFF) != 0);
    count(VELMCANVAS_MoveTo(canvas, 1, 1) != 0);
    count(VELMCANVAS_LineTo(canvas, 2, 2) != 0);
    count(VELMCANVAS_DrawPolygon(canvas, xs, ys, 4, 0) != 0);
    count(VELMCANVAS_DrawPolyline(canvas, xs, ys, 4) != 0);
    count(VELMCANVAS_DrawLine(canvas, 0, 0, 5, 5) != 0);
    count(VELMCANVAS_TextOut(canvas, 0, 0, "a") != 0);
    count(VELMCANVAS_TextOutVertical(canvas, 0, 0, "a") != 0);
    count(VELMCANVAS_SaveOverlay(canvas, 0, 0, 5, 5) != 0);
    count(VELMCANVAS_SaveOverlayRect(canvas, rect) != 0);
    count(VELMCANVAS_GetOverlayRect(canvas, &out) != 0);
    count(VELMCANVAS_RestoreOverlay(canvas) != 0);
    // CreateImage's result is counted by pointer, so a null image counts as a failure.
    count(VELMCANVAS_CreateImage(canvas, 4, 4) != nullptr);
    count(VELMCANVAS_CopyImage(canvas, 0, 0, 4, 4, image) != 0);
    count(VELMCANVAS_PasteImage(canvas, image, 0, 0) != 0);
    count(VELMCANVAS_PasteImageScaled(canvas, image, 0, 0, 8, 8) != 0);
    count(VELMCANVAS_ImageWidth(canvas, image) != 0);
    count(VELMCANVAS_ImageHeight(canvas, image) != 0);
    count(VELMCANVAS_PutImage(canvas, 0, 0, 2, 2, pixels, 2, 2, 0, 0, 0, 2, 2) != 0);
    count(VELMCANVAS_FillRect(canvas, 0, 0, 5, 5, 0) != 0);
    count(VELMCANVAS_BorderRect(canvas, 0, 0, 5, 5, 0) != 0);
    count(VELMCANVAS_FillHorzGradientRect(canvas, 0, 0, 5, 5, 0) != 0);
    count(VELMCANVAS_FillVertGradientRect(canvas, 0, 0, 5, 5, 0) != 0);
    count(VELMCANVAS_ShadowRect(canvas, 0, 0, 5, 5, 3, 0) != 0);
    count(VELMCANVAS_SelectColor(canvas, 0xFF) != 0);
    count(VELMCANVAS_SelectColorMap(canvas, &VELMCOLORMAP_CE2K) != 0);
    count(VELMCANVAS_SelectShadowColor(canvas, 0) != 0);
    count(VELMCANVAS_SelectFont(canvas, font) != 0);
    count(VELMCANVAS_SelectFontColor(canvas, 0) != 0);
    count(VELMCANVAS_SelectGradient(canvas, 0, 0xFFFFFF) != 0);
    // The alpha factor fails with -1.0f, not 0.
    count(VELMCANVAS_SetAlphaFactor(canvas, 0.5f) != -1.0f);
    count(VELMCANVAS_MoveBlock(canvas, 0, 0, 5, 5, 1, 1) != 0);
    count(VELMCANVAS_MoveBlock2(canvas, 1, 0, 0, 5, 5, 2, 1, 1) != 0);
    count(VELMCANVAS_TextWidth(canvas, "abc") != 0);
    count(VELMCANVAS_TextHeight(canvas, "abc") != 0);
    count(VELMCANVAS_DrawAlphaRect(canvas, 0, 0, 5, 5, VELMCANVASALPHA_DARKLEFT) != 0);
    // A missing file still answers here, since 59 is expected for a usable canvas.
    count(VELMCANVAS_DrawImage(canvas, 0, 0, 5, 5, "/nonexistent.png") != 0);
    count(VELMCANVAS_TileImage(canvas, image, rect) != 0);
    count(VELMCANVAS_FillRectangleText(canvas, rect, "text", 0) != 0);
    count(VELMCANVAS_DrawChar(canvas, 3, 0, 'a', 0) != 0);
    count(VELMCANVAS_BevelRect(canvas, 10, 10, 50, 40) != 0);
    // Comes last, so the image stays valid for every earlier call.
    count(VELMCANVAS_DestroyImage(canvas, image) != 0);
    return answered;
}

TEST_F(Guards, EveryOperationReachesTheTableOfAUsableCanvasOnly)
{
    // All 59 calls answer when the canvas has both data and ops.
    EXPECT_EQ(CallEverything(canvas, AsImage(image), &rect, &font, xs, ys, pixels), 59);
    // A null canvas, or one without data or operations, answers failure and calls nothing.
    rec.calls.clear();
    // With a null canvas, every one of the 59 calls answers with its failure value.
    EXPECT_EQ(CallEverything(nullptr, AsImage(image), &rect, &font, xs, ys, pixels), 0);

    // The struct is copied so that only the copy loses its data; the fixture's canvas keeps
    // working.
    _VELMCANVAS without_data = *canvas;
    without_data.data = nullptr;
    EXPECT_EQ(CallEverything(&without_data, AsImage(image), &rect, &font, xs, ys, pixels), 0);

    // The same is done for the operations table.
    _VELMCANVAS without_ops = *canvas;
    without_ops.ops = nullptr;
    EXPECT_EQ(CallEverything(&without_ops, AsImage(image), &rect, &font, xs, ys, pixels), 0);
    // The streamed front() runs only if the check fails, so an empty log is never dereferenced.
    EXPECT_TRUE(rec.calls.empty()) << rec.calls.front();

    EXPECT_EQ(VELMCANVAS_DestroyCanvas(nullptr), 0);
}

TEST_F(Guards, BadArgumentsAreRefusedBeforeTheTable)
{
    // A negative x, null text, a zero width and a null image are each refused without a back-end
    // call.
    EXPECT_EQ(VELMCANVAS_DrawPoint(canvas, -1, 0, 0), 0);
    EXPECT_EQ(VELMCANVAS_TextOut(canvas, 0, 0, nullptr), 0);
    EXPECT_EQ(VELMCANVAS_CreateImage(canvas, 0, 5), nullptr);
    EXPECT_EQ(VELMCANVAS_PasteImage(canvas, nullptr, 0, 0), 0);
    EXPECT_TRUE(rec.calls.empty()) << rec.calls.front();
}

TEST(EntryPoints, QtNeedsTheHostsApplicationDisplaySizeComesFromTheBase)
{
    // This executable never makes a QGuiApplication.
    EXPECT_EQ(VELMCANVAS_CreateCanvasQT(nullptr, 100, 100), nullptr);
    // Eight bytes of PNG signature, with nothing after them.
    const unsigned char png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_EQ(VELMCANVAS_LoadImageQT(png_signature, sizeof png_signature), nullptr);
    BLUTILS_SetDisplaySize(2560, 1440);
    // Width and height are compared as a pair, so a failure shows both values.
    EXPECT_EQ((std::pair{VELMCANVAS_GetDisplayWidth(), VELMCANVAS_GetDisplayHeight()}), (std::pair{2560, 1440}));
}

// Drawn keeps only the drawing calls, so a composite's output can be compared without its
// measurements.
class Composite : public velm::test::RecordingCanvas {
protected:
    Calls Drawn() const
    {
        Calls drawn;
        for (const std::string &call : rec.calls) {
            // Starts-with tests: the TextWidth, TextHeight, Get and Image prefixes mark queries
            // made while measuring.
            const bool query = call.rfind("TextWidth", 0) == 0 || call.rfind("TextHeight", 0) == 0 ||
                               call.rfind("Get", 0) == 0 || call.rfind("Image", 0) == 0;
            if (!query) drawn.push_back(call);
        }
        return drawn;
    }
};

// Sharp rectangles reach just past the edges, rounded ones their corner size;
// option words are split for each slot.
TEST_F(Composite, RectanglesAreConstrainedAndTheirOptionsSplit)
{
    // -10 is pulled in to -2, and the width of 20 is trimmed to 12 so the right edge stays at 10.
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, -10, 5, 20, 10, 0), 1);
    // The low byte 0x10 gives a corner size of 16, which lets x go to -16. The width of 76 keeps
    // the right edge at 60, and 0x50000 fills both other slots.
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, -40, 0, 100, 50, 0x50010), 1);
    // 0x7F155010 gives 16 as the corner, 0x50000 in one slot and 0x7F155000 in the other.
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, 10, 10, 50, 50, 0x7F155010), 1);
    EXPECT_EQ(Drawn(), (Calls{"FillRect(-2,5,12,10,0,0x0,0x0)", "FillRect(-16,0,76,50,16,0x50000,0x50000)",
                              "FillRect(10,10,50,50,16,0x50000,0x7F155000)"}));
}

TEST_F(Composite, TilingAndCharacterCells)
{
    FakeImage tile{"tile", 30, 20};
    // A failed paste stops tiling but lifts the draw area.
    const _VELMRECT corner{0, 0, 70, 45, 69, 44};
    // Every PasteImage now fails, so tiling stops after the first paste.
    rec.failing.insert("PasteImage");
    EXPECT_EQ(VELMCANVAS_TileImage(canvas, AsImage(tile), &corner), 0);
    // The 70 by 45 area is set before tiling and cleared after the failure.
    EXPECT_EQ(Drawn(), (Calls{"SetDrawArea({0,0,70,45})", "PasteImage(tile,0,0)", "ClearDrawArea()"}));

    FakeImage empty{"empty", 0, 20};
    rec.calls.clear();
    // A width of 0 returns 0 without even setting the draw area.
    EXPECT_EQ(VELMCANVAS_TileImage(canvas, AsImage(empty), &corner), 0);
    EXPECT_TRUE(Drawn().empty());
    // A huge rectangle stops at the surface.
    rec.failing.clear();
    FakeImage dot{"dot", 1, 1};
    // Only 10 columns and 5 rows fit before the edge at 4000 by 3000.
    const _VELMRECT huge{3990, 2995, 1000000, 1000000, 0, 0};
    EXPECT_EQ(VELMCANVAS_TileImage(canvas, AsImage(dot), &huge), 1);
    EXPECT_EQ(rec.CallsOf("PasteImage").size(), 10u * 5u);
    // A character is centred in its cell.
    rec.calls.clear();
    // 100 + 11 = 111 is the next x, and the glyph starts at 100 + (11 - 6) / 2 = 102.
    EXPECT_EQ(VELMCANVAS_DrawChar(canvas, 100, 7, '5', 11), 111);
    EXPECT_EQ(Drawn(), (Calls{"TextOut(102,7,\"5\")"}));
}

// Text is 6 pixels a character and 10 high on the recording back-end.
struct TextCase {
    // Label shown through SCOPED_TRACE so a failing case can be identified.
    const char *what;
    _VELMRECT rect;
    const char *text;
    int options;
    // Drawing calls expected once queries are filtered out; empty when nothing is drawn.
    Calls drawn;
};

// Right-aligned wrapping in width 56 puts each line at 56 minus 6 per character: "aaa bbb" at 14,
// "cc" at 44, "dddddddd" at 8 and "e" at 50. At width 60 the two lines are 20 high, so they start
// at (50 - 20) / 2 = 15. When lines overflow without the ellipsis option, nothing is drawn. A box
// 24 wide is narrower than the 30-pixel ". . .", so it stays empty.
const TextCase kTextCases[] = {
    {"fits, centred", {100, 50, 60, 30, 0, 0}, "abcd", VELMCANVASTEXT_CENTER, {"TextOut(118,60,\"abcd\")"}},
    {"fits, left", {100, 50, 60, 30, 0, 0}, "abcd", VELMCANVASTEXT_LEFT, {"TextOut(100,60,\"abcd\")"}},
    {"fits, right", {100, 50, 60, 30, 0, 0}, "abcd", VELMCANVASTEXT_RIGHT, {"TextOut(136,60,\"abcd\")"}},
    {"fits, both alignments", {100, 50, 60, 30, 0, 0}, "abcd", 3, {"TextOut(100,60,\"abcd\")"}},
    {"too low", {0, 0, 100, 10, 0, 0}, "abcd", VELMCANVASTEXT_ELLIPSIS, {}},
    // "aaa bbb cc" is 54: past 56 - 6, exactly the limit at 60.
    {"wraps greedily, left", {0, 0, 56, 50, 0, 0}, "aaa bbb cc  dddddddd e", VELMCANVASTEXT_LEFT,
     {"TextOut(0,5,\"aaa bbb\")", "TextOut(0,15,\"cc\")", "TextOut(0,25,\"dddddddd\")", "TextOut(0,35,\"e\")"}},
    {"wraps greedily, right", {0, 0, 56, 50, 0, 0}, "aaa bbb cc  dddddddd e", VELMCANVASTEXT_RIGHT,
     {"TextOut(14,5,\"aaa bbb\")", "TextOut(44,15,\"cc\")", "TextOut(8,25,\"dddddddd\")", "TextOut(50,35,\"e\")"}},
    {"wraps at exactly the limit", {0, 0, 60, 50, 0, 0}, "aaa bbb cc  dddddddd e", VELMCANVASTEXT_LEFT,
     {"TextOut(0,15,\"aaa bbb cc\")", "TextOut(0,25,\"dddddddd e\")"}},
    {"wraps one pixel short of the limit", {0, 0, 59, 50, 0, 0}, "aaa bbb cc  dddddddd e", VELMCANVASTEXT_LEFT,
     {"TextOut(0,5,\"aaa bbb\")", "TextOut(0,15,\"cc\")", "TextOut(0,25,\"dddddddd\")", "TextOut(0,35,\"e\")"}},
    {"too many lines", {0, 0, 56, 25, 0, 0}, "aaa bbb cc dddddddd e", VELMCANVASTEXT_CENTER, {}},
    {"too many lines, ellipsis", {0, 0, 56, 25, 0, 0}, "aaa bbb cc dddddddd e",
     VELMCANVASTEXT_CENTER | VELMCANVASTEXT_ELLIPSIS, {"TextOut(7,2,\"aaa bbb\")", "TextOut(13,12,\". . .\")"}},
    {"a word wider than the rectangle", {0, 0, 40, 30, 0, 0}, "a bbbbbbbbbbbbb", VELMCANVASTEXT_LEFT, {}},
    {"a word wider, ellipsis", {0, 0, 40, 30, 0, 0}, "a bbbbbbbbbbbbb", VELMCANVASTEXT_LEFT | VELMCANVASTEXT_ELLIPSIS,
     {"TextOut(5,10,\". . .\")"}},
    {"narrower than the ellipsis", {0, 0, 24, 30, 0, 0}, "abcdefgh", VELMCANVASTEXT_ELLIPSIS, {}},
};

TEST_F(Composite, TextIsFittedIntoItsRectangle)
{
    for (const TextCase &c : kTextCases) {
        SCOPED_TRACE(c.what);
        rec.calls.clear();
        // Every case returns 1, even when nothing is drawn.
        EXPECT_EQ(VELMCANVAS_FillRectangleText(canvas, &c.rect, c.text, c.options), 1);
        EXPECT_EQ(Drawn(), c.drawn);
    }
}

} // namespace
