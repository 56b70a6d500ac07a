// Rectangle constraint, resizing and composites, as calls on a recording back-end;
// the exported grey maps.
#include "render/canvas/recording_backend.h"

#include <gtest/gtest.h>

#include <cmath>

using velm::test::AsImage;
using velm::test::FakeImage;
using velm::test::Recorder;
using Calls = std::vector<std::string>;

namespace {

// The recording back-end logs each call the library makes as a string in rec.calls.
class Composite : public velm::test::RecordingCanvas {
protected:
    Calls Drawn() const
    {
        Calls drawn;
        // rfind(prefix, 0) == 0 is a starts-with test. Calls beginning with TextWidth, TextHeight,
        // Get or Image are queries, so dropping them leaves only what was drawn.
        for (const std::string &call : rec.calls) {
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
    // x = -10 becomes -2 and the width shrinks from 20 to 12, which keeps the right edge at 10.
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, -10, 5, 20, 10, 0), 1);
    // The option's 0x10 gives a corner size of 16, so x stops at -16 instead, and -16 + 76 keeps
    // the right edge at 60. The 0x50000 part goes into both remaining slots.
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, -40, 0, 100, 50, 0x50010), 1);
    // 0x7F155010 splits into 16, 0x50000 and 0x7F155000. The last slot keeps everything but the
    // low byte.
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, 10, 10, 50, 50, 0x7F155010), 1);
    EXPECT_EQ(Drawn(), (Calls{"FillRect(-2,5,12,10,0,0x0,0x0)", "FillRect(-16,0,76,50,16,0x50000,0x50000)",
                              "FillRect(10,10,50,50,16,0x50000,0x7F155000)"}));
}

TEST_F(Composite, ResizingAndCreation)
{
    // Growing re-creates the back-end; a failed re-creation leaves the canvas inert.
    EXPECT_EQ(VELMCANVAS_ResizeCanvas(canvas, 500, 100), 1);
    // Creation asks for 500 by 200, and a resize then sets the requested 500 by 100.
    EXPECT_EQ(rec.calls, (Calls{"DestroyCanvas()", "CreateCanvas(500,200)", "ResizeCanvas(500,100)"}));
    // From here on CreateCanvas fails, so the resize cannot rebuild the back-end and data becomes
    // null.
    rec.failing.insert("CreateCanvas");
    EXPECT_EQ(VELMCANVAS_ResizeCanvas(canvas, 400, 300), 0);
    EXPECT_EQ(canvas->data, nullptr);
    rec.calls.clear();
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, 0, 0, 5, 5, 0), 0);
    EXPECT_EQ(VELMCANVAS_ResizeCanvas(canvas, 100, 100), 0);
    // The inert canvas logs nothing, not even for the later resize.
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(Composite, TilingAndCharacterCells)
{
    FakeImage tile{"tile", 30, 20};
    // A failed paste stops tiling but lifts the draw area.
    const _VELMRECT corner{0, 0, 70, 45, 69, 44};
    rec.failing.insert("PasteImage");
    EXPECT_EQ(VELMCANVAS_TileImage(canvas, AsImage(tile), &corner), 0);
    // The corner rectangle is 70 by 45, and its last two fields, 69 and 44, are x + w - 1 and y +
    // h - 1. The draw area is set before tiling and cleared after the first paste fails.
    EXPECT_EQ(Drawn(), (Calls{"SetDrawArea({0,0,70,45})", "PasteImage(tile,0,0)", "ClearDrawArea()"}));

    FakeImage empty{"empty", 0, 20};
    rec.calls.clear();
    // A zero-width image returns 0 before the draw area is even set.
    EXPECT_EQ(VELMCANVAS_TileImage(canvas, AsImage(empty), &corner), 0);
    EXPECT_TRUE(Drawn().empty());
    // A huge rectangle stops at the surface.
    rec.failing.clear();
    FakeImage dot{"dot", 1, 1};
    const _VELMRECT huge{3990, 2995, 1000000, 1000000, 0, 0};
    EXPECT_EQ(VELMCANVAS_TileImage(canvas, AsImage(dot), &huge), 1);
    // The surface ends at 4000 by 3000, so the 1 by 1 dot fits 10 columns from 3990 and 5 rows
    // from 2995.
    EXPECT_EQ(rec.CallsOf("PasteImage").size(), 10u * 5u);
    // A character is centred in its cell.
    rec.calls.clear();
    // Returns 100 + 11, the x after the cell. The 6-pixel glyph sits (11 - 6) / 2 = 2 pixels in.
    EXPECT_EQ(VELMCANVAS_DrawChar(canvas, 100, 7, '5', 11), 111);
    EXPECT_EQ(Drawn(), (Calls{"TextOut(102,7,\"5\")"}));
}

// Text is 6 pixels a character and 10 high on the recording back-end.
struct TextCase {
    // Label that SCOPED_TRACE shows when a case fails.
    const char *what;
    _VELMRECT rect;
    const char *text;
    int options;
    // Expected draw calls after queries are filtered out; empty where nothing fits.
    Calls drawn;
};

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
        // Every case returns 1, including the ones that draw nothing.
        EXPECT_EQ(VELMCANVAS_FillRectangleText(canvas, &c.rect, c.text, c.options), 1);
        EXPECT_EQ(Drawn(), c.drawn);
    }
}

// Comparing all four fields as one vector reports the whole entry on failure, tagged with its
// index.
void ExpectGrey(const VELMCOLORMAPENTRY &e, int level, int spare, int index)
{
    EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue, e.spare}), (std::vector<int>{level, level, level, spare}))
        << "entry " << index;
}

TEST(ColorMaps, LinearAndGammaGreyScales)
{
    for (int i = 0; i < 256; ++i) {
        ExpectGrey(VELMCOLORMAP_LINEARGRAYSCALE.entry[i], i, 0, i);
        ExpectGrey(VELMCOLORMAP_INVLINEARGRAYSCALE.entry[i], 255 - i, 255, i);
        // The gamma scales follow the power rule.
        const int level = static_cast<int>(std::floor(255.0 * std::pow(i / 255.0, 1.8)));
        ExpectGrey(VELMCOLORMAP_GRAYSCALE.entry[i], level, 0, i);
        // Each inverse gamma entry mirrors the gamma entry at 255 - i.
        ExpectGrey(VELMCOLORMAP_INVGRAYSCALE.entry[i], VELMCOLORMAP_GRAYSCALE.entry[255 - i].red, 0, i);
    }
}

} // namespace

