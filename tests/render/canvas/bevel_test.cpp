// The region frame of VELMCANVAS_BevelRect.  The test lends the library's
// picture handles its own pieces, so the frame's geometry shows in the
// recorded pastes.
#include "render/canvas/recording_backend.h"
#include "widgets/resources/velmresources.h"

#include <gtest/gtest.h>

using velm::test::AsImage;
using velm::test::FakeImage;
using velm::test::Recorder;
using Calls = std::vector<std::string>;

namespace {

// These sizes set the geometry the test sees: round sides are 12 wide and square sides 2, tops are
// 12 high and bottoms 16. The 1-pixel side and open pieces are stretched by PasteImageScaled.
FakeImage round_top_left{"RoundTopLeftOpen", 12, 12}, round_left{"RoundLeftOpen", 12, 1},
    round_bottom_left{"RoundBottomLeftOpen", 12, 16}, round_top_right{"RoundTopRightOpen", 12, 12},
    round_right{"RoundRightOpen", 12, 1}, round_bottom_right{"RoundBottomRightOpen", 12, 16},
    rect_top_open{"RectTopOpen", 1, 12}, rect_bottom_open{"RectBottomOpen", 1, 16},
    rect_top_left{"RectTopLeft", 2, 12}, rect_left{"RectLeft", 2, 1}, rect_bottom_left{"RectBottomLeft", 2, 16},
    rect_top_right{"RectTopRight", 2, 12}, rect_right{"RectRight", 2, 1},
    rect_bottom_right{"RectBottomRight", 2, 16};

} // namespace

// Puts the test's pieces in the library's picture handles for one test.
struct Bevel : velm::test::RecordingCanvas {
    // Holds one library picture handle, the fake that replaces it during a test, and the handle's
    // own value to put back afterwards.
    struct Piece {
        VELMCANVASIMAGE *handle;
        FakeImage *image;
        VELMCANVASIMAGE saved = nullptr;
    };
    Piece pieces[14] = {
        {&Img_RegionRoundTopLeftOpen, &round_top_left},       {&Img_RegionRoundLeftOpen, &round_left},
        {&Img_RegionRoundBottomLeftOpen, &round_bottom_left}, {&Img_RegionRoundTopRightOpen, &round_top_right},
        {&Img_RegionRoundRightOpen, &round_right},            {&Img_RegionRoundBottomRightOpen, &round_bottom_right},
        {&Img_RegionRectTopOpen, &rect_top_open},             {&Img_RegionRectBottomOpen, &rect_bottom_open},
        {&Img_RegionRectTopLeft, &rect_top_left},             {&Img_RegionRectLeft, &rect_left},
        {&Img_RegionRectBottomLeft, &rect_bottom_left},       {&Img_RegionRectTopRight, &rect_top_right},
        {&Img_RegionRectRight, &rect_right},                  {&Img_RegionRectBottomRight, &rect_bottom_right},
    };
    void SetUp() override
    {
        velm::test::RecordingCanvas::SetUp();
        for (Piece &p : pieces) {
            // The real handle is kept before the swap so TearDown can restore it for later tests.
            p.saved = *p.handle;
            *p.handle = AsImage(*p.image);
        }
    }
    void TearDown() override
    {
        // Every handle is restored before the base TearDown, so no fake image stays in the
        // library's globals.
        for (Piece &p : pieces) *p.handle = p.saved;
        velm::test::RecordingCanvas::TearDown();
    }
};

namespace {

TEST_F(Bevel, RoundedWideSquareNarrowAndConstrained)
{
    // For 50,20,100,60 the frame starts 6 to the left and 3 above, at (44,17). The bottoms start
    // at 72 and run to 88 = 20 + 60 + 8. The sides fill 72 - 29 = 43, and the tops fill 144 - 56 =
    // 88.
    EXPECT_EQ(VELMCANVAS_BevelRect(canvas, 50, 20, 100, 60), 1);
    EXPECT_EQ(rec.CallsOf("Paste"),
              (Calls{"PasteImage(RoundTopLeftOpen,44,17)", "PasteImageScaled(RoundLeftOpen,44,29,12,43)",
                     "PasteImage(RoundBottomLeftOpen,44,72)", "PasteImage(RoundTopRightOpen,144,17)",
                     "PasteImageScaled(RoundRightOpen,144,29,12,43)", "PasteImage(RoundBottomRightOpen,144,72)",
                     "PasteImageScaled(RectTopOpen,56,17,88,12)", "PasteImageScaled(RectBottomOpen,56,72,88,16)"}));
    // Clearing the log limits each expectation to one call's pastes.
    rec.calls.clear();
    // At width 10 the square pieces are used and stay inside the range. The right pieces sit at 50
    // + 10 - 2 = 58, and the top fills 52 to 58.
    EXPECT_EQ(VELMCANVAS_BevelRect(canvas, 50, 20, 10, 60), 1);
    EXPECT_EQ(rec.CallsOf("Paste"),
              (Calls{"PasteImage(RectTopLeft,50,17)", "PasteImageScaled(RectLeft,50,29,2,43)",
                     "PasteImage(RectBottomLeft,50,72)", "PasteImage(RectTopRight,58,17)",
                     "PasteImageScaled(RectRight,58,29,2,43)", "PasteImage(RectBottomRight,58,72)",
                     "PasteImageScaled(RectTopOpen,52,17,6,12)", "PasteImageScaled(RectBottomOpen,52,72,6,16)"}));
    // Cut to start 32 pixels before the left edge.
    rec.calls.clear();
    EXPECT_EQ(VELMCANVAS_BevelRect(canvas, -100, 20, 200, 60), 1);
    // The cut start of -32, less the 6-pixel outset, gives -38.
    EXPECT_EQ(rec.CallsOf("PasteImage(RoundTopLeftOpen"), Calls{"PasteImage(RoundTopLeftOpen,-38,17)"});
    rec.calls.clear();
    EXPECT_EQ(VELMCANVAS_BevelRect(canvas, 10, 10, -3, 40), 0);
    EXPECT_TRUE(rec.CallsOf("Paste").empty());
}

} // namespace
