// Pointer gestures on a real drawn view, through the document's input entry points.
#include <algorithm>
#include <climits>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "core/velmnavigation.h"
#include "drawn_view.hpp"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"
#include "platform/nativetimer.h"
#include "render/view/velmoverlays.h"
#include "sound/sound_support.hpp"
#include "sound/velmplay.h"

namespace {

// Passed to open as the view flags, which draw stores as draw property 2 before the first draw.
constexpr uint32_t kWaveNavigator = 0x1 | 0x4000;
// Bits for the flags argument of the mouse calls, ORed together as needed, e.g. kPrimary | kAdd |
// kExtend to cut a hole in a selection.
constexpr uint32_t kPrimary = 0x20, kAdd = 0x02, kExtend = 0x08, kBox = 0x80;
// The length of the signal SetUp opens: 2.0 seconds × 8000 Hz = 16000 samples, so views and
// selections end at most here.
constexpr int64_t kSamples = 16000;

// Keeps the code of every notification the document sends to the handler SetUp registers, in
// arrival order, so tests can count how often one arrived.
struct Events {
    std::vector<uint32_t> kinds;
    // Matches the handler signature VELMAUDIO_AddEventHandler takes; user must be the Events
    // pointer given when registering, and 1 is returned for every event.
    static int handle(const BLNotifyEvent *e, void *user)
    {
        static_cast<Events *>(user)->kinds.push_back(e->event);
        return 1;
    }
    // Counts over everything recorded so far, so successive checks compare running totals, e.g. 1,
    // 1, 1, 2, 2 in the hover test.
    int count(uint32_t kind) const { return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind)); }
};

// The pumped timers' clock, moved by hand.
uint64_t clock_now(void *user) { return *static_cast<uint64_t *>(user); }

// Each test gets a 420-row view of two seconds of stereo audio and a clock moved only by pump, so
// timer-driven behaviour depends on pump calls alone.
class Gestures : public DrawnView {
protected:
    void SetUp() override
    {
        // The test clock is installed before open, so the document is opened and drawn with it
        // already in place.
        VELMNATIVE_SetClock(clock_now, &now);
        open(420, kWaveNavigator, 2.0);
        // Registered after open, so any events sent while opening and drawing first are not
        // recorded.
        ASSERT_TRUE(VELMAUDIO_AddEventHandler(doc, Events::handle, &events));
    }
    void TearDown() override
    {
        // The document is closed before the clock is removed, so the test clock stays in place for
        // the whole close.
        DrawnView::TearDown();
        VELMNATIVE_SetClock(nullptr, nullptr);
    }
    const _VELMRECT &area() const { return lane(0).area; }
    // Shadows DrawnView::mid_y(rect), so the handle rectangles below use the qualified name.
    int mid_y() const { return DrawnView::mid_y(area()); }
    using Range = std::pair<int64_t, int64_t>;
    // Pairs compare as (begin, end), so one EXPECT_EQ checks both bounds.
    Range view() const { return {VELMAUDIO_ViewBegin(doc), VELMAUDIO_ViewEnd(doc)}; }
    Range selection() const { return {VELMAUDIO_SelectionBegin(doc), VELMAUDIO_SelectionEnd(doc)}; }
    // Advances the clock by ms and then pumps, so only timers due within that span can fire; the
    // pumped result is returned but the tests ignore it.
    int pump(uint64_t ms)
    {
        now += ms;
        return VELMNATIVE_PumpTimers();
    }

    // The clock's current time, read by clock_now through the pointer SetUp hands to
    // VELMNATIVE_SetClock.
    uint64_t now = 1000;
    Events events;
};

TEST_F(Gestures, DragsSelectExtendAddAndSubtract)
{
    // Columns 100, 300, 400 and 500 into lane 0, so a < b < c < e and the ranges built from them
    // are in order.
    const int a = area().left + 100, b = area().left + 300, c = area().left + 400, e = area().left + 500;
    drag(a, mid_y(), b, mid_y(), kPrimary);
    // A plain drag selects from the press column's sample to the release column's sample.
    EXPECT_EQ(selection(), (Range{sample_at(a), sample_at(b)}));
    // Extend: a press alone already selects, from the nearest border.
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, c, mid_y(), kPrimary | kExtend));
    EXPECT_TRUE(VELMAUDIO_IsSelecting(doc));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, c, mid_y(), kPrimary | kExtend));
    // c is 100 columns from b and 300 from a, so the nearer border b moves to c while a stays.
    EXPECT_EQ(selection(), (Range{sample_at(a), sample_at(c)}));
    // Add a second range, then cut a hole into the first.
    drag(e, mid_y(), e + 50, mid_y(), kPrimary | kAdd);
    // e lies past c, so the added range does not touch the first and becomes a separate chunk,
    // index 1.
    ASSERT_EQ(VELMAUDIO_SelectionChunkCount(doc), 2);
    EXPECT_EQ(VELMAUDIO_SelectionChunkBegin(doc, 1), sample_at(e));
    drag(b - 20, mid_y(), b + 20, mid_y(), kPrimary | kAdd | kExtend);
    // b ± 20 lies inside the chunk [a, c]; with add and extend it splits that chunk in two, giving
    // three.
    EXPECT_EQ(VELMAUDIO_SelectionChunkCount(doc), 3);
    // A selection's handle slides its end.
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 4000, 8000));
    draw();
    // The overlay holds the slider rectangles only after the selection has been drawn.
    ASSERT_EQ(drawer()->overlay.selectionSliderCount, 1);
    const _VELMRECT handle = drawer()->overlay.selectionSliders[0].end;
    const int x = mid_x(handle), y = DrawnView::mid_y(handle);
    grab_and_move(handle, 0x8000A00u, 60);
    EXPECT_TRUE(VELMCONTROL_IsSlidingSelection(drawer()));
    // While the button is held the sliding sample already follows the pointer 60 columns on.
    EXPECT_EQ(VELMCONTROL_GetSlidingSelectionSample(drawer()), sample_at(x + 60));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, x + 60, y, kPrimary));
    // The release commits: the begin, 4000, stays and the end becomes the release column's sample.
    EXPECT_EQ(selection(), (Range{4000, sample_at(x + 60)}));
}

TEST_F(Gestures, DraggingPastTheRightEdgeScrollsUpToTheLimit)
{
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 0, 4000));
    draw();
    // Samples per display column, read as the difference between the real x of columns 1 and 0
    // after zooming 4000 samples into the display.
    const int64_t spp = std::llround(VELMDRAW_ConvertDisplayXtoRealX(drawer(), 1)) -
                        std::llround(VELMDRAW_ConvertDisplayXtoRealX(drawer(), 0));
    // The last column of the display, in canvas coordinates.
    const int right = drawer()->display.left + drawer()->display.width - 1;
    const int64_t anchor = sample_at(area().left + 100);
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, area().left + 100, mid_y(), kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, right - 10, mid_y(), kPrimary));
    const int64_t before = VELMAUDIO_ViewBegin(doc);
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, right + 11, mid_y(), kPrimary));
    // From 10 columns inside to 11 past the last column, the view scrolls by exactly ten columns'
    // worth of samples.
    EXPECT_EQ(VELMAUDIO_ViewBegin(doc) - before, spp * 10);
    // Each round redraws, so the next move is hit-tested on the scrolled layout; every move lands
    // 300 columns past the edge, and the end may reach but never pass the limit.
    for (int i = 0; i < 12; ++i) {
        draw();
        ASSERT_TRUE(VELMAUDIO_MouseMove(doc, right + 300, mid_y(), kPrimary));
        ASSERT_LE(VELMAUDIO_ViewEnd(doc), VELMAUDIO_ViewEndLimit(doc));
    }
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc), VELMAUDIO_ViewEndLimit(doc));
    draw();
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, right, mid_y(), kPrimary));
    // The selection runs from the press's sample to 16000, the signal's end.
    EXPECT_EQ(selection(), (Range{anchor, kSamples})); // followed to the signal's end
}

TEST_F(Gestures, NavigatorWindowBordersAndDoubleClick)
{
    // The window [4000, 8000] covers a quarter of the 16000-sample signal.
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 4000, 8000));
    draw();
    // A copy taken after this draw; each later zoom returns to the same range, so its coordinates
    // stay valid.
    const _VELMRECT box = drawer()->overlay.navigatorBox;
    const int y = box.top + box.height / 2;
    // The left border follows the pointer; the right one stays.
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, box.left, y, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, box.left + 10, y, kPrimary));
    EXPECT_GT(VELMAUDIO_ViewBegin(doc), 4000);
    // Dragged past the right border it never crosses it.
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, box.left + box.width + 40, y, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, box.left + box.width + 40, y, kPrimary));
    // The left border stops at least 2 samples short of the right one, which stays at 8000.
    EXPECT_LE(VELMAUDIO_ViewBegin(doc), 8000 - 2);
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc), 8000);
    // A double click near the start keeps the width and begins at 0.
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 4000, 8000));
    draw();
    // Two columns into the display is near enough to the start that the 4000-sample window lands
    // at [0, 4000].
    ASSERT_TRUE(VELMAUDIO_MouseDblClick(doc, drawer()->display.left + 2, y, kPrimary));
    EXPECT_EQ(view(), (Range{0, 4000}));
    // Dragged by its middle it keeps its width within the signal.
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 4000, 8000));
    draw();
    const int x = box.left + box.width / 2;
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, x, y, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x + 50, y, kPrimary));
    // Moving 2000 columns left overshoots; the window clamps at 0 and keeps its width of 4000.
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x - 2000, y, kPrimary));
    EXPECT_EQ(view(), (Range{0, 4000}));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x + 2000, y, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, x + 2000, y, kPrimary));
    // Overshooting right clamps at the far end: 16000 − 4000 = 12000.
    EXPECT_EQ(view(), (Range{kSamples - 4000, kSamples}));
}

TEST_F(Gestures, WheelNotchesRemaindersAndBadInput)
{
    const int x = area().left + area().width / 2;
    // One full 120-unit notch; the next checks measure from the width it leaves.
    ASSERT_TRUE(VELMAUDIO_MouseWheel(doc, x, mid_y(), 120.0, 0));
    draw();
    // 4 eighths of a notch wait; the second 4 make 1/15 of a notch.
    const int64_t zoomed = VELMAUDIO_ViewEnd(doc) - VELMAUDIO_ViewBegin(doc);
    ASSERT_TRUE(VELMAUDIO_MouseWheel(doc, x, mid_y(), 4.0, 0));
    // Four units alone change nothing: the remainder is held back.
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc) - VELMAUDIO_ViewBegin(doc), zoomed);
    ASSERT_TRUE(VELMAUDIO_MouseWheel(doc, x, mid_y(), 4.0, 0));
    EXPECT_LT(VELMAUDIO_ViewEnd(doc) - VELMAUDIO_ViewBegin(doc), zoomed);
    // The horizontal wheel scrolls a tenth of the view per notch.
    draw();
    const int64_t begin = VELMAUDIO_ViewBegin(doc), w = VELMAUDIO_ViewEnd(doc) - begin;
    ASSERT_TRUE(VELMAUDIO_MouseHWheel(doc, x, mid_y(), -120.0, 0));
    // -120 is one notch, moving the view's begin by a tenth of its width, rounded; e.g. a
    // 4000-sample view would begin 400 samples later.
    EXPECT_EQ(VELMAUDIO_ViewBegin(doc) - begin, std::llround(0.1 * static_cast<double>(w)));
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc) - VELMAUDIO_ViewBegin(doc), w);
    // Bad input is refused or kept within the signal.
    EXPECT_FALSE(VELMAUDIO_MouseDown(nullptr, x, mid_y(), kPrimary));
    // A NaN zoom gesture is refused, while a NaN wheel delta below is accepted and leaves the view
    // unchanged.
    EXPECT_FALSE(VELMAUDIO_ZoomGesture(doc, x, mid_y(), std::numeric_limits<double>::quiet_NaN()));
    const Range before = view();
    EXPECT_TRUE(VELMAUDIO_MouseWheel(doc, x, mid_y(), std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_EQ(view(), before);
    // Huge deltas in both directions are accepted, but the view stays within [0, kSamples].
    EXPECT_TRUE(VELMAUDIO_MouseWheel(doc, x, mid_y(), static_cast<double>(INT_MIN), 0));
    EXPECT_TRUE(VELMAUDIO_MouseHWheel(doc, x, mid_y(), -1e300, 0));
    EXPECT_GE(VELMAUDIO_ViewBegin(doc), 0);
    EXPECT_LE(VELMAUDIO_ViewEnd(doc), kSamples);
    // Extreme coordinates pass through press, move and release without leaving an interaction
    // open.
    EXPECT_TRUE(VELMAUDIO_MouseDown(doc, INT_MIN, INT_MAX, kPrimary));
    EXPECT_TRUE(VELMAUDIO_MouseMove(doc, INT_MAX, INT_MIN, kPrimary));
    EXPECT_TRUE(VELMAUDIO_MouseUp(doc, INT_MAX, INT_MAX, kPrimary));
    EXPECT_FALSE(VELMAUDIO_IsInteracting(doc));
}

TEST_F(Gestures, HoverAndNavigatorTimers)
{
    // A navigator press outside the window scrolls toward it while held.
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 0, 2000));
    draw();
    const _VELMRECT box = drawer()->overlay.navigatorBox;
    const _VELMRECT strip = drawer()->navigator;
    // Three quarters along the strip lies past the window [0, 2000], which covers only the first
    // eighth of the signal.
    const int nx = strip.left + strip.width * 3 / 4, y = box.top + box.height / 2;
    std::vector<int64_t> begins;
    // Press, pumps and release all run on this one thread, and begins is read only after join.
    std::thread scroller([&] {
        VELMAUDIO_MouseDown(doc, nx, y, kPrimary);
        for (int i = 0; i < 3; ++i) {
            // Each 50 ms pump advances the held scroll by one tick.
            pump(50);
            begins.push_back(VELMAUDIO_ViewBegin(doc));
        }
        VELMAUDIO_MouseUp(doc, nx, y, kPrimary);
        pump(50); // released: the repeat is gone
        begins.push_back(VELMAUDIO_ViewBegin(doc));
    });
    scroller.join();
    // Each tick moves the 2000-sample window a fifth of its width.
    EXPECT_EQ(begins, (std::vector<int64_t>{400, 800, 1200, 1200}));
    // Scrolling moves the window without changing its width.
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc) - VELMAUDIO_ViewBegin(doc), 2000);
    // The hover timer reports each new position once, on a thread whose timers the test pumps.
    const int x = area().left + 60;
    std::vector<int> seen;
    std::thread shell([&] {
        VELMAUDIO_MouseMove(doc, x, mid_y(), 0);
        // Two 600 ms pumps after one move; a count of 1 after both shows the report came once.
        pump(600);
        pump(600);
        seen.push_back(events.count(0x20037));
        VELMAUDIO_MouseMove(doc, x, mid_y(), 0); // same place: not re-armed
        pump(600);
        seen.push_back(events.count(0x20037));
        VELMAUDIO_MouseMove(doc, x + 5, mid_y(), 0);
        // 100 ms after a new position is not enough: the count stays 1 until the next 600 ms pump.
        pump(100);
        seen.push_back(events.count(0x20037));
        pump(600);
        seen.push_back(events.count(0x20037));
        // A timer armed before the document closes never fires into it.
        VELMAUDIO_MouseMove(doc, x + 9, mid_y(), 0);
        VELMAUDIO_Close(doc);
        // Cleared so TearDown does not close the document a second time.
        doc = nullptr;
        pump(600);
        seen.push_back(events.count(0x20037));
    });
    shell.join();
    // Running totals after each step: first report, unchanged on the repeat, delayed, second
    // report, and nothing after the close.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 2, 2}));
}

TEST_F(Gestures, DraggingASelectionMovesIt)
{
    // Draggable selections are read when the drawer is made.
    soundtest::Setting drag{"libvelm.draw.AudioDragActive", "true"};
    // Reset runs while the Setting is in place, so the drawer picks up the draggable-selection
    // value.
    ASSERT_TRUE(VELMCONTROL_Reset(drawer()));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 4000, 6000));
    draw();
    // The column of sample 5000, the middle of the 4000..6000 selection, shifted into canvas
    // coordinates by display.left.
    const int x = drawer()->display.left + static_cast<int>(VELMDRAW_ConvertRealXtoDisplayX(drawer(), 5000.0));
    // The 0x04 key goes down before the hover and up after the release, and the same bit rides in
    // every mouse flag between.
    ASSERT_TRUE(VELMAUDIO_AccKeyDown(doc, 0x04));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x, mid_y(), 0x04));
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, x, mid_y(), kPrimary | 0x04));
    // The first movement picks the selection up; it follows from there.
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x + 10, mid_y(), kPrimary | 0x04));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x + 60, mid_y(), kPrimary | 0x04));
    // The expected shift is measured from the first movement's column, not the press's, since the
    // first movement only picks the selection up.
    const int64_t delta = sample_at(x + 60) - sample_at(x + 10);
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, x + 60, mid_y(), kPrimary | 0x04));
    ASSERT_TRUE(VELMAUDIO_AccKeyUp(doc, 0x04));
    // Both ends move by the same delta, keeping the 2000-sample width.
    EXPECT_EQ(selection(), (Range{4000 + delta, 6000 + delta}));
}


class Objects : public DrawnView {
protected:
    // A taller view than Gestures, drawn with different flags, holding the "words" track used for
    // regions.
    void SetUp() override { open(520, 0x3 | 0x4000, 2.0); }
    _VELMRECT region_rect(const AUDIOREGION *region)
    {
        _VELMRECT r{};
        // When the region has no draw rect the expectation fails and an all-zero rect is returned.
        EXPECT_TRUE(VELMAUDIO_GetRegionDrawRect(doc, region, &r));
        return r;
    }
    void click(int x, int y, uint32_t flags)
    {
        // Hovers first, so the press and release see the object already found under the pointer.
        ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x, y, 0));
        ASSERT_TRUE(VELMAUDIO_MouseDown(doc, x, y, flags));
        ASSERT_TRUE(VELMAUDIO_MouseUp(doc, x, y, flags));
    }
};

TEST_F(Objects, RegionClicksDragsAndAReplacedSignal)
{
    // Created without undo entries, so the drag below is the only undo step and a second Undo
    // fails.
    AUDIOREGION *first = VELMAUDIO_CreateRegionEx(doc, "words", 2000, 4000, "one", nullptr, VELMREGION_NO_UNDO);
    AUDIOREGION *second = VELMAUDIO_CreateRegionEx(doc, "words", 8000, 10000, "two", nullptr, VELMREGION_NO_UNDO);
    ASSERT_TRUE(first && second);
    draw();
    std::vector<std::pair<uint32_t, void *>> seen;
    // A lambda with no captures converts to the handler function pointer; only the two codes the
    // click and double click send are kept, with the region from data1.
    auto record = [](const BLNotifyEvent *e, void *user) {
        if (e->event == 0x20039 || e->event == 0x2003A)
            static_cast<std::vector<std::pair<uint32_t, void *>> *>(user)->emplace_back(e->event, e->data1);
        return 1;
    };
    ASSERT_TRUE(VELMAUDIO_AddEventHandler(doc, record, &seen));
    const _VELMRECT a = region_rect(first), b = region_rect(second);
    const int y = a.top + a.height / 2;
    click(a.left + a.width / 2, y, kPrimary);
    ASSERT_TRUE(VELMAUDIO_MouseDblClick(doc, a.left + a.width / 2, y, kPrimary));
    using Seen = std::vector<std::pair<uint32_t, void *>>;
    EXPECT_EQ(seen, (Seen{{0x20039, first}, {0x2003A, first}}));
    // Removed before the next clicks, so seen stops growing.
    ASSERT_TRUE(VELMAUDIO_DelEventHandler(doc, record, &seen));
    // The add modifier toggles; the region-to-selection one selects its audio.
    click(b.left + b.width / 2, y, kPrimary | kAdd);
    // first is still selected from the earlier click, so the add click leaves both selected.
    EXPECT_TRUE(AUDIOREGION_IsSelected(first) && AUDIOREGION_IsSelected(second));
    click(b.left + b.width / 2, y, kPrimary | kAdd);
    EXPECT_FALSE(AUDIOREGION_IsSelected(second));
    // With 0x04 the click sets the audio selection to the region's range, 8000..10000.
    click(b.left + b.width / 2, y, kPrimary | 0x04);
    EXPECT_EQ(VELMAUDIO_SelectionBegin(doc), 8000);
    EXPECT_EQ(VELMAUDIO_SelectionEnd(doc), 10000);
    click(a.left + a.width / 2, y, kPrimary);
    const int x = a.left + a.width / 2;
    // The expected move, in samples, for 40 columns of drag.
    const int64_t shift = sample_at(x + 40) - sample_at(x);
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, x, y, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x + 20, y, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x + 40, y, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, x + 40, y, kPrimary));
    EXPECT_EQ(VELMAUDIO_GetRegionBeginSample(doc, first), 2000 + shift);
    // second, toggled off before, stays at 8000.
    EXPECT_EQ(VELMAUDIO_GetRegionBeginSample(doc, second), 8000);
    // The whole drag is one undo step.
    ASSERT_TRUE(VELMAUDIO_Undo(doc));
    EXPECT_EQ(VELMAUDIO_GetRegionBeginSample(doc, first), 2000);
    EXPECT_FALSE(VELMAUDIO_Undo(doc));
    // The region's border drags alone.
    ASSERT_TRUE(VELMAUDIO_OffsetRegions(doc, shift));
    draw();
    const _VELMRECT moved = region_rect(first);
    // The last column of first's rect, its right border.
    const int right = moved.left + moved.width - 1;
    const int64_t end = VELMAUDIO_GetRegionEndSample(doc, first);
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, right, y, 0));
    drag(right, y, right + 30, y, kPrimary);
    EXPECT_GT(VELMAUDIO_GetRegionEndSample(doc, first), end);
    // Only the end moved; the begin is where the offset left it.
    EXPECT_EQ(VELMAUDIO_GetRegionBeginSample(doc, first), 2000 + shift);
    // Gestures over regions of a replaced signal, drawn before, must not reach them.
    draw();
    const _VELMRECT r = region_rect(first);
    const int rx = r.left + r.width / 2, ry = r.top + r.height / 2;
    AUDIOSIGNAL *copy = AUDIOSIGNAL_DuplicateEx(doc->signal, 0);
    ASSERT_NE(copy, nullptr);
    // SetAudioSignal returns the signal it replaces, which is destroyed here; the regions drawn
    // before now belong to that old signal.
    AUDIOSIGNAL_Destroy(VELMAUDIO_SetAudioSignal(doc, copy));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, rx, ry, 0));
    // No region bits in the code for pixels where first was drawn.
    EXPECT_EQ(VELMCONTROL_GetMouseOverObject(drawer()) & 0x70000u, 0u);
    click(rx, ry, kPrimary);
    ASSERT_TRUE(VELMAUDIO_MouseDblClick(doc, rx, ry, kPrimary));
    // Without a signal every gesture is refused.
    AUDIOSIGNAL *held = VELMAUDIO_SetAudioSignal(doc, nullptr);
    EXPECT_FALSE(VELMAUDIO_MouseDown(doc, rx, ry, kPrimary));
    EXPECT_FALSE(VELMAUDIO_MouseWheel(doc, rx, ry, 120.0, 0));
    EXPECT_FALSE(VELMAUDIO_AccKeyDown(doc, kAdd));
    // Giving back the held signal makes input accepted again.
    VELMAUDIO_SetAudioSignal(doc, held);
    EXPECT_TRUE(VELMAUDIO_AccKeyDown(doc, kAdd));
}

TEST_F(Objects, ZoomBoxDividerAndScaleWheel)
{
    // The wheel over a scale zooms vertically; a double click resets it.
    const _VELMRECT &scale = lane(0).vertScale;
    // The vertical maximum before the wheel; one notch over the scale divides it by 1.2.
    const double top = doc->state->vertMax;
    ASSERT_TRUE(VELMAUDIO_MouseWheel(doc, scale.left + scale.width / 2, scale.top + scale.height / 2, 120.0, 0));
    EXPECT_NEAR(doc->state->vertMax, top / 1.2, 1e-6);
    ASSERT_TRUE(VELMAUDIO_MouseDblClick(doc, scale.left + scale.width / 2, scale.top + scale.height / 2, kPrimary));
    EXPECT_DOUBLE_EQ(doc->state->vertMax, top);
    const _VELMRECT &a = lane(0).area;
    const int x0 = a.left + 100, x1 = a.left + 300, y = a.top + a.height / 2;
    const int64_t from = sample_at(x0), to = sample_at(x1);
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, x0, y, kPrimary | kBox | kAdd));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, x1, y + 10, kPrimary | kBox | kAdd));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, x1, y + 10, kPrimary | kBox | kAdd));
    // After the release the quick box is cleared to width 0 and the view lands within 30 samples
    // of the dragged columns.
    EXPECT_EQ(doc->state->quickBox.width, 0);
    EXPECT_NEAR(static_cast<double>(VELMAUDIO_ViewBegin(doc)), static_cast<double>(from), 30.0);
    EXPECT_NEAR(static_cast<double>(VELMAUDIO_ViewEnd(doc)), static_cast<double>(to), 30.0);
    // The divider strip between the lane kinds moves the pane height.
    draw();
    ASSERT_EQ(drawer()->dividers.count, 1);
    const _VELMRECT d = drawer()->dividers.rect[0];
    // Draw property 6 is read before the drag; a 25-row drag raises it by exactly 25.
    const int32_t height = VELMAUDIO_GetDrawProperty(doc, 6);
    const int dy = d.top + d.height / 2;
    ASSERT_TRUE(VELMAUDIO_MouseDown(doc, a.left + 50, dy, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseMove(doc, a.left + 50, dy + 25, kPrimary));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, a.left + 50, dy + 25, kPrimary));
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 6), height + 25);
}

TEST_F(Objects, ChannelButtonsChangeThePlayersGains)
{
    soundtest::Setting device{"libvelm.playback.devicename", "Virtual Device"};
    soundtest::Setting speed{"libvelm.sound.virtual.speed", "8"};
    soundtest::Setting output{"libvelm.sound.virtual.playbackfile", dir.file("played.wav")};
    VELMPLAY_Initialize();
    ASSERT_TRUE(VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0));
    ASSERT_TRUE(VELMAUDIO_PlayPause(doc)); // held, so that it still plays when asked
    ASSERT_TRUE(VELMAUDIO_ChangeChannelControlVisibility(doc, 0, 1, 1));
    draw();
    VELMPLAYER player = VELMAUDIO_Player(doc);
    const _VELMRECT &button = lane(0).buttons[0];
    const int x = button.left + button.width / 2, y = button.top + button.height / 2;
    // Each click toggles channel 0's gain, here from 1.0 to 0.0 and back.
    click(x, y, kPrimary);
    EXPECT_DOUBLE_EQ(VELMPLAY_GetChannelGain(player, 0), 0.0);
    click(x, y, kPrimary);
    EXPECT_DOUBLE_EQ(VELMPLAY_GetChannelGain(player, 0), 1.0);
    // The extend modifier wheels that channel alone, within [0, 1].
    ASSERT_TRUE(VELMAUDIO_MouseWheel(doc, x, y, -120.0, kExtend));
    // One notch down with the modifier lowers channel 0 by 0.03, from 1.0 to 0.97, and leaves
    // channel 1 at 1.0.
    EXPECT_NEAR(VELMPLAY_GetChannelGain(player, 0), 0.97, 1e-9);
    EXPECT_DOUBLE_EQ(VELMPLAY_GetChannelGain(player, 1), 1.0);
    ASSERT_TRUE(VELMAUDIO_MouseWheel(doc, x, y, 240.0, kExtend));
    // Two notches up from 0.97 would pass 1, so the gain stops at 1.0.
    EXPECT_DOUBLE_EQ(VELMPLAY_GetChannelGain(player, 0), 1.0);
    // Without it every channel follows.
    ASSERT_TRUE(VELMAUDIO_MouseWheel(doc, x, y, -120.0, 0));
    // Without the modifier channel 1 also drops to 0.97.
    EXPECT_NEAR(VELMPLAY_GetChannelGain(player, 1), 0.97, 1e-9);
    // A double click plays the channel alone.
    ASSERT_TRUE(VELMAUDIO_MouseDblClick(doc, x, y, kPrimary));
    EXPECT_DOUBLE_EQ(VELMPLAY_GetChannelGain(player, 0), 1.0);
    EXPECT_DOUBLE_EQ(VELMPLAY_GetChannelGain(player, 1), 0.0);
    // The bottom cursor slider moves the play cursor (shown by hand: no event loop runs).
    drawer()->config.playCursorDrawSlider = 1;
    VELMAUDIO_SetPlayCursorPosition(doc, 4000);
    doc->state->playCursor.shown = 1;
    draw();
    const _VELMRECT slider = drawer()->overlay.cursorSliders[1];
    const int sx = mid_x(slider), sy = mid_y(slider);
    // The hover must report the slider's object code before the press; the drag then moves 100
    // columns right.
    grab_and_move(slider, 0x8000401u, 100);
    EXPECT_TRUE(VELMAUDIO_IsMovingPlayCursor(doc));
    ASSERT_TRUE(VELMAUDIO_MouseUp(doc, sx + 100, sy, kPrimary));
    // The play cursor lands on the sample under the release column.
    EXPECT_EQ(VELMAUDIO_GetPlayCursorPosition(doc), sample_at(sx + 100));
    // Stops the player PlayStart began before TearDown closes the document.
    ASSERT_TRUE(VELMAUDIO_PlayStop(doc));
}

} // namespace
