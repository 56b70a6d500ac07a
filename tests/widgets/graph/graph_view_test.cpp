// Graph labels, scales and the view: zoom, offset, selection and reset rules.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "graph_support.hpp"

namespace {



// The view as x from, x to, y from, y to.
std::array<double, 4> view(const Graph &g)
{
    // Reads the live state in View order: X from, X to, Y from, Y to.
    return {state(g).viewXMin, state(g).viewXMax, state(g).viewYMin, state(g).viewYMax};
}
using View = std::array<double, 4>;

TEST(GraphLabels, TitleUnitsAndDecimals)
{
    Graph g(VELMGRAPH_Create());
    EXPECT_EQ(VELMGRAPH_GetTitle(g.get()), nullptr);
    // A new graph has no title, and axis 0 has 2 decimal places.
    EXPECT_EQ(VELMGRAPH_GetScaleDecimalPlaces(g.get(), 0), 2);
    const std::string forty(40, 't');
    ASSERT_EQ(VELMGRAPH_SetTitle(g.get(), forty.c_str()), 1);
    EXPECT_EQ(std::string(VELMGRAPH_GetTitle(g.get())), forty.substr(0, 31));
    EXPECT_TRUE(state(g).flags & VELMGRAPHSTATE_FLAG_TITLE);
    ASSERT_EQ(VELMGRAPH_SetTitle(g.get(), ""), 1);
    EXPECT_EQ(VELMGRAPH_GetTitle(g.get()), nullptr);
    EXPECT_FALSE(state(g).flags & VELMGRAPHSTATE_FLAG_TITLE);

    ASSERT_EQ(VELMGRAPH_SetScaleUnit(g.get(), 1, "dBFSxyz!"), 1);
    EXPECT_STREQ(VELMGRAPH_GetScaleUnit(g.get(), 1), "dBFSxyz");
    // Setting the Y unit leaves the X unit unset.
    EXPECT_EQ(VELMGRAPH_GetScaleUnit(g.get(), 0), nullptr);
    ASSERT_EQ(VELMGRAPH_SetScaleUnit(g.get(), 1, nullptr), 1);
    EXPECT_EQ(VELMGRAPH_GetScaleUnit(g.get(), 1), nullptr);

    ASSERT_EQ(VELMGRAPH_SetScaleDecimalPlaces(g.get(), 0, 9), 1);
    ASSERT_EQ(VELMGRAPH_SetScaleDecimalPlaces(g.get(), 1, -4), 1);
    EXPECT_EQ(VELMGRAPH_GetScaleDecimalPlaces(g.get(), 0), 3);
    EXPECT_EQ(VELMGRAPH_GetScaleDecimalPlaces(g.get(), 1), 0);

    EXPECT_EQ(VELMGRAPH_SetScaleUnit(g.get(), 2, "s"), 0);
    EXPECT_EQ(VELMGRAPH_SetScaleDecimalPlaces(g.get(), -1, 1), 0);
    EXPECT_EQ(VELMGRAPH_SetAutoScale(g.get(), 5, 1), 0);
    EXPECT_EQ(VELMGRAPH_SetScaleViewLimit(g.get(), 2, 0, 1), 0);
    EXPECT_EQ(VELMGRAPH_SetScaleMargin(g.get(), 0, NAN), 0);
    // A null graph is refused.
    EXPECT_EQ(VELMGRAPH_SetTitle(nullptr, "x"), 0);
}

TEST(GraphView, AutoScaleUsesMarginsAndHardLimits)
{
    Graph g = ramp_graph(1.5);
    // The X margin of 1.5 widens [0, 10] to [-1.5, 11.5]. Y has no margin.
    EXPECT_EQ(view(g), (View{-1.5, 11.5, -5, 5}));
    // Hard limits cut the full range; given in either order.
    ASSERT_EQ(VELMGRAPH_SetScaleViewLimit(g.get(), 0, 8.0, 0.0), 1);
    ASSERT_EQ(VELMGRAPH_ResetZoomHorz(g.get()), 1);
    EXPECT_EQ(view(g), (View{0, 8, -5, 5}));
    // Without auto-scale the full range stays where it was.
    ASSERT_EQ(VELMGRAPH_SetAutoScale(g.get(), 0, 0), 1);
    ASSERT_EQ(VELMGRAPH_SetScaleViewArea(g.get(), 0, -100, 100), 1);
    ASSERT_EQ(VELMGRAPH_ResetZoomHorz(g.get()), 1);
    EXPECT_DOUBLE_EQ(state(g).viewXMax, 8);
}

// Zooms are ordered, clamped into the full range and skip the current view;
// offsets stop at the ends without narrowing; the selection is ordered,
// clamped and zoomed to.
TEST(GraphView, ZoomOffsetAndSelection)
{
    Graph g = ramp_graph();
    ASSERT_EQ(VELMGRAPH_ZoomHorz(g.get(), 7.0, 2.0), 1);
    // The reversed X ends are stored as 2..7, and Y's -50 is clamped to the full range's -5.
    ASSERT_EQ(VELMGRAPH_ZoomVert(g.get(), -50.0, 3.0), 1);
    EXPECT_EQ(view(g), (View{2, 7, -5, 3}));
    // Clears the change flag by hand, so the next zoom can show it leaves the flag alone when the
    // view is the same.
    const_cast<VELMGRAPHSTATE &>(state(g)).changed = 0;
    ASSERT_EQ(VELMGRAPH_ZoomHorz(g.get(), 2.0, 7.0), 1);
    EXPECT_EQ(state(g).changed, 0); // same view: nothing to redraw
    ASSERT_EQ(VELMGRAPH_Zoom(g.get(), 1, 3, -1, 1), 1);
    EXPECT_EQ(state(g).changed, 1);
    EXPECT_EQ(view(g), (View{1, 3, -1, 1}));
    EXPECT_EQ(VELMGRAPH_ZoomHorz(g.get(), NAN, 1), 0);
    ASSERT_EQ(VELMGRAPH_ResetZoom(g.get()), 1);
    EXPECT_EQ(view(g), (View{0, 10, -5, 5}));

    ASSERT_EQ(VELMGRAPH_Zoom(g.get(), 2, 6, -1, 1), 1);
    ASSERT_EQ(VELMGRAPH_Offset(g.get(), 1.5, 0.5), 1);
    // Each offset moves both ends and keeps widths 4 and 2.
    EXPECT_EQ(view(g), (View{3.5, 7.5, -0.5, 1.5}));
    ASSERT_EQ(VELMGRAPH_Offset(g.get(), 100, -100), 1);
    // Both axes stop at the ends of the full range without narrowing.
    EXPECT_EQ(view(g), (View{6, 10, -5, -3}));
    ASSERT_EQ(VELMGRAPH_Offset(g.get(), -100, 0), 1);
    EXPECT_EQ(view(g), (View{0, 4, -5, -3}));
    EXPECT_EQ(VELMGRAPH_Offset(g.get(), INFINITY, 0), 0);
    EXPECT_EQ(view(g), (View{0, 4, -5, -3}));

    ASSERT_EQ(VELMGRAPH_ResetZoom(g.get()), 1);
    // Refused, since nothing is selected yet.
    ASSERT_EQ(VELMGRAPH_ZoomSelection(g.get()), 0); // no selection
    ASSERT_EQ(VELMGRAPH_UpdateSelection(g.get(), 8, 2, 20, -1), 1);
    const double *s = state(g).selection;
    // Stored as x from, y from, x to, y to. X is ordered and Y's 20 is clamped to 5.
    EXPECT_EQ((View{s[0], s[1], s[2], s[3]}), (View{2, -1, 8, 5}));
    ASSERT_EQ(VELMGRAPH_ZoomSelection(g.get()), 1);
    // The selection {2, -1, 8, 5} becomes the view 2..8 by -1..5.
    EXPECT_EQ(view(g), (View{2, 8, -1, 5}));
    ASSERT_EQ(VELMGRAPH_UpdateSelection(g.get(), 3, 3, 0, 1), 1);
    // x from equals x to, both 3, so there is no width to zoom to.
    EXPECT_EQ(VELMGRAPH_ZoomSelection(g.get()), 0); // zero width
    ASSERT_EQ(VELMGRAPH_ClearSelection(g.get()), 1);
    // `s` points into the live state, so reading it again shows all four values cleared to 0.
    EXPECT_EQ((View{s[0], s[1], s[2], s[3]}), (View{0, 0, 0, 0}));
}

TEST(GraphState, ChangesRankedByWhatMustBeRedrawnTicksAtFortyPixels)
{
    VELMGRAPHSTATE a, b;
    VELMGRAPHSTATE_Reset(&a);
    EXPECT_EQ(a.changed, 1);
    // A reset state has 2 decimal places on Y.
    EXPECT_EQ(a.yDecimals, 2);
    b = a;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 0);
    b.trackX = 12;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 2);
    b.selection[2] = 1;
    // The track still ranks 2 when the selection differs as well.
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 2); // the track wins
    b.trackX = a.trackX;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 8);
    b.flags |= VELMGRAPHSTATE_FLAG_TITLE;
    // The selection and the title flag together rank 12.
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 12);
    b.viewXMax = 3;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), -1);
    b = a;
    b.yDecimals = 3;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), -1);
    EXPECT_EQ(VELMGRAPHSTATE_Reset(nullptr), 0);
    // Tick steps aim at forty pixels.
    EXPECT_DOUBLE_EQ(VELMGRAPHDRAW_TickStep(400, 10.0), 1.0);     // 40 px per unit
    // 400 pixels over 100 units is 4 pixels per unit, so a step of 10 gives 40 pixels.
    EXPECT_DOUBLE_EQ(VELMGRAPHDRAW_TickStep(400, 100.0), 10.0);   // 4 px per unit
    EXPECT_DOUBLE_EQ(VELMGRAPHDRAW_TickStep(400, 1.0), 0.1);      // 400 px per unit
    // 400 pixels over 0.01 is 40000 pixels per unit, so a step of 0.001 gives 40 pixels.
    EXPECT_DOUBLE_EQ(VELMGRAPHDRAW_TickStep(400, 0.01), 0.001);
    // 200 pixels over 50 units is 4 pixels per unit, so a step of 10 gives 40 pixels.
    EXPECT_DOUBLE_EQ(VELMGRAPHDRAW_TickStep(200, 50.0), 10.0);
    // A zero span or zero pixels gives a step of 0.
    EXPECT_EQ(VELMGRAPHDRAW_TickStep(400, 0.0), 0);
    EXPECT_EQ(VELMGRAPHDRAW_TickStep(0, 1.0), 0);
    EXPECT_EQ(VELMGRAPHDRAW_TickStep(400, INFINITY), 0);
    EXPECT_GT(VELMGRAPHDRAW_TickStep(400, 1e-300), 0); // tiny spans still end
}

} // namespace
