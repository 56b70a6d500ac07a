// What the view draws over the finished picture, checked on real pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/document_internal.hpp"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "render/view/drawer_internal.hpp"
#include "render/view/velmoverlays.h"
#include "sound/sound_support.hpp"
#include "view_support.hpp"

namespace {

constexpr int kRate = 8000;
// With zoom_to_grid applied, display column c shows sample c * 20, so column 150 is sample 3000
// and column 400 is sample 8000.
constexpr int kStep = 20;                       // samples per column once zoomed
constexpr uint32_t kWave = 0x1 | 0x8;           // waveform lanes, no vertical scales
// Default canvas size; panels that need room for more areas below the lanes use a height of 300
// instead.
constexpr int kWidth = 640, kHeight = 240;

// Every document comes from open, which records it in docs so TearDown closes it. The display
// field is filled by zoom_to_grid, so x_of gives real pixel columns only after zoom_to_grid has
// run for that document's canvas.
class Overlays : public ::testing::Test {
protected:
    // Each call writes a new four-second speech-like file, named with the current number of open
    // documents, so names run speech0.wav, speech1.wav and so on. It then opens the file and sets
    // property 2 to the given flags.
    VELMAUDIO open(uint32_t flags, int channels = 1)
    {
        VELMAUDIO doc = viewtest::open_audio(dir.file("speech" + std::to_string(docs.size()) + ".wav"),
                                             viewtest::speech_like(kRate, channels, 4.0), kRate, channels);
        EXPECT_NE(doc, nullptr);
        // A failed open is reported by EXPECT_NE and returns null without being recorded, so
        // TearDown never closes a null handle.
        if (!doc) return nullptr;
        docs.push_back(doc);
        VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(flags));
        return doc;
    }

    // Lays out, then zooms so that column c shows samples c * kStep onwards.
    void zoom_to_grid(viewtest::Canvas &canvas, VELMAUDIO doc, int64_t first_column = 0)
    {
        // The first draw creates the layout; without it the display rectangle read next, and so
        // the zoom width, would be unknown.
        ASSERT_TRUE(canvas.draw(doc));
        ASSERT_TRUE(VELMAUDIO_GetDrawAreaRect(doc, VELMDRAW_AREA_DISPLAY, &display));
        const int64_t begin = first_column * kStep;
        // The range spans width - 1 steps so the last column lands exactly on a grid sample. For a
        // display 601 columns wide with first_column 0, that is samples 0 to 12000.
        ASSERT_TRUE(VELMAUDIO_Zoom(doc, begin, begin + int64_t{display.width - 1} * kStep));
        // The second draw renders the new zoom, so callers start from a settled picture.
        ASSERT_TRUE(canvas.draw(doc));
    }

    int64_t sample_at(int column) const { return int64_t{column} * kStep; }
    int x_of(int column) const { return display.left + column; }

    // Writes the play cursor straight into the state. Notifying with 0 marks a change as pending
    // so the next draw repaints it.
    static void set_play_cursor(VELMAUDIO doc, int64_t position)
    {
        doc->state->playCursor.position = position;
        doc->state->playCursor.shown = 1;
        VELMSTATE_NotifyChanges(doc, 0);
    }

    void TearDown() override
    {
        for (VELMAUDIO doc : docs) VELMAUDIO_Close(doc);
    }
    // Creates and shows the "words" track and hides the edit cursor so it takes no part in the
    // pixel comparisons. It then creates a region on that track and gives it focus.
    static void add_words_region(VELMAUDIO doc, int64_t begin, int64_t end)
    {
        ASSERT_TRUE(VELMAUDIO_AddCustomTrack(doc, "words") && VELMAUDIO_ShowCustomTrack(doc, "words"));
        ASSERT_TRUE(VELMAUDIO_HideMainCursor(doc));
        AUDIOREGION *region = VELMAUDIO_CreateRegionEx(doc, "words", begin, end, "word", nullptr, 0);
        ASSERT_NE(region, nullptr);
        ASSERT_TRUE(VELMAUDIO_SetFocusOnRegion(doc, region));
    }

    velmtest::TempDir dir;
    std::vector<VELMAUDIO> docs;
    _VELMRECT display{};
};

// Returns, in ascending order, the x of every column where at least one pixel differs. The break
// stops the scan at the first differing row, so each column is listed at most once. The code reads
// b at every pixel of a, so b must be at least as large as a.
std::vector<int> differing_columns(const QImage &a, const QImage &b)
{
    std::vector<int> columns;
    for (int x = 0; x < a.width(); ++x)
        for (int y = 0; y < a.height(); ++y)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Sum of the three channels, from 0 for black to 765 for white.
int brightness(QRgb p) { return qRed(p) + qGreen(p) + qBlue(p); }

// One reference sheet: both cursors with shadow and handles, one selection,
// adjacent and distant selections, zoom-limit bars, the navigator's window,
// a selection being made whose kind changed (repainted in the new colour),
// and a cursor moved and a selection made over a custom track (no trails).
TEST_F(Overlays, ReferenceSheet)
{
    // Panels are stacked in the order they are made, and the stack is compared with the "overlays"
    // golden image, so adding or reordering panels changes the reference.
    std::vector<QImage> pictures;
    // Each panel gets its own document and canvas. After the grid zoom and the panel's
    // preparation, a final draw produces the stored picture.
    const auto picture = [&](uint32_t flags, int height, const std::function<void(VELMAUDIO, viewtest::Canvas &)> &prepare) {
        VELMAUDIO doc = open(flags);
        viewtest::Canvas canvas(kWidth, height);
        zoom_to_grid(canvas, doc);
        prepare(doc, canvas);
        EXPECT_TRUE(canvas.draw(doc));
        pictures.push_back(canvas.output());
    };
    // Edit cursor at column 150, play cursor at column 400.
    picture(kWave, kHeight, [&](VELMAUDIO doc, viewtest::Canvas &) {
        ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(150)));
        set_play_cursor(doc, sample_at(400));
    });
    // A selection over columns 200 to 320 with the edit cursor on its start.
    picture(kWave, kHeight, [&](VELMAUDIO doc, viewtest::Canvas &) {
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, sample_at(200), sample_at(320)));
        ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(200)));
    });
    // One column apart (a separator), then twenty (soft edges).
    picture(kWave, kHeight, [&](VELMAUDIO doc, viewtest::Canvas &) {
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, sample_at(100), sample_at(200)));
        ASSERT_TRUE(VELMAUDIO_AddSelection(doc, sample_at(202), sample_at(300)));
        // Column 300 ends the second selection and column 321 starts the third, leaving the
        // twenty-column gap 301 to 320.
        ASSERT_TRUE(VELMAUDIO_AddSelection(doc, sample_at(321), sample_at(400)));
    });
    picture(kWave, kHeight, [&](VELMAUDIO doc, viewtest::Canvas &) {
        // Limits at columns 100 and 500; control 2 is the one whose visibility shows the limit
        // bars.
        ASSERT_TRUE(VELMAUDIO_SetZoomLimits(doc, sample_at(100), sample_at(500)));
        ASSERT_TRUE(VELMAUDIO_ChangeControlVisibility(doc, 2, 1));
    });
    // Taller canvas. The file is 32000 samples long, so the view is zoomed to 8000..16000 and the
    // selection 10666..24000 runs past the view's right end.
    picture(kWave | 0x4000, 300, [&](VELMAUDIO doc, viewtest::Canvas &) {
        const int64_t length = 4 * kRate;
        ASSERT_TRUE(VELMAUDIO_Zoom(doc, length / 4, length / 2));
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, length / 3, length * 3 / 4));
    });
    // The first draw paints the selection with the subtract kind. Changing the kind and repeating
    // the same range must then repaint it in the add colour.
    picture(kWave, kHeight, [&](VELMAUDIO doc, viewtest::Canvas &canvas) {
        ASSERT_TRUE(VELMAUDIO_SetSelectingKind(doc, SELECTING_SUBTRACT));
        ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, sample_at(200), sample_at(300)));
        ASSERT_TRUE(canvas.draw(doc));
        ASSERT_TRUE(VELMAUDIO_SetSelectingKind(doc, SELECTING_ADD));
        ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, sample_at(200), sample_at(300)));
    });
    // The cursor is drawn at column 150, then moved to 300 and drawn again, and a selection is
    // then made, all over the shown custom track. The golden image proves that no earlier cursor
    // columns remain.
    picture(kWave, 300, [&](VELMAUDIO doc, viewtest::Canvas &canvas) {
        ASSERT_TRUE(VELMAUDIO_AddCustomTrack(doc, "words") && VELMAUDIO_ShowCustomTrack(doc, "words"));
        ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(150)));
        ASSERT_TRUE(canvas.draw(doc));
        ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(300)));
        ASSERT_TRUE(canvas.draw(doc));
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, sample_at(200), sample_at(260)));
    });
    EXPECT_TRUE(velmtest::MatchesGolden(velmtest::StackImages(pictures), "overlays"));
}

// Exactly the columns cursors repaint, and a cursor exactly at and past the view's end.
TEST_F(Overlays, CursorColumns)
{
    VELMAUDIO doc = open(kWave | 0x80000);
    viewtest::Canvas canvas(kWidth, kHeight);
    zoom_to_grid(canvas, doc);
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(100)));
    // The reference picture with the edit cursor at column 100.
    ASSERT_TRUE(canvas.draw(doc));
    const QImage before = canvas.output();
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(300)));
    _VELMRECT changed{};
    // changed receives the rectangle this draw repainted.
    ASSERT_TRUE(canvas.draw(doc, &changed));
    const QImage after = canvas.output();
    const std::vector<int> columns = differing_columns(before, after);
    // Each repainted column must lie within 10 columns of the old or the new cursor.
    for (int x : columns) EXPECT_TRUE(std::abs(x - x_of(100)) <= 10 || std::abs(x - x_of(300)) <= 10) << x;
    // The pixel 5 rows below the display top changes at both cursor columns: the old cursor is
    // erased and the new one drawn.
    EXPECT_NE(before.pixel(x_of(100), display.top + 5), after.pixel(x_of(100), display.top + 5));
    EXPECT_NE(before.pixel(x_of(300), display.top + 5), after.pixel(x_of(300), display.top + 5));
    // Shadows of 10 columns included, no more.
    EXPECT_EQ((std::pair{changed.left, changed.right}), (std::pair{x_of(100) - 10, x_of(300) + 10}));

    // A cursor exactly at the view's end is drawn and saved, one sample past it not.
    const int64_t end = VELMAUDIO_ViewEnd(doc);
    _VELMRECT saved{};
    // For the view's last sample, GetOverlayRect must report a saved overlay. One sample later it
    // must report none.
    for (int64_t at : {end, end + 1}) {
        ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, at));
        ASSERT_TRUE(canvas.draw(doc));
        EXPECT_EQ(VELMCANVAS_GetOverlayRect(canvas.get(), &saved) != 0, at == end) << at;
    }

    // Without shadow or handles exactly the cursors' columns (the edit cursor left column 0).
    soundtest::Setting shadow{"libvelm.draw.maincursor.drawshadow", "0"};
    // These settings turn off the edit cursor's shadow and handle and the play cursor's handle.
    // The document opened next reads them when UpdateConfig is called.
    soundtest::Setting slider{"libvelm.draw.maincursor.drawslider", "0"};
    soundtest::Setting play_slider{"libvelm.draw.playcursor.drawslider", "0"};
    VELMAUDIO bare_doc = open(kWave);
    viewtest::Canvas bare_canvas(kWidth, kHeight);
    zoom_to_grid(bare_canvas, bare_doc);
    // The configuration is reloaded after the zoom, and the redraw gives a baseline with the
    // settings in force.
    ASSERT_TRUE(VELMAUDIO_UpdateConfig(bare_doc));
    ASSERT_TRUE(bare_canvas.draw(bare_doc));
    const QImage bare = bare_canvas.output();
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(bare_doc, sample_at(150)));
    set_play_cursor(bare_doc, sample_at(400));
    ASSERT_TRUE(bare_canvas.draw(bare_doc));
    // Column 0 holds the edit cursor of the baseline, and columns 150 and 400 hold the new
    // cursors, so exactly three columns change.
    EXPECT_EQ(differing_columns(bare, bare_canvas.output()), (std::vector<int>{x_of(0), x_of(150), x_of(400)}));
}

// A selection dragged across its anchor equals a full draw at every frame.
TEST_F(Overlays, IncrementalSelectingEqualsAFullRedraw)
{
    // Both documents get the same two selections, columns 40..90 and 500..560, plus the add kind,
    // so that their pictures can be compared.
    const auto select_two = [&](VELMAUDIO doc) {
        ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, sample_at(40), sample_at(90)));
        ASSERT_TRUE(VELMAUDIO_AddSelection(doc, sample_at(500), sample_at(560)));
        ASSERT_TRUE(VELMAUDIO_SetSelectingKind(doc, SELECTING_ADD));
    };
    // This document is kept across all frames and redrawn incrementally on canvas a.
    VELMAUDIO dragged = open(kWave | 0x20000);
    viewtest::Canvas a(kWidth, kHeight), b(kWidth, kHeight);
    zoom_to_grid(a, dragged);
    select_two(dragged);
    ASSERT_TRUE(a.draw(dragged));
    // Column 250 is the anchor. The ends visit both sides of it, cross it, and reach into the
    // existing selections: 80 falls inside 40..90 and 540 inside 500..560.
    const int anchor = 250;
    for (int end : {300, 360, 320, 200, 120, 80, 95, 270, 540}) {
        // The range is sorted first; end 200 gives samples 4000..5000.
        const int64_t lo = sample_at(std::min(anchor, end)), hi = sample_at(std::max(anchor, end));
        ASSERT_TRUE(VELMAUDIO_UpdateSelecting(dragged, lo, hi));
        ASSERT_TRUE(a.draw(dragged));

        // A new document per frame, drawn once on the reused canvas b, is the full-redraw
        // reference. All of them are closed by TearDown.
        VELMAUDIO fresh = open(kWave | 0x20000);
        zoom_to_grid(b, fresh);
        select_two(fresh);
        ASSERT_TRUE(VELMAUDIO_UpdateSelecting(fresh, lo, hi));
        ASSERT_TRUE(b.draw(fresh));
        EXPECT_EQ(velmtest::CountDifferences(a.output(), b.output()), 0) << "selecting to column " << end;
    }
    // The last frame, columns 250 to 330, is compared with its own golden image.
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(dragged, sample_at(anchor), sample_at(330)));
    ASSERT_TRUE(a.draw(dragged));
    EXPECT_TRUE(velmtest::MatchesGolden(a.output(), "overlay_selecting"));
}

// The navigator shows the cursor outside the window; the zoom button its action.
TEST_F(Overlays, NavigatorCursorAndZoomButton)
{
    VELMAUDIO doc = open(kWave | 0x4000);
    viewtest::Canvas canvas(kWidth, 300);
    // A draw is needed first so the view is laid out. ViewEnd is read before any zoom, so it
    // serves as the file's length.
    ASSERT_TRUE(canvas.draw(doc));
    const int64_t length = VELMAUDIO_ViewEnd(doc);
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, length / 4, length / 2));
    // The baseline has the view zoomed to the second quarter and no edit cursor.
    ASSERT_TRUE(VELMAUDIO_HideMainCursor(doc));
    ASSERT_TRUE(canvas.draw(doc));
    const QImage hidden = canvas.output();
    // Three quarters into the file lies outside the window, which covers 1/4..1/2.
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, length * 3 / 4));
    ASSERT_TRUE(canvas.draw(doc));
    const QImage shown = canvas.output();

    _VELMRECT navigator{};
    ASSERT_TRUE(VELMAUDIO_GetDrawAreaRect(doc, VELMDRAW_AREA_NAVIGATOR, &navigator));
    const std::vector<int> columns = differing_columns(hidden, shown);
    ASSERT_FALSE(columns.empty());
    // The navigator maps the whole file to its width. For a navigator 600 wide starting at x 20,
    // this gives x = 470.
    const int x = navigator.left + navigator.width * 3 / 4;
    EXPECT_LE(columns.front(), x);
    EXPECT_GE(columns.back(), x);
    EXPECT_NE(hidden.pixel(x, navigator.top + navigator.height / 2), shown.pixel(x, navigator.top + navigator.height / 2));
    // The flags change to a mask that keeps 0x4000 and adds 0x40000. The zoom button's rectangle
    // is read from the renderer after the following draw.
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, 0x1 | 0x4000 | 0x40000));
    // Action 0 gives the reference face of the button.
    ASSERT_TRUE(VELMAUDIO_ChangeSmartZoomAction(doc, 0));
    ASSERT_TRUE(canvas.draw(doc));
    const _VELMRECT button = doc->renderer->zoomButton;
    const QImage none = canvas.output().copy(button.left, button.top, button.width, button.height);
    std::vector<QImage> faces;
    // Actions 2, 3 and 4 must each differ from action 0, and each must differ from the action
    // before it.
    for (int action : {2, 3, 4}) {
        ASSERT_TRUE(VELMAUDIO_ChangeSmartZoomAction(doc, action));
        ASSERT_TRUE(canvas.draw(doc));
        faces.push_back(canvas.output().copy(button.left, button.top, button.width, button.height));
        EXPECT_GT(velmtest::CountDifferences(none, faces.back()), 0) << action;
    }
    EXPECT_GT(velmtest::CountDifferences(faces[0], faces[1]), 0);
    EXPECT_GT(velmtest::CountDifferences(faces[1], faces[2]), 0);
}

// Zoom-limit bars stand exactly at the view's two ends and go with their control.
TEST_F(Overlays, ZoomLimitBarsStandAtTheViewsEnds)
{
    VELMAUDIO doc = open(kWave);
    viewtest::Canvas canvas(kWidth, kHeight);
    zoom_to_grid(canvas, doc);
    // Limits at columns 100 and 500, with their control still hidden for the baseline.
    ASSERT_TRUE(VELMAUDIO_SetZoomLimits(doc, sample_at(100), sample_at(500)));
    ASSERT_TRUE(canvas.draw(doc));
    const QImage bare = canvas.output();
    ASSERT_TRUE(VELMAUDIO_ChangeControlVisibility(doc, 2, 1));
    ASSERT_TRUE(canvas.draw(doc));
    const std::vector<int> columns = differing_columns(bare, canvas.output());
    ASSERT_FALSE(columns.empty());
    // The outermost changed columns are exactly the display's left and right edges.
    EXPECT_EQ((std::pair{columns.front(), columns.back()}), (std::pair{display.left, display.right}));
    // No change lies in the middle of the display; every changed column is within 15 columns of an
    // edge.
    for (int x : columns) EXPECT_TRUE(x < display.left + 15 || x > display.right - 15) << x;

    // Hiding the control must restore the baseline pixel for pixel.
    ASSERT_TRUE(VELMAUDIO_ChangeControlVisibility(doc, 2, 0));
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_EQ(velmtest::CountDifferences(canvas.output(), bare), 0);
}

TEST_F(Overlays, QuickBoxIsOrderedAndCutToItsLane)
{
    // Two channels give two lanes. Area 0 is the first lane.
    VELMAUDIO doc = open(kWave, 2);
    viewtest::Canvas canvas(kWidth, 300);
    ASSERT_TRUE(canvas.draw(doc));
    _VELMRECT lane{};
    ASSERT_TRUE(VELMAUDIO_GetDrawAreaRect(doc, 0, &lane));
    VELMDRAW drawer = doc->renderer;

    // Dragged up and left from inside the first lane, past its top.
    const VELMQUICKBOX box{lane.left + 200, lane.top + 20, -99, -40, lane.left + 100, lane.top - 20};
    _VELMRECT out{};
    // Mode 0 orders the corners and cuts the box to the lane. Here the box spans columns
    // lane.left+100..+200 and rows lane.top..lane.top+20, with its top cut from lane.top-20 to the
    // lane's top.
    ASSERT_TRUE(VELMDRAW_AdjustQuickBox(drawer, &box, &out, 0));
    EXPECT_EQ(viewtest::edges(out), (viewtest::Edges{lane.left + 100, lane.top, lane.left + 200, lane.top + 20}));
    // Mode 1 gives the same box relative to the lane: left 100, top 0.
    ASSERT_TRUE(VELMDRAW_AdjustQuickBox(drawer, &box, &out, 1));
    EXPECT_EQ((std::pair{out.left, out.top}), (std::pair{100, 0}));

    // A box of zero height is refused.
    const VELMQUICKBOX flat{lane.left + 10, lane.top + 10, 50, 0, 0, 0};
    EXPECT_FALSE(VELMDRAW_AdjustQuickBox(drawer, &flat, &out, 0));
    // A box starting at pixel (1, 1), outside the lane, is refused too.
    const VELMQUICKBOX outside{1, 1, 50, 50, 0, 0};
    EXPECT_FALSE(VELMDRAW_AdjustQuickBox(drawer, &outside, &out, 0));

    // A white veil, dimmed again inside the one-pixel border.
    const QImage bare = canvas.output();
    // The quick box is placed straight into the state, and notifying makes the next draw paint it.
    doc->state->quickBox = box;
    VELMSTATE_NotifyChanges(doc, 0);
    ASSERT_TRUE(canvas.draw(doc));
    const QImage image = canvas.output();
    const auto lift = [&](int x, int y) { return brightness(image.pixel(x, y)) - brightness(bare.pixel(x, y)); };
    // Rows lane.top+19 and +20 both lie in the box; the lift measures each pixel against the
    // baseline.
    EXPECT_GT(lift(lane.left + 150, lane.top + 20), lift(lane.left + 150, lane.top + 19));
    EXPECT_GT(lift(lane.left + 150, lane.top + 19), 0);
    // Row lane.top+40 lies below the box and must be untouched.
    EXPECT_EQ(image.pixel(lane.left + 150, lane.top + 40), bare.pixel(lane.left + 150, lane.top + 40));

    // A whole redraw in the middle of the drag (a new canvas) keeps the box.
    viewtest::Canvas other(kWidth, 300);
    VELMSTATE_NotifyChanges(doc, 0); // a fresh canvas is drawn only with a change pending
    ASSERT_TRUE(other.draw(doc));
    EXPECT_EQ(velmtest::CountDifferences(other.output(), image), 0);
}

TEST_F(Overlays, SelectionHandlesOutOfViewAreEmpty)
{
    VELMAUDIO doc = open(kWave);
    viewtest::Canvas canvas(kWidth, kHeight);
    // With first_column 100, column c shows sample (100 + c) * 20. So sample_at(202) appears at
    // column 102, and sample_at(60) lies before the view.
    zoom_to_grid(canvas, doc, 100);
    // Before the view, one column after it, past the view's end.
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, sample_at(60), sample_at(200)));
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, sample_at(202), sample_at(300)));
    // The third selection ends 50 columns past the view's last column.
    ASSERT_TRUE(VELMAUDIO_AddSelection(doc, sample_at(400), sample_at(100 + display.width + 50)));
    ASSERT_TRUE(canvas.draw(doc));
    // The handle layout the renderer keeps after the draw; the test expects one entry per
    // selection.
    const auto &layout = doc->renderer->overlay;
    ASSERT_EQ(layout.selectionSliderCount, 3);
    const _VELMRECT &second_begin = layout.selectionSliders[1].begin;
    EXPECT_EQ(layout.selectionSliders[0].begin.width, 0); // its begin is out of view
    EXPECT_EQ(second_begin.left + second_begin.width / 2, x_of(102));
    EXPECT_EQ(layout.selectionSliders[2].end.width, 0); // its end is out of view
}

TEST_F(Overlays, ViewFlagsSelectionRectAndRefusals)
{
    VELMAUDIO doc = open(kWave);
    viewtest::Canvas canvas(kWidth, kHeight);
    zoom_to_grid(canvas, doc);
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(300)));
    // The baseline has the cursor hidden and nothing selected.
    ASSERT_TRUE(VELMAUDIO_HideMainCursor(doc));
    ASSERT_TRUE(canvas.draw(doc));
    const QImage bare = canvas.output();

    ASSERT_TRUE(VELMAUDIO_ShowMainCursor(doc));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, sample_at(100), sample_at(200)));
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, sample_at(300)));
    // With bits 0x400000 and 0x800000 added, the cursor and selection must leave the picture equal
    // to the baseline, and no handles may be laid out.
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(kWave | 0x400000 | 0x800000)));
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_EQ(velmtest::CountDifferences(bare, canvas.output()), 0);
    EXPECT_EQ(doc->renderer->overlay.selectionSliderCount, 0);

    // Back to plain kWave, the overlays return with one handle entry.
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(kWave)));
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_GT(velmtest::CountDifferences(bare, canvas.output()), 0);
    EXPECT_EQ(doc->renderer->overlay.selectionSliderCount, 1);

    // The selection's rectangle, refused without a handle, a drawing or a selection.
    _VELMRECT rect{1, 2, 3, 4, 5, 6};
    // A null document is refused, and the six fields must all be zeroed.
    EXPECT_FALSE(VELMAUDIO_GetSelectionRect(&rect, nullptr));
    EXPECT_EQ(rect.left + rect.top + rect.width + rect.height + rect.right + rect.bottom, 0);
    VELMAUDIO fresh = open(kWave);
    rect = _VELMRECT{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(VELMAUDIO_GetSelectionRect(&rect, fresh)); // not drawn yet
    // Drawing selections without a drawer is refused.
    EXPECT_FALSE(VELMDRAW_DrawSelections(nullptr, nullptr, 0, 10, 0));

    viewtest::Canvas other(kWidth, kHeight);
    zoom_to_grid(other, fresh);
    const VELMDRAWCONFIG &c = fresh->renderer->config;
    // Kinds 0, 2 and 3 select the default, green and red transparency from the drawer's
    // configuration.
    EXPECT_EQ(VELMDRAW_SelectTransparencyColor(fresh->renderer, 0), c.defaultTransparency);
    EXPECT_EQ(VELMDRAW_SelectTransparencyColor(fresh->renderer, 2), c.greenTransparency);
    EXPECT_EQ(VELMDRAW_SelectTransparencyColor(fresh->renderer, 3), c.redTransparency);
    EXPECT_FALSE(VELMAUDIO_GetSelectionRect(&rect, fresh)); // nothing selected
    ASSERT_TRUE(VELMAUDIO_SelectAudio(fresh, sample_at(200), sample_at(320)));
    ASSERT_TRUE(other.draw(fresh));
    ASSERT_TRUE(VELMAUDIO_GetSelectionRect(&rect, fresh));
    // The selection's rectangle runs from column 200 to column 320 and starts at the display's
    // top.
    EXPECT_EQ((std::array{rect.left, rect.top, rect.right}), (std::array{x_of(200), display.top, x_of(320)}));
}

// Draws twice with only bit 0x20000 toggled and returns the first and last columns that change, or
// (-1, -1) if none do. The return values of the draws are not checked.
std::pair<int, int> label_columns(viewtest::Canvas &canvas, VELMAUDIO doc, uint32_t flags)
{
    VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(flags));
    canvas.draw(doc);
    const QImage without = canvas.output();
    VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(flags | 0x20000));
    canvas.draw(doc);
    const std::vector<int> columns = differing_columns(without, canvas.output());
    return columns.empty() ? std::pair{-1, -1} : std::pair{columns.front(), columns.back()};
}

TEST_F(Overlays, SelectingLabelStandsBesideTheBeginOrLeftOfTheCursor)
{
    VELMAUDIO doc = open(kWave);
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 5, 0)); // samples
    viewtest::Canvas canvas(kWidth, kHeight);
    zoom_to_grid(canvas, doc);
    ASSERT_TRUE(VELMAUDIO_SetSelectingKind(doc, SELECTING_ADD));
    // Dragged leftwards: the cursor follows the moving end, here the begin.
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, sample_at(500), sample_at(100)));
    const auto [left, right] = label_columns(canvas, doc, kWave);
    // The label's left edge stands 5 columns to the right of column 100.
    EXPECT_EQ(left, x_of(100) + 5);
    // The label's width, which later placements must keep.
    const int width = right - left + 1;

    // With the cursor at the moving end the box keeps clear of it.
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, sample_at(100), sample_at(500)));
    const auto [left2, right2] = label_columns(canvas, doc, kWave);
    EXPECT_EQ((std::pair{right2, right2 - left2 + 1}), (std::pair{x_of(500) - 5 - 1, width}));

    // Never past the display's right end.
    ASSERT_TRUE(VELMAUDIO_UpdateSelecting(doc, sample_at(display.width - 2), sample_at(display.width - 20)));
    const auto [left3, right3] = label_columns(canvas, doc, kWave);
    EXPECT_EQ((std::pair{right3, right3 - left3 + 1}), (std::pair{display.left + display.width - 5 - 1, width}));
}

TEST_F(Overlays, HeldRegionTintFollowsTheMovedRegion)
{
    // The document named moved is drawn while held and before the offset. The one named direct is
    // first drawn after it.
    VELMAUDIO moved = open(kWave), direct = open(kWave);
    viewtest::Canvas a(kWidth, 300), b(kWidth, 300);
    // The region covers columns 100..200. The mouse button is marked as held while regions are
    // dragged before the event over the focused region is sent.
    const auto prepare = [&](VELMAUDIO doc, viewtest::Canvas &canvas) {
        add_words_region(doc, sample_at(100), sample_at(200));
        zoom_to_grid(canvas, doc);
        velm::control::Interaction &control = doc->renderer->control;
        control.buttonReleased = 0;
        control.dragState = velm::control::kMovingRegions;
        ASSERT_TRUE(VELMAUDIO_EventOverFocusedRegion(doc));
    };
    prepare(moved, a);
    ASSERT_TRUE(a.draw(moved));
    prepare(direct, b);
    // An offset of 60 columns is 1200 samples, which moves the region to columns 160..260 in both
    // documents.
    for (VELMAUDIO doc : {moved, direct}) ASSERT_TRUE(VELMAUDIO_OffsetRegions(doc, 60 * kStep));
    ASSERT_TRUE(a.draw(moved));
    ASSERT_TRUE(b.draw(direct));
    // The incrementally drawn picture must match the one drawn only after the move.
    EXPECT_EQ(velmtest::CountDifferences(a.output(), b.output()), 0);
    // Still held, a frame that only moves the play cursor keeps the tint.
    set_play_cursor(moved, sample_at(400));
    ASSERT_TRUE(a.draw(moved));
    const QImage held = a.output();
    // A further notification with the top bit set, and its redraw, must keep the held tint
    // unchanged.
    ASSERT_TRUE(VELMSTATE_NotifyChanges(moved, 0x80000000u));
    ASSERT_TRUE(a.draw(moved));
    EXPECT_EQ(velmtest::CountDifferences(held, a.output()), 0);
}

} // namespace
