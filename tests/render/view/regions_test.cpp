// Regions and custom tracks in the audio view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmedit.h"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "render/view/drawer_internal.hpp"
#include "render/view/velmoverlays.h"
#include "view_support.hpp"

namespace {

// Every recording here is mono at this rate, so a sample index divided by 16000 gives seconds,
// e.g. sample 8000 is 0.5 s.
constexpr int kRate = 16000;
// Every picture uses this size, except the reference-sheet case that adds 60 rows for a third
// track.
constexpr int kWidth = 640, kHeight = 240;
// Waveform lanes and vertical scales (the tracks' labels stand there).
constexpr uint32_t kView = 0x1 | 0x4;
// The same without grid lines, for exact background pixels.
constexpr uint32_t kPlainView = kView | 0x200 | 0x400;

// Track colours (0x00BBGGRR).
constexpr int kOrange = 0x3090F0;
constexpr int kBlue = 0xE08030;

// Each test gets a fresh document with the "default" track and an added "words" track, both shown,
// coloured and given alpha 0xC0; the helpers add regions, draw with chosen view flags and read
// geometry back from doc->renderer.
class RegionView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // seconds() is virtual, so a subclass's length applies here too; the default 2 s at 16000
        // Hz is 32000 frames, which bounds the region samples the tests use.
        doc = viewtest::open_audio(dir.file("speech.wav"), viewtest::speech_like(kRate, 1, seconds()), kRate, 1);
        ASSERT_NE(doc, nullptr);
        // The returned index must be positive; tests later use it to pick the track's entry in
        // trackAreas and compare it with a third track's index.
        words = VELMAUDIO_AddCustomTrack(doc, "words");
        ASSERT_GT(words, 0);
        // Both tracks are shown explicitly; the cases that hide one expect its regions to lose
        // their draw rectangle.
        ASSERT_TRUE(VELMAUDIO_ShowCustomTrack(doc, "default"));
        ASSERT_TRUE(VELMAUDIO_ShowCustomTrack(doc, "words"));
        track_setting("default", "color", kOrange);
        track_setting("words", "color", kBlue);
        for (const char *track : {"default", "words"}) track_setting(track, "alpha", 0xC0);
    }
    void TearDown() override
    {
        // doc stays null when SetUp failed before a document was opened.
        if (doc) VELMAUDIO_Close(doc);
    }
    virtual double seconds() const { return 2.0; }
    // A fresh document, for the next case of a table.
    void renew()
    {
        // TearDown closes the document without clearing doc, and SetUp overwrites it at once; dir
        // is kept, so the same speech.wav is written again and reopened.
        TearDown();
        SetUp();
    }

    // The key and value go through a printf-style format, e.g. ("words", "color", kBlue) sets
    // libvelm.customtrack.words.color to kBlue's decimal value.
    void track_setting(const char *track, const char *key, int value)
    {
        ASSERT_TRUE(VELMAUDIO_ChangeSetting(doc, "libvelm.customtrack.%s.%s=%d", track, key, value));
    }
    void track_options(const char *track, const char *options)
    {
        ASSERT_TRUE(VELMAUDIO_ChangeSetting(doc, "libvelm.customtrack.%s.options=%s", track, options));
    }
    AUDIOREGION *add(const char *track, int64_t begin, int64_t end, const char *label = nullptr,
                     const char *comment = nullptr)
    {
        // EXPECT rather than ASSERT: a failed creation is reported and null is returned, so the
        // test goes on.
        AUDIOREGION *r = VELMAUDIO_CreateRegionEx(doc, track, begin, end, label, comment, 0);
        EXPECT_NE(r, nullptr);
        return r;
    }
    QImage draw(viewtest::Canvas &canvas, uint32_t flags, _VELMRECT *changed = nullptr)
    {
        // Property 2 is set to the flags before every frame, so a changed set of flags takes
        // effect on the next draw; changed, when given, receives the rectangle VELMAUDIO_Draw
        // reports.
        EXPECT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(flags)));
        EXPECT_TRUE(canvas.draw(doc, changed));
        return canvas.output();
    }
    int64_t sample_at(int column) const
    {
        // Rounds up the renderer's fractional sample for a display column, e.g. 1234.2 becomes
        // 1235; the renderer must already be laid out by a draw, which is why tests draw once
        // before add_columns.
        return static_cast<int64_t>(std::ceil(VELMDRAW_ConvertDisplayXtoRealX(doc->renderer, column)));
    }
    // A region over exactly `width` columns from `column` on.
    AUDIOREGION *add_columns(const char *track, int column, int width)
    {
        // The end is one past the first sample of the last column, e.g. column 200 width 10 spans
        // sample_at(200) up to sample_at(209) + 1.
        return add(track, sample_at(column), sample_at(column + width - 1) + 1);
    }
    _VELMRECT rect_of(const AUDIOREGION *region)
    {
        // A failed lookup is reported by the EXPECT and the zero rectangle is returned.
        _VELMRECT r{};
        EXPECT_TRUE(VELMAUDIO_GetRegionDrawRect(doc, region, &r));
        return r;
    }
    // Indexed by track number: 0 is the "default" track and words the added one.
    const _VELMRECT &track_area(int track) const { return doc->renderer->trackAreas[static_cast<size_t>(track)]; }

    velmtest::TempDir dir;
    VELMAUDIO doc = nullptr;
    // Stays -1 until SetUp adds the track.
    int words = -1;
};

// Nested, labelled, selected, narrow and hidden-text regions, tracks shown and hidden.
TEST_F(RegionView, ReferenceSheet)
{
    // One picture per case, stacked top to bottom and compared with the "regions" golden image at
    // the end.
    std::vector<QImage> pictures;
    const auto picture = [&](uint32_t flags, const std::function<void(viewtest::Canvas &)> &prepare, int height = kHeight) {
        // Every case after the first starts on a fresh document; prepare gets the canvas, so a
        // case can draw once first to lay out the renderer.
        if (!pictures.empty()) renew();
        viewtest::Canvas canvas(kWidth, height);
        prepare(canvas);
        pictures.push_back(draw(canvas, flags));
    };
    picture(kView, [&](viewtest::Canvas &) {
        track_options("default", "SHOWRGNLABEL");
        track_options("words", "SHOWRGNCOMMENT|ALIGNCOMMENTLEFT");
        track_setting("words", "numlines", 2);
        EXPECT_TRUE(VELMAUDIO_SetCustomTrackLabel(doc, "words", "Words"));
        add("default", 2000, 9000, "intro");
        add("default", 12000, 26000, "middle");
        AUDIOREGION *sentence = add("words", 3000, 20000, nullptr, "a whole sentence");
        // The "word" region is made a child of "sentence", which covers it, while "alone" has no
        // parent.
        EXPECT_TRUE(AUDIOREGION_SetParent(add("words", 14000, 19000, nullptr, "word"), sentence));
        add("words", 24000, 30000, nullptr, "alone");
    });
    picture(kView, [&](viewtest::Canvas &) {
        track_options("default", "SHOWRGNLABEL|ALLOWPARTIALTEXT");
        track_options("words", "SHOWRGNLABEL|RGNSQUARECORNER");
        for (const char *track : {"default", "words"}) {
            add(track, 1000, 7000, "plain");
            add(track, 9000, 13000, "A label far too long for this little region");
            // Both tracks get a fitting label, a label far wider than its region and a selected
            // region, under different text options.
            EXPECT_TRUE(VELMAUDIO_SelectRegion(doc, add(track, 16000, 24000, "picked")));
        }
    });
    picture(kView | 0x2000000, [&](viewtest::Canvas &) {
        add("default", 4000, 10000, "one");
        add("default", 18000, 22000, "two");
        add("words", 12000, 14000, "not over the lanes");
    });
    // A region on the default track, which is hidden before drawing with flag 0x2000000 and
    // without grid lines.
    picture(kPlainView | 0x2000000, [&](viewtest::Canvas &) {
        add("default", 6000, 12000);
        EXPECT_TRUE(VELMAUDIO_HideCustomTrack(doc, "default"));
    });
    picture(kPlainView, [&](viewtest::Canvas &canvas) {
        draw(canvas, kPlainView);
        // The regions are 4, 40, 6 and 40 columns wide; the last two are selected, so narrow and
        // wide regions are each drawn selected and unselected.
        add_columns("words", 100, 4);
        add_columns("words", 150, 40);
        EXPECT_TRUE(VELMAUDIO_SelectRegion(doc, add_columns("words", 250, 6)));
        EXPECT_TRUE(VELMAUDIO_SelectRegion(doc, add_columns("words", 300, 40)));
    });
    picture(kPlainView, [&](viewtest::Canvas &) {
        // The third track takes an index above words and 60 more rows of canvas; it holds no
        // regions.
        EXPECT_GT(VELMAUDIO_AddCustomTrack(doc, "notes"), words);
        EXPECT_TRUE(VELMAUDIO_ShowCustomTrack(doc, "notes"));
    }, kHeight + 60);
    picture(kPlainView, [&](viewtest::Canvas &) {
        track_options("words", "SHOWRGNLABEL");
        // The first region's text is hidden and the second's shown, under the same label option.
        EXPECT_TRUE(VELMAUDIO_SetRegionTextHide(doc, add("words", 4000, 12000, "spoken"), 1));
        add("words", 16000, 24000, "shown");
    });
    EXPECT_TRUE(velmtest::MatchesGolden(velmtest::StackImages(pictures), "regions"));
}

TEST_F(RegionView, DrawRectIsWhereTheRegionsPixelsAre)
{
    viewtest::Canvas canvas(kWidth, kHeight);
    // The first draw lays out the renderer for sample_at; the second paints the new region.
    draw(canvas, kPlainView);
    AUDIOREGION *region = add_columns("words", 200, 10);
    draw(canvas, kPlainView);
    const _VELMRECT r = rect_of(region);
    // The rectangle's left is in canvas columns: display column 200 is display.left + 200, and the
    // width is the 10 columns asked for.
    EXPECT_EQ((std::pair{r.left, r.width}), (std::pair{doc->renderer->display.left + 200, 10}));
    // A hidden default track's region has a rectangle over the lanes only.
    _VELMRECT over{};
    AUDIOREGION *hidden = add("default", 6000, 12000);
    ASSERT_TRUE(VELMAUDIO_HideCustomTrack(doc, "default"));
    draw(canvas, kPlainView);
    // Without flag 0x2000000 the hidden track's region has no rectangle and the call fails.
    EXPECT_FALSE(VELMAUDIO_GetRegionDrawRect(doc, hidden, &over));
    draw(canvas, kPlainView | 0x2000000);
    ASSERT_TRUE(VELMAUDIO_GetRegionDrawRect(doc, hidden, &over));
    EXPECT_EQ(over.top, doc->renderer->lanesArea.top);
    EXPECT_EQ(over.height, doc->renderer->lanesArea.height);
}

// A region change redraws the tracks' band or everything, as a full redraw would.
class ChangedRegion : public RegionView {
protected:
    void SetUp() override
    {
        // moving and still sit on words, and below on default overlaps moving's samples 9000 to
        // 12000; moving is given the focus and the main cursor is hidden.
        RegionView::SetUp();
        track_options("words", "SHOWRGNLABEL");
        moving = add("words", 8000, 12000, "moving");
        still = add("words", 20000, 24000, "still");
        below = add("default", 9000, 15000, "below");
        ASSERT_TRUE(VELMAUDIO_SetFocusOnRegion(doc, moving));
        ASSERT_TRUE(VELMAUDIO_HideMainCursor(doc));
    }
    // The output pixels the frame after the change touched.
    _VELMRECT redraw_after(uint32_t flags, const std::function<void()> &change)
    {
        viewtest::Canvas canvas(kWidth, kHeight), fresh(kWidth, kHeight);
        draw(canvas, flags);
        const QImage before = draw(canvas, flags);
        change();
        _VELMRECT dirty{};
        const QImage after = draw(canvas, flags, &dirty);
        EXPECT_GT(velmtest::CountDifferences(before, after), 0);
        VELMSTATE_NotifyChanges(doc, 0); // a fresh canvas is drawn only with a change pending
        EXPECT_EQ(velmtest::CountDifferences(after, draw(fresh, flags)), 0);
        return dirty;
    }

    AUDIOREGION *moving = nullptr, *still = nullptr, *below = nullptr;
};

// Only the band, unless the samples changed just before or the region shows over the lanes.
TEST_F(ChangedRegion, RedrawsTheBandOrEverything)
{
    struct Case {
        uint32_t flags;
        // whole means the dirty rectangle must cover every row of the canvas.
        bool whole;
        std::function<void()> change;
    };
    const Case cases[] = {
        {kView, false, [&] { ASSERT_TRUE(VELMAUDIO_OffsetRegions(doc, 2500)); }},
        {kView | 0x1000000, false, [&] { ASSERT_TRUE(VELMAUDIO_ChangeRegionEnd(doc, moving, 0.5, 0)); }},
        {kView, true, [&] {
             ASSERT_TRUE(VELMAUDIO_SetSampleRate(doc, 2 * kRate, nullptr));
             ASSERT_TRUE(VELMAUDIO_ChangeRegionEnd(doc, still, 2.0, 0));
         }},
        {kView | 0x2000000, true, [&] { ASSERT_TRUE(VELMAUDIO_ChangeRegionEnd(doc, below, 1.5, 0)); }},
    };
    // One pass more than the table has: the last pass reuses case 0 after selecting samples 6000
    // to 16000, and every pass after the first runs on a renewed document.
    for (size_t i = 0; i <= std::size(cases); ++i) {
        if (i) renew();
        // The selections lie over the tracks too; the redrawn columns keep them.
        if (i == std::size(cases)) {
            ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 6000, 16000));
        }
        const Case &c = i < std::size(cases) ? cases[i] : cases[0];
        const _VELMRECT dirty = redraw_after(c.flags, c.change);
        if (c.whole) {
            // Every row: top 0 and height kHeight, whatever the columns.
            EXPECT_EQ((std::pair{dirty.top, dirty.height}), (std::pair{0, kHeight})) << i;
        } else { // the lanes' top row and the frame above stay untouched
            // With lanesArea.top at 20, a dirty top of 19 passes and 18 fails.
            EXPECT_GE(dirty.top, doc->renderer->lanesArea.top - 1) << i;
        }
    }
}

// A held region tints exactly its columns over the lanes.
TEST_F(RegionView, HeldRegionsTint)
{
    AUDIOREGION *held = add("words", 8000, 16000);
    viewtest::Canvas canvas(kWidth, kHeight);
    ASSERT_TRUE(VELMAUDIO_SetFocusOnRegion(doc, held));
    const QImage resting = draw(canvas, kView);
    // The interaction state is set by hand as if the focused region were being dragged, and reset
    // after one frame so later draws see no drag.
    velm::control::Interaction &control = doc->renderer->control;
    control.buttonReleased = 0;
    control.dragState = velm::control::kMovingRegions;
    ASSERT_TRUE(VELMAUDIO_EventOverFocusedRegion(doc));
    const QImage grabbed = draw(canvas, kView);
    control = velm::control::Interaction{};
    const _VELMRECT r = rect_of(held);
    _VELMRECT lane{};
    ASSERT_TRUE(VELMDRAW_GetDrawAreaRect(doc->renderer, 0, &lane));
    // A row a quarter of the way down the first lane.
    const int row = lane.top + lane.height / 4;
    // The grabbed frame differs one column outside each edge of the draw rectangle and matches
    // three columns out, so the tint's edge lies within two columns of the rectangle.
    for (int x : {r.left - 1, r.right + 1}) EXPECT_NE(grabbed.pixel(x, row), resting.pixel(x, row)) << x;
    for (int x : {r.left - 3, r.right + 3}) EXPECT_EQ(grabbed.pixel(x, row), resting.pixel(x, row)) << x;
}

// A region reaching millions of columns beyond both sides of the display.
class LongRegionView : public RegionView {
protected:
    // 20 s at 16000 Hz is 320000 frames, all covered by the test's region.
    double seconds() const override { return 20.0; }
};

TEST_F(LongRegionView, TextOfARegionFarWiderThanTheViewScrollsWithIt)
{
    track_options("words", "SHOWRGNLABEL");
    add("words", 0, 20 * kRate, "whole recording");
    const int64_t middle = 10 * kRate;
    viewtest::Canvas scrolled(kWidth, kHeight), direct(kWidth, kHeight);
    // A window of a few samples around sample 160000 stretches the region over millions of columns
    // on both sides of the display.
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, middle - 2, middle + 2));
    const QImage centred = draw(scrolled, kView);
    // Shifted one sample and drawn on the same canvas as the centred frame, so the new frame
    // follows on from it.
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, middle - 1, middle + 3));
    const QImage image = draw(scrolled, kView);
    // Forces a pending change so the new canvas draws a full frame to compare against.
    VELMSTATE_NotifyChanges(doc, 0);
    const QImage full = draw(direct, kView);
    // The label moved with the region, as a full redraw shows it.
    const _VELMRECT &a = track_area(words);
    // moved counts track pixels that differ between the two windows, and differences those that
    // differ between the scrolled and the full frame.
    long moved = 0, differences = 0;
    for (int y = a.top; y <= a.bottom; ++y)
        for (int x = a.left; x <= a.right; ++x) {
            if (centred.pixel(x, y) != image.pixel(x, y)) ++moved;
            if (image.pixel(x, y) != full.pixel(x, y)) ++differences;
        }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(differences, 0);
}

TEST_F(RegionView, TrackFontAndHeights)
{
    VELMCONFIGFONT font{};
    EXPECT_EQ(VELMAUDIO_GetCustomTrackFont(doc, words, &font), nullptr); // nothing drawn yet
    // A font size of 20 is set here, and the font reported after a draw has size 15.0.
    ASSERT_TRUE(VELMAUDIO_ChangeSetting(doc, "libvelm.customtrack.words.fontsize=%d", 20));
    track_setting("words", "fontcolor", 0x123456);
    viewtest::Canvas canvas(kWidth, kHeight);
    draw(canvas, kView);
    ASSERT_EQ(VELMAUDIO_GetCustomTrackFont(doc, words, &font), &font);
    EXPECT_FLOAT_EQ(font.size, 15.0f);
    EXPECT_EQ(font.color, 0x123456u);
    // Index 8 names no track and a null document has none; both return null.
    EXPECT_EQ(VELMAUDIO_GetCustomTrackFont(doc, 8, &font), nullptr);
    EXPECT_EQ(VELMAUDIO_GetCustomTrackFont(nullptr, words, &font), nullptr);
    // The larger font makes its track taller than the default one.
    EXPECT_GT(track_area(words).height, track_area(0).height);
    // Heights are not measured on a destroyed canvas (it was freed memory).
    {
        // This canvas lives only inside the block, so the height is read while it exists and again
        // after its destruction.
        viewtest::Canvas last(kWidth, kHeight);
        VELMSTATE_NotifyChanges(doc, 0);
        draw(last, kView);
        EXPECT_GT(VELMDRAW_CustomTrackHeight(doc->renderer, words), 0);
    }
    // Once the last canvas is gone, the height reads 0.
    EXPECT_EQ(VELMDRAW_CustomTrackHeight(doc->renderer, words), 0);
}

} // namespace
