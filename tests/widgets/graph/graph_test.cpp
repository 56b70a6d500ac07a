// The graph model: data sets (storage, sorting, duplicates, statistics, ids, bad
// input), labels, scales and the view (zoom, offset, selection, reset); and the
// graph drawn on a real Qt canvas and driven by the mouse.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "loglines.hpp"
#include "view_support.hpp"
#include "widgets/graph/velmgraph.h"

namespace {

// Graphs owned by a test, and the ramp most graph tests start from.
struct GraphDeleter {
    // std::unique_ptr calls this only when it holds a non-null pointer, so a graph that failed to
    // be created is never passed to VELMGRAPH_Destroy.
    void operator()(_VELMGRAPH *g) const { VELMGRAPH_Destroy(g); }
};
using Graph = std::unique_ptr<_VELMGRAPH, GraphDeleter>;

// Dereferences whatever VELMGRAPH_GetState returns without checking it, so only pass a live graph.
// The tests read through this reference again after each call and see the new values.
const VELMGRAPHSTATE &state(const Graph &g) { return *VELMGRAPH_GetState(g.get()); }

// The view as x from, x to, y from, y to.
using View = std::array<double, 4>;
View view(const Graph &g)
{
    // Fields are read in the order View lists them, so a literal View{2, 7, -5, 3} means X from 2
    // to 7 and Y from -5 to 3.
    return {state(g).viewXMin, state(g).viewXMax, state(g).viewYMin, state(g).viewYMax};
}

// y = x - 5 over [0, 10], both axes auto-scaled with the given X margin and
// the view reset to the full range.
Graph ramp_graph(double x_margin = 0.0)
{
    Graph g(VELMGRAPH_Create());
    // One set of kind 0, the kind the tests store real samples in, with room for 11 samples.
    const int id = VELMGRAPH_CreateDataSet(g.get(), 0, 11);
    float y[11];
    // For i = 0..10 this gives y = -5..5, so each sample lies on y = x - 5 once X is spread over
    // [0, 10].
    for (int i = 0; i < 11; ++i) y[i] = static_cast<float>(i - 5);
    // The 11 samples are spread evenly from 0 to 10, a step of 10 / (11 - 1) = 1.
    VELMGRAPH_SetRealData(g.get(), id, 0.0, 10.0, y, 11);
    VELMGRAPH_SetAutoScale(g.get(), 1, 1);
    // The margin goes on axis 0 (X) only. The tests expect Y to end exactly at -5 and 5, so the Y
    // margin stays at zero.
    VELMGRAPH_SetScaleMargin(g.get(), 0, x_margin);
    // The view is set here from the auto-scaled full range: [0, 10] by [-5, 5], or [-1.5, 11.5] on
    // X with a margin of 1.5.
    VELMGRAPH_ResetZoom(g.get());
    return g;
}

// Each test gets a fresh graph with no data sets, destroyed by GraphDeleter when the fixture ends.
class GraphData : public ::testing::Test {
protected:
    Graph g{VELMGRAPH_Create()};
};

// The union of the sets as x from, x to, y from, y to.
std::array<double, 4> bounds(const Graph &g)
{
    VELMGRAPH graph = g.get();
    // These read across every set in the graph. With no data at all, min X is +inf and max Y is
    // -inf.
    return {VELMGRAPH_GetMinX(graph), VELMGRAPH_GetMaxX(graph), VELMGRAPH_GetMinY(graph), VELMGRAPH_GetMaxY(graph)};
}
using Bounds = std::array<double, 4>;

TEST_F(GraphData, UnsortedPairsAreSortedWithTheirY)
{
    // The set is created with room for 2 samples, yet it takes the 4 pairs below.
    const int id = VELMGRAPH_CreateDataSet(g.get(), 0, 2);
    const float x[] = {3, 1, 2, -1};
    const float y[] = {30, 10, 20, -10};
    // The pairs (3,30), (1,10), (2,20), (-1,-10) are stored sorted by x, and each y stays with its
    // own x.
    ASSERT_EQ(VELMGRAPH_SetRealXYData(g.get(), id, x, y, 4), 1);
    float ox[6], oy[6];
    // The buffers hold 6 but only 4 pairs are stored, so the last two slots come back as 0.
    ASSERT_EQ(VELMGRAPH_GetRealXYData(g.get(), id, ox, oy, 6), 1);
    EXPECT_EQ(std::vector<float>(ox, ox + 6), (std::vector<float>{-1, 1, 2, 3, 0, 0}));
    EXPECT_EQ(std::vector<float>(oy, oy + 6), (std::vector<float>{-10, 10, 20, 30, 0, 0}));
    // Fewer out than stored: only the first samples.
    float small[2], smally[2];
    // With room for 2, the first two sorted pairs come back: (-1,-10) then (1,10).
    ASSERT_EQ(VELMGRAPH_GetRealXYData(g.get(), id, small, smally, 2), 1);
    EXPECT_EQ((std::pair{small[1], smally[1]}), (std::pair{1.0f, 10.0f}));
}

TEST_F(GraphData, DuplicatedXEmptiesTheSetOtherBadValuesLoseNothing)
{
    const int id = VELMGRAPH_CreateDataSet(g.get(), 0, 4);
    const float good_x[] = {0, 1, 2}, good_y[] = {5, 6, 7};
    ASSERT_EQ(VELMGRAPH_SetRealXYData(g.get(), id, good_x, good_y, 3), 1);
    // The value 2 appears at index 0 and again at index 2, and the warning names it as 2.00.
    const float x[] = {2, 1.5f, 2, 4}, y[] = {1, 2, 3, 4};
    // Captures warning lines for as long as `log` lives, so exactly one warning is expected from
    // the next call.
    velmtest::LogLines log(BLDEBUG_KIND_WARNING);
    EXPECT_EQ(VELMGRAPH_SetRealXYData(g.get(), id, x, y, 4), 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("VELMGRAPH_SetRealXYData: Duplicated value ( 2.00) in X data vector!"),
              std::string::npos)
        << log.lines[0];
    // The refused call did not just fail: it also emptied the set's earlier three samples.
    EXPECT_EQ(VELMGRAPH_GetDataLength(g.get(), id), 0);
    EXPECT_EQ(VELMGRAPH_GetProperties(g.get(), id, nullptr, nullptr, nullptr, nullptr), 0);
    // The graph now holds no data at all.
    EXPECT_TRUE(std::isinf(VELMGRAPH_GetMinX(g.get())) && VELMGRAPH_GetMinX(g.get()) > 0);
    EXPECT_TRUE(std::isinf(VELMGRAPH_GetMaxY(g.get())) && VELMGRAPH_GetMaxY(g.get()) < 0);
    // Other bad values are refused and lose nothing.
    ASSERT_EQ(VELMGRAPH_SetRealXYData(g.get(), id, good_x, good_y, 3), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float bad_y[] = {1, nan, 3}, bad_x[] = {0, inf, 2};
    EXPECT_EQ(VELMGRAPH_SetRealXYData(g.get(), id, good_x, bad_y, 3), 0);
    EXPECT_EQ(VELMGRAPH_SetRealXYData(g.get(), id, bad_x, good_y, 3), 0);
    EXPECT_EQ(VELMGRAPH_SetRealData(g.get(), id, 0.0, 1.0, bad_y, 3), 0);
    // An infinite end for the evenly spread X is refused like an infinite x value.
    EXPECT_EQ(VELMGRAPH_SetRealData(g.get(), id, 0.0, INFINITY, good_y, 3), 0);
    EXPECT_EQ(VELMGRAPH_SetRealData(g.get(), id, 0.0, 1.0, good_y, 0), 0);
    EXPECT_EQ(VELMGRAPH_SetRealData(g.get(), id, 0.0, 1.0, good_y, -5), 0);
    // Counts of 0, negative, or above VELMGRAPH_MAX_SAMPLES are all refused.
    EXPECT_EQ(VELMGRAPH_SetRealData(g.get(), id, 0.0, 1.0, good_y, VELMGRAPH_MAX_SAMPLES + 1), 0);
    EXPECT_EQ(VELMGRAPH_SetRealData(g.get(), id, 2.0, 2.0, good_y, 3), 0); // every X equal
    EXPECT_EQ(VELMGRAPH_SetRealXYData(g.get(), id, nullptr, good_y, 3), 0);
    // id + 1 names no set, so the call is refused.
    EXPECT_EQ(VELMGRAPH_SetRealXYData(g.get(), id + 1, good_x, good_y, 3), 0);
    EXPECT_EQ(VELMGRAPH_GetDataLength(g.get(), id), 3);
    // CreateDataSet returns -1 for a negative size, a size too large to fit, a negative kind, or a
    // null graph.
    EXPECT_EQ(VELMGRAPH_CreateDataSet(g.get(), 0, -1), -1);
    EXPECT_EQ(VELMGRAPH_CreateDataSet(g.get(), 0, INT64_MAX), -1);
    EXPECT_EQ(VELMGRAPH_CreateDataSet(g.get(), -3, 4), -1);
    EXPECT_EQ(VELMGRAPH_CreateDataSet(nullptr, 0, 4), -1);
    float o[2];
    // A window with zero samples requested is refused with 0.
    EXPECT_EQ(VELMGRAPH_ExtractDataWindow(g.get(), id, 0, 1, o, o, 0), 0);
}

TEST_F(GraphData, EvenlySpacedDataAndStatisticsOverSets)
{
    // A set created with size 0 still accepts data later.
    const int a = VELMGRAPH_CreateDataSet(g.get(), 0, 0);
    const int b = VELMGRAPH_CreateDataSet(g.get(), 0, 0);
    const float ya[] = {1, -2, 3, 0, 5};
    ASSERT_EQ(VELMGRAPH_SetRealData(g.get(), a, 10.0, 12.0, ya, 5), 1);
    float x[5], y[5];
    // 5 samples over [10, 12] are 2 / (5 - 1) = 0.5 apart: 10, 10.5, 11, 11.5, 12.
    ASSERT_EQ(VELMGRAPH_GetRealXYData(g.get(), a, x, y, 5), 1);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(x[i], 10.0f + 0.5f * i);
    const float yb[] = {-7, 1};
    ASSERT_EQ(VELMGRAPH_SetRealData(g.get(), b, -1.0, 11.0, yb, 2), 1);
    // The union takes X from -1 (b) to 12 (a), and Y from -7 (b) to 5 (a).
    EXPECT_EQ(bounds(g), (Bounds{-1, 12, -7, 5}));
    float mnx, mxx, mny, mxy;
    // GetProperties describes set a alone, so Y runs from -2 to 5 with b ignored.
    ASSERT_EQ(VELMGRAPH_GetProperties(g.get(), a, &mnx, &mxx, &mny, &mxy), 1);
    EXPECT_EQ((std::pair{mny, mxy}), (std::pair{-2.0f, 5.0f}));
    // Removing a set shrinks the union to the other one.
    ASSERT_EQ(VELMGRAPH_RemoveDataSet(g.get(), b), 1);
    EXPECT_EQ(bounds(g), (Bounds{10, 12, -2, 5}));
}

TEST_F(GraphData, IdsOnlyGrowListsFollowKindAndOrderSetsRegrow)
{
    EXPECT_EQ(VELMGRAPH_DataSetCount(g.get()), 0);
    velmtest::LogLines log(BLDEBUG_KIND_LOG);
    // Ids come in creation order (0, 1, 2) whatever the kind, and each creation writes one log
    // line.
    const int a = VELMGRAPH_CreateDataSet(g.get(), 0, 1);
    const int b = VELMGRAPH_CreateDataSet(g.get(), 1, 1);
    const int c = VELMGRAPH_CreateDataSet(g.get(), 0, 1);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[2].find("Dataset 2 created"), std::string::npos) << log.lines[2];
    EXPECT_EQ((std::array{a, b, c}), (std::array{0, 1, 2}));
    EXPECT_STREQ(VELMGRAPH_GetDataLabel(g.get(), c), "DataSet #2");
    EXPECT_EQ(VELMGRAPH_GetDataType(g.get(), b), 1);
    // A set of kind 1 reports -1 for its length.
    EXPECT_EQ(VELMGRAPH_GetDataLength(g.get(), b), -1); // not real data
    int ids[4] = {-9, -9, -9, -9};
    // Returns how many ids it wrote. Only kind 0 matches, in id order, so b is skipped.
    EXPECT_EQ(VELMGRAPH_FindListOfIds(g.get(), 0, ids, 4), 2);
    EXPECT_EQ((std::pair{ids[0], ids[1]}), (std::pair{a, c}));
    // With room for 1 id, the count is capped at 1.
    EXPECT_EQ(VELMGRAPH_FindListOfIds(g.get(), 0, ids, 1), 1);
    EXPECT_EQ(VELMGRAPH_FindListOfIds(g.get(), 0, nullptr, 4), -1);
    ASSERT_EQ(VELMGRAPH_RemoveDataSet(g.get(), b), 1);
    EXPECT_EQ(VELMGRAPH_ExistsDataSet(g.get(), b), 0);
    // Removing an id that is already gone returns 0.
    EXPECT_EQ(VELMGRAPH_RemoveDataSet(g.get(), b), 0);
    EXPECT_EQ(VELMGRAPH_NextDataSet(g.get(), a), c); // skips the removed id
    // A new set never reuses a removed id.
    EXPECT_EQ(VELMGRAPH_CreateDataSet(g.get(), 0, 1), 3);
    const std::string long_label(300, 'q');
    ASSERT_EQ(VELMGRAPH_SetDataLabel(g.get(), a, long_label.c_str()), 1);
    // A 300-character label is kept as its first 255 characters.
    EXPECT_EQ(std::string(VELMGRAPH_GetDataLabel(g.get(), a)), long_label.substr(0, 255));
    ASSERT_EQ(VELMGRAPH_RemoveAllDataSets(g.get()), 1);
    EXPECT_EQ(VELMGRAPH_DataSetCount(g.get()), 0);
    // Fewer samples than before drop the old tail.
    const int id = VELMGRAPH_CreateDataSet(g.get(), 0, 2);
    const std::vector<float> many(1000, 9.0f);
    const float few[] = {4, 5};
    ASSERT_EQ(VELMGRAPH_SetRealData(g.get(), id, 0.0, 999.0, many.data(), 1000), 1);
    ASSERT_EQ(VELMGRAPH_SetRealData(g.get(), id, 0.0, 1.0, few, 2), 1);
    // If the old samples with value 9 still counted, max Y would be 9; it is 5, so only {4, 5}
    // remain.
    EXPECT_EQ(VELMGRAPH_GetMaxY(g.get()), 5);
}

TEST_F(GraphData, TitleUnitsAndDecimals)
{
    const std::string forty(40, 't');
    ASSERT_EQ(VELMGRAPH_SetTitle(g.get(), forty.c_str()), 1);
    // The title is cut to 31 characters, and setting it raises the title flag.
    EXPECT_EQ(std::string(VELMGRAPH_GetTitle(g.get())), forty.substr(0, 31));
    EXPECT_TRUE(state(g).flags & VELMGRAPHSTATE_FLAG_TITLE);
    ASSERT_EQ(VELMGRAPH_SetTitle(g.get(), ""), 1);
    // An empty title clears both the title, which reads back as null, and the flag.
    EXPECT_EQ(VELMGRAPH_GetTitle(g.get()), nullptr);
    EXPECT_FALSE(state(g).flags & VELMGRAPHSTATE_FLAG_TITLE);

    ASSERT_EQ(VELMGRAPH_SetScaleUnit(g.get(), 1, "dBFSxyz!"), 1);
    // The 8-character unit comes back as its first seven characters.
    EXPECT_STREQ(VELMGRAPH_GetScaleUnit(g.get(), 1), "dBFSxyz");
    // A null unit clears the unit.
    ASSERT_EQ(VELMGRAPH_SetScaleUnit(g.get(), 1, nullptr), 1);
    EXPECT_EQ(VELMGRAPH_GetScaleUnit(g.get(), 1), nullptr);

    ASSERT_EQ(VELMGRAPH_SetScaleDecimalPlaces(g.get(), 0, 9), 1);
    ASSERT_EQ(VELMGRAPH_SetScaleDecimalPlaces(g.get(), 1, -4), 1);
    // Decimal places are clamped into 0..3: 9 becomes 3 and -4 becomes 0.
    EXPECT_EQ(VELMGRAPH_GetScaleDecimalPlaces(g.get(), 0), 3);
    EXPECT_EQ(VELMGRAPH_GetScaleDecimalPlaces(g.get(), 1), 0);

    // Only axes 0 and 1 exist, so axis 2 and axis -1 are refused.
    EXPECT_EQ(VELMGRAPH_SetScaleUnit(g.get(), 2, "s"), 0);
    EXPECT_EQ(VELMGRAPH_SetScaleDecimalPlaces(g.get(), -1, 1), 0);
    EXPECT_EQ(VELMGRAPH_SetAutoScale(g.get(), 5, 1), 0);
    EXPECT_EQ(VELMGRAPH_SetScaleViewLimit(g.get(), 2, 0, 1), 0);
    // A NaN margin is refused.
    EXPECT_EQ(VELMGRAPH_SetScaleMargin(g.get(), 0, NAN), 0);
}

TEST(GraphView, AutoScaleUsesMarginsAndHardLimits)
{
    Graph g = ramp_graph(1.5);
    // With the X margin of 1.5, X spans 0 - 1.5 to 10 + 1.5. Y has no margin and stays at -5..5.
    EXPECT_EQ(view(g), (View{-1.5, 11.5, -5, 5}));
    // Hard limits cut the full range; given in either order.
    ASSERT_EQ(VELMGRAPH_SetScaleViewLimit(g.get(), 0, 8.0, 0.0), 1);
    ASSERT_EQ(VELMGRAPH_ResetZoomHorz(g.get()), 1);
    // The limit given as (8, 0) acts as [0, 8] and cuts [-1.5, 11.5] down to it. Y is left as it
    // was.
    EXPECT_EQ(view(g), (View{0, 8, -5, 5}));
    // Without auto-scale the full range stays where it was.
    ASSERT_EQ(VELMGRAPH_SetAutoScale(g.get(), 0, 0), 1);
    // The reset view still ends at 8, the end set by the hard limit, not at 100.
    ASSERT_EQ(VELMGRAPH_SetScaleViewArea(g.get(), 0, -100, 100), 1);
    ASSERT_EQ(VELMGRAPH_ResetZoomHorz(g.get()), 1);
    EXPECT_DOUBLE_EQ(state(g).viewXMax, 8);
}

// Zooms are ordered, clamped into the full range and skip the current view;
// offsets stop at the ends without narrowing; the selection is ordered and clamped.
TEST(GraphView, ZoomOffsetAndSelection)
{
    Graph g = ramp_graph();
    // The ends are given in reverse and stored as 2..7. Y's -50 is clamped to -5, the bottom of
    // the full range.
    ASSERT_EQ(VELMGRAPH_ZoomHorz(g.get(), 7.0, 2.0), 1);
    ASSERT_EQ(VELMGRAPH_ZoomVert(g.get(), -50.0, 3.0), 1);
    EXPECT_EQ(view(g), (View{2, 7, -5, 3}));
    // Clears the flag through the const reference by hand, so the next call can show whether it
    // sets the flag again.
    const_cast<VELMGRAPHSTATE &>(state(g)).changed = 0;
    ASSERT_EQ(VELMGRAPH_ZoomHorz(g.get(), 2.0, 7.0), 1);
    EXPECT_EQ(state(g).changed, 0); // same view: nothing to redraw
    // Zoom sets both ranges in one call, and because the view differs the change flag goes back to
    // 1.
    ASSERT_EQ(VELMGRAPH_Zoom(g.get(), 1, 3, -1, 1), 1);
    EXPECT_EQ(state(g).changed, 1);
    EXPECT_EQ(view(g), (View{1, 3, -1, 1}));
    // A NaN end is refused with 0.
    EXPECT_EQ(VELMGRAPH_ZoomHorz(g.get(), NAN, 1), 0);
    ASSERT_EQ(VELMGRAPH_ResetZoom(g.get()), 1);
    EXPECT_EQ(view(g), (View{0, 10, -5, 5}));

    ASSERT_EQ(VELMGRAPH_Zoom(g.get(), 2, 6, -1, 1), 1);
    // The view 2..6 by -1..1 moves to 3.5..7.5 by -0.5..1.5, keeping widths 4 and 2.
    ASSERT_EQ(VELMGRAPH_Offset(g.get(), 1.5, 0.5), 1);
    EXPECT_EQ(view(g), (View{3.5, 7.5, -0.5, 1.5}));
    // X stops at 10 and Y at -5 while keeping their widths: 6..10 and -5..-3.
    ASSERT_EQ(VELMGRAPH_Offset(g.get(), 100, -100), 1);
    EXPECT_EQ(view(g), (View{6, 10, -5, -3}));
    ASSERT_EQ(VELMGRAPH_Offset(g.get(), -100, 0), 1);
    EXPECT_EQ(view(g), (View{0, 4, -5, -3}));
    // An infinite offset is refused, and the view is left untouched.
    EXPECT_EQ(VELMGRAPH_Offset(g.get(), INFINITY, 0), 0);
    EXPECT_EQ(view(g), (View{0, 4, -5, -3}));

    ASSERT_EQ(VELMGRAPH_ResetZoom(g.get()), 1);
    // The selection is stored as x from, y from, x to, y to. X is ordered to 2..8 and Y's 20 is
    // clamped to 5, giving {2, -1, 8, 5}.
    ASSERT_EQ(VELMGRAPH_UpdateSelection(g.get(), 8, 2, 20, -1), 1);
    const double *s = state(g).selection;
    EXPECT_EQ((View{s[0], s[1], s[2], s[3]}), (View{2, -1, 8, 5}));
}

TEST(GraphState, ChangesRankedByWhatMustBeRedrawnTicksAtFortyPixels)
{
    VELMGRAPHSTATE a, b;
    VELMGRAPHSTATE_Reset(&a);
    EXPECT_EQ(a.changed, 1);
    b = a;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 0);
    b.trackX = 12;
    // A moved track ranks 2, and it stays 2 even when the selection also differs.
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 2);
    b.selection[2] = 1;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 2); // the track wins
    b.trackX = a.trackX;
    // A selection change alone ranks 8, and adding the title flag gives 12.
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 8);
    b.flags |= VELMGRAPHSTATE_FLAG_TITLE;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), 12);
    b.viewXMax = 3;
    // A change to the view or to the decimals gives -1, which wins over every other difference.
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), -1);
    b = a;
    b.yDecimals = 3;
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&a, &b), -1);
    // Tick steps aim at forty pixels.
    EXPECT_DOUBLE_EQ(VELMGRAPHDRAW_TickStep(400, 10.0), 1.0);     // 40 px per unit
    // An infinite span gives a step of 0.
    EXPECT_EQ(VELMGRAPHDRAW_TickStep(400, INFINITY), 0);
    EXPECT_GT(VELMGRAPHDRAW_TickStep(400, 1e-300), 0); // tiny spans still end
}

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Plot area without a title: margins 5, scale column 40 wide, scale row 20 high.
constexpr int kLeft = 45, kRight = 314, kTop = 5, kBottom = 174;
QImage draw(VELMGRAPH graph)
{
    viewtest::Canvas canvas(kWidth, kHeight);
    QPainter painter;
    VELMCANVAS_BeginDraw(canvas.get(), &painter);
    EXPECT_EQ(VELMGRAPH_Draw(canvas.get(), graph), 1); // selects its target itself
    VELMCANVAS_EndDraw(canvas.get());
    return canvas.output();
}

int column_of(double x) { return kLeft + static_cast<int>(std::lround(x / 10.0 * (kRight - kLeft))); }
// Y grows upward, so the row counts back from kBottom. For example, y = -2 gives 174 - round(0.3 *
// 169) = 123.
int row_of(double y) { return kBottom - static_cast<int>(std::lround((y + 5.0) / 10.0 * (kBottom - kTop))); }
// One pixel in data units for the full ramp view, about 0.037 in X and 0.059 in Y. This is the
// rounding allowed after a rubber band.
constexpr double kPixelX = 10.0 / (kRight - kLeft);
constexpr double kPixelY = 10.0 / (kBottom - kTop);

struct Recorder {
    std::vector<std::pair<uint32_t, intptr_t>> events;
    static int handler(const BLNotifyEvent *e, void *user)
    {
        // Records each event's code together with data1 read as an integer (the hover kind for
        // MOUSEOVER events).
        static_cast<Recorder *>(user)->events.emplace_back(e->event, reinterpret_cast<intptr_t>(e->data1));
        return 1;
    }
};

// A handler that calls back into the graph while an input call runs.
struct Reentrant {
    VELMGRAPH graph;
    int answer = -1;
    static int handler(const BLNotifyEvent *e, void *user)
    {
        auto *self = static_cast<Reentrant *>(user);
        // A MouseMove made while MouseDown is still running. Its result lands in `answer`, which
        // stays -1 if the handler never runs.
        if (e->event == VELMGRAPH_EVENT_MOUSEDOWN) self->answer = VELMGRAPH_MouseMove(self->graph, 10, 10, 0);
        return 1;
    }
};

TEST(GraphControl, MouseInputIsRefusedBeforeTheFirstDraw)
{
    Graph g = ramp_graph();
    EXPECT_EQ(VELMGRAPH_MouseDown(g.get(), 100, 100, VELMGRAPH_BUTTON_LEFT), 0);
    EXPECT_EQ(VELMGRAPH_MouseMove(g.get(), 100, 100, 0), 0);
    EXPECT_EQ(VELMGRAPH_AccKeyDown(g.get(), VELMGRAPH_KEY_TRACK), 0);
    viewtest::Canvas idle(kWidth, kHeight);
    EXPECT_EQ(VELMGRAPH_Draw(idle.get(), g.get()), 0); // no draw begun
    // After one draw the same move is accepted.
    draw(g.get());
    EXPECT_EQ(VELMGRAPH_MouseMove(g.get(), 100, 100, 0), 1);
    // The drawer belongs to the graph: asking again gives the same one.
    VELMGRAPHDRAW drawer = VELMGRAPHDRAW_Create(g.get());
    ASSERT_NE(drawer, nullptr);
    // Asking for a drawer again returns the one the graph already owns, not a new one.
    EXPECT_EQ(VELMGRAPHDRAW_Create(g.get()), drawer);
    // Update with null arguments is refused.
    EXPECT_EQ(VELMGRAPHDRAW_Update(drawer, nullptr, nullptr), 0);
    // The drawer's own steps: a key enables the track, the mouse shows it.
    EXPECT_EQ(VELMGRAPHCONTROL_AccKeyDown(drawer, VELMGRAPH_KEY_TRACK), 1);
    EXPECT_EQ(state(g).trackEnabled, 1);
    // The point (150, 100) lies inside the plot area (45..314 by 5..174), so the track becomes
    // visible.
    EXPECT_EQ(VELMGRAPHCONTROL_MousePositionUpdated(drawer, 150, 100), 1);
    EXPECT_EQ(state(g).trackVisible, 1);
    EXPECT_EQ(VELMGRAPHCONTROL_AccKeyDown(nullptr, VELMGRAPH_KEY_TRACK), 0);
}

TEST(GraphControl, RubberBandSelectionZoomsToItAndClears)
{
    Graph g = ramp_graph();
    draw(g.get());
    // The press at (2, -2) lands on pixel (99, 123), and the drag goes to (6, 3), which is pixel
    // (206, 39).
    ASSERT_EQ(VELMGRAPH_MouseDown(g.get(), column_of(2), row_of(-2), VELMGRAPH_BUTTON_LEFT), 1);
    ASSERT_EQ(VELMGRAPH_MouseMove(g.get(), column_of(6), row_of(3), VELMGRAPH_BUTTON_LEFT), 1);
    ASSERT_EQ(VELMGRAPH_MouseUp(g.get(), column_of(6), row_of(3), 0), 1);
    // The pixel rounding can move each edge by up to one pixel, hence the tolerances.
    EXPECT_NEAR(state(g).viewXMin, 2, kPixelX);
    EXPECT_NEAR(state(g).viewXMax, 6, kPixelX);
    EXPECT_NEAR(state(g).viewYMin, -2, kPixelY);
    EXPECT_NEAR(state(g).viewYMax, 3, kPixelY);
    // Zooming to the band clears the selection.
    EXPECT_EQ(state(g).selection[2], 0);
    // A double click on the plot brings the whole range back.
    draw(g.get());
    ASSERT_EQ(VELMGRAPH_MouseDblClick(g.get(), 150, 100, VELMGRAPH_BUTTON_LEFT), 1);
    EXPECT_EQ(view(g), (View{0, 10, -5, 5}));
}

TEST(GraphControl, PansFollowTheMouseAndStopAtTheEnds)
{
    Graph g = ramp_graph();
    VELMGRAPH_Zoom(g.get(), 2, 6, -2, 2);
    draw(g.get());
    // The view is 4 units wide across 269 pixels.
    const double unitsPerPixelX = 4.0 / (kRight - kLeft);
    // Pan key held: dragging the plot 50 pixels left moves the view right.
    ASSERT_EQ(VELMGRAPH_AccKeyDown(g.get(), VELMGRAPH_KEY_PAN), 1);
    ASSERT_EQ(VELMGRAPH_MouseDown(g.get(), 200, 90, VELMGRAPH_BUTTON_LEFT), 1);
    ASSERT_EQ(VELMGRAPH_MouseMove(g.get(), 150, 90, VELMGRAPH_BUTTON_LEFT), 1);
    // A drag of -50 pixels moves X from 2 to about 2 + 50 * 4 / 269, roughly 2.74.
    EXPECT_NEAR(state(g).viewXMin, 2 + 50 * unitsPerPixelX, 1e-9);
    EXPECT_EQ(state(g).selection[2], 0); // panning selects nothing
    // Far past the end: the view stops at the full range, same width.
    ASSERT_EQ(VELMGRAPH_MouseMove(g.get(), -2000, 90, VELMGRAPH_BUTTON_LEFT), 1);
    // The view's width of 4 is kept while it is pushed against 10.
    EXPECT_EQ((std::pair{state(g).viewXMin, state(g).viewXMax}), (std::pair{6.0, 10.0}));
    ASSERT_EQ(VELMGRAPH_MouseUp(g.get(), -2000, 90, 0), 1);
    ASSERT_EQ(VELMGRAPH_AccKeyUp(g.get(), VELMGRAPH_KEY_PAN), 1);
    // The vertical scale pans Y only.
    ASSERT_EQ(VELMGRAPH_MouseDown(g.get(), 20, 100, VELMGRAPH_BUTTON_LEFT), 1);
    ASSERT_EQ(VELMGRAPH_MouseMove(g.get(), 20, 120, VELMGRAPH_BUTTON_LEFT), 1);
    ASSERT_EQ(VELMGRAPH_MouseUp(g.get(), 20, 120, 0), 1);
    EXPECT_NEAR(state(g).viewYMin, -2 + 20 * 4.0 / (kBottom - kTop), 1e-9);
    EXPECT_DOUBLE_EQ(state(g).viewXMin, 6);
    // Double click on the horizontal scale resets X alone.
    ASSERT_EQ(VELMGRAPH_MouseDblClick(g.get(), 150, kBottom + 10, VELMGRAPH_BUTTON_LEFT), 1);
    EXPECT_DOUBLE_EQ(state(g).viewXMin, 0);
    EXPECT_GT(state(g).viewYMin, -2);
    // The wheel changes nothing.
    const VELMGRAPHSTATE before = state(g);
    EXPECT_EQ(VELMGRAPH_MouseWheel(g.get(), 150, 90, 120), 1);
    EXPECT_EQ(VELMGRAPH_MouseHWheel(g.get(), 150, 90, -120), 1);
    // A rank of 0 means that no field EvalChanges compares has moved.
    EXPECT_EQ(VELMGRAPHSTATE_EvalChanges(&before, &state(g)), 0);
}

TEST(GraphControl, HoverKindsTrackAndKeysAreAnnounced)
{
    Graph g = ramp_graph();
    draw(g.get());
    Recorder rec;
    ASSERT_EQ(VELMGRAPH_AddEventHandler(g.get(), &Recorder::handler, &rec), 1);
    VELMGRAPH_MouseMove(g.get(), 20, 100, 0);           // left scale
    VELMGRAPH_MouseMove(g.get(), 150, kBottom + 10, 0); // bottom scale
    VELMGRAPH_MouseMove(g.get(), 150, 100, 0);          // plot
    // An event fires only when the region under the mouse changes, so these six moves give five
    // events.
    VELMGRAPH_MouseMove(g.get(), 151, 101, 0);          // still the plot: no event
    // (2, 2) lies in the outer margin, inside the widget but outside both the plot and the scales.
    VELMGRAPH_MouseMove(g.get(), 2, 2, 0);              // the corner
    // x = 500 is beyond the 320-pixel width.
    VELMGRAPH_MouseMove(g.get(), 500, 2, 0);            // outside
    const std::vector<intptr_t> expected = {VELMGRAPH_OVER_VSCALE_LEFT, VELMGRAPH_OVER_HSCALE_BOTTOM,
                                            VELMGRAPH_OVER_PLOT, VELMGRAPH_OVER_WIDGET, VELMGRAPH_OVER_NONE};
    std::vector<intptr_t> kinds;
    for (const auto &[code, kind] : rec.events) {
        EXPECT_EQ(code, VELMGRAPH_EVENT_MOUSEOVER);
        kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, expected);
    // Over the plot the track follows the mouse; elsewhere it hides.
    VELMGRAPH_MouseMove(g.get(), 120, 60, 0);
    EXPECT_EQ(state(g).trackVisible, 1);
    // The track holds the mouse position in widget pixels.
    EXPECT_EQ((std::pair{state(g).trackX, state(g).trackY}), (std::pair{120, 60}));
    VELMGRAPH_MouseMove(g.get(), 20, 60, 0);
    EXPECT_EQ(state(g).trackVisible, 0);
    ASSERT_EQ(VELMGRAPH_AccKeyDown(g.get(), VELMGRAPH_KEY_TRACK), 1);
    EXPECT_EQ(state(g).trackEnabled, 1);
    ASSERT_EQ(VELMGRAPH_AccKeyUp(g.get(), VELMGRAPH_KEY_TRACK), 1);
    EXPECT_EQ(state(g).trackEnabled, 0);
    rec.events.clear();
    ASSERT_EQ(VELMGRAPH_AccKeyDown(g.get(), VELMGRAPH_KEY_PAN), 1);
    // Pressing the pan key also fires one MOUSEOVER event.
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].first, VELMGRAPH_EVENT_MOUSEOVER);
    VELMGRAPH_DelEventHandler(g.get(), &Recorder::handler, &rec);
    // Input from an event handler is refused.
    Reentrant re{g.get()};
    ASSERT_EQ(VELMGRAPH_AddEventHandler(g.get(), &Reentrant::handler, &re), 1);
    // MouseDown still returns 1 even though the nested move was refused.
    ASSERT_EQ(VELMGRAPH_MouseDown(g.get(), 150, 100, 0), 1);
    EXPECT_EQ(re.answer, 0);
    VELMGRAPH_DelEventHandler(g.get(), &Reentrant::handler, &re);
}


TEST(GraphPicture, TwoSetsAndGraphsWithoutData)
{
    Graph g(VELMGRAPH_Create());
    const int a = VELMGRAPH_CreateDataSet(g.get(), 0, 64);
    const int b = VELMGRAPH_CreateDataSet(g.get(), 0, 64);
    std::vector<float> sine(64), decay(16);
    for (int i = 0; i < 64; ++i) sine[i] = 0.8f * std::sin(i * 0.2f);
    for (int i = 0; i < 16; ++i) decay[i] = std::exp(-0.25f * i) - 0.5f;
    ASSERT_EQ(VELMGRAPH_SetRealData(g.get(), a, 0.0, 6.3, sine.data(), 64), 1);
    // Set b spreads only 16 samples over the same 0..6.3 as set a's 64, so its samples are 0.42
    // apart against 0.1 for a.
    ASSERT_EQ(VELMGRAPH_SetRealData(g.get(), b, 0.0, 6.3, decay.data(), 16), 1);
    VELMGRAPH_SetTitle(g.get(), "Response");
    VELMGRAPH_SetScaleUnit(g.get(), 0, "s");
    VELMGRAPH_SetScaleUnit(g.get(), 1, "V");
    VELMGRAPH_SetScaleDecimalPlaces(g.get(), 0, 1);
    VELMGRAPH_SetScaleDecimalPlaces(g.get(), 1, 2);
    VELMGRAPH_SetAutoScale(g.get(), 1, 1);
    VELMGRAPH_SetScaleMargin(g.get(), 1, 0.1);
    VELMGRAPH_ResetZoom(g.get());
    VELMGRAPH_UpdateSelection(g.get(), 1.0, 2.5, -0.5, 0.6);
    VELMGRAPH_EnablePositionTrack(g.get());
    VELMGRAPH_PositionTrackVisible(g.get(), 1);
    VELMGRAPH_UpdatePositionTrack(g.get(), 230, 70);
    // Compares the frame with the stored reference image named graph_two_sets.
    EXPECT_TRUE(velmtest::MatchesGolden(draw(g.get()), "graph_two_sets"));
    EXPECT_EQ(state(g).changed, 0); // drawn
    // Empty and flat graphs draw only the background and frame: no fill colour.
    Graph none(VELMGRAPH_Create());
    EXPECT_EQ(draw(none.get()).width(), kWidth); // zero-width view
    const int id = VELMGRAPH_CreateDataSet(none.get(), 0, 1);
    const float one = 2.0f;
    ASSERT_EQ(VELMGRAPH_SetRealData(none.get(), id, 3.0, 3.0, &one, 1), 1);
    VELMGRAPH_ResetZoom(none.get());
    const QImage flat = draw(none.get());
    int filled = 0;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x) {
            const QColor c = flat.pixelColor(x, y);
            // Counts strong blue pixels with little red, which stand for the fill colour. None may
            // appear.
            if (c.blue() > 150 && c.red() < 80) ++filled;
        }
    EXPECT_EQ(filled, 0);
}

} // namespace
