// Layout rectangles, minimum sizes, the lane stages, and the renderer's pictures
// of real audio against reviewed reference sheets.
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "image_compare.hpp"
#include "render/view/velmscales.h"
#include "testaudio.hpp"
#include "view_support.hpp"

namespace {

class Layout : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = viewtest::open_audio(dir.file("a.wav"), viewtest::speech_like(8000, 2, 1.0), 8000, 2);
        ASSERT_NE(doc, nullptr);
    }
    void TearDown() override { VELMAUDIO_Close(doc); }

    // Lays the view out at 800 x 400 with the flags.
    void lay_out(uint32_t flags)
    {
        VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(flags));
        ASSERT_TRUE(canvas.draw(doc));
    }
    _VELMRECT area(int which)
    {
        _VELMRECT r{};
        EXPECT_TRUE(VELMAUDIO_GetDrawAreaRect(doc, which, &r)) << which;
        return r;
    }

    velmtest::TempDir dir;
    viewtest::Canvas canvas{800, 400};
    VELMAUDIO doc = nullptr;
};

void expect_rect(const _VELMRECT &r, int left, int top, int width, int height)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.height, height);
    EXPECT_EQ(r.right, left + width - 1);
    EXPECT_EQ(r.bottom, top + height - 1);
}

// Exact rectangles for each set of flags (borders, scales, separators, navigator, buttons).
TEST_F(Layout, RectanglesAndMinimumSizesFollowTheFlags)
{
    lay_out(0x1);
    expect_rect(area(VELMDRAW_AREA_FRAME), 6, 6, 788, 388);
    expect_rect(area(0), 9, 9, 726, 179);
    expect_rect(area(1), 9, 9 + 179 + 3, 726, 179); // a border, the separator, the next border
    expect_rect(area(VELMDRAW_AREA_HORZSCALE), 9, 9 + 2 * 179 + 3 + 3, 726, 20);
    EXPECT_EQ(area(2).height, 0); // spectrograms are not shown

    lay_out(0x1 | 0x4 | 0x8 | 0x40 | 0x80 | 0x100);
    expect_rect(area(VELMDRAW_AREA_FRAME), 0, 0, 800, 400);
    expect_rect(area(0), 0, 0, 800, 200);
    expect_rect(area(1), 0, 200, 800, 199); // n - 1 = 1 pixel is kept for the gaps

    // Property 6 sets the waveform share in pixels, kept within 20 % .. 80 %.
    lay_out(0x3 | 0x4 | 0x8 | 0x40 | 0x100);
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 6, 1000));
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_EQ(area(0).height + area(1).height, static_cast<int>(387 * 0.8f));
    // Every height within them is the height read back and drawn: a divider
    // drag in many moves loses no row to rounding.
    for (int height = 78; height <= 309; ++height) {
        ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 6, height));
        ASSERT_TRUE(canvas.draw(doc));
        ASSERT_EQ(VELMAUDIO_GetDrawProperty(doc, 6), height);
        ASSERT_EQ(area(0).height + area(1).height, height);
    }
    // Minimum sizes: 30 + 56 + 2 + 4 + 12 wide, 30 per lane + 2 + 16 + 21 high.
    lay_out(0x1);
    VELMAUDIO_SetDrawProperty(doc, 0, 10);
    VELMAUDIO_SetDrawProperty(doc, 1, 10);
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 0), 104);
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 1), 60 + 2 + 16 + 21);
    VELMAUDIO_SetDrawProperty(doc, 2, 0x3 | 0x8 | 0x80 | 0x100 | 0x10);
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 0), 104); // only raised, never lowered
    VELMAUDIO_SetDrawProperty(doc, 0, 10);
    VELMAUDIO_SetDrawProperty(doc, 1, 10);
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 0), 30);
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 1), 120);
}

// Eight channels show six navigator lanes; absurd sizes are refused.
TEST_F(Layout, ManyChannelsAndAbsurdSizes)
{
    VELMAUDIO eight = viewtest::open_audio(dir.file("eight.wav"), viewtest::speech_like(8000, 8, 0.5), 8000, 8);
    ASSERT_NE(eight, nullptr);
    viewtest::Canvas square(600, 600);
    VELMAUDIO_SetDrawProperty(eight, 2, 0x3 | 0x4000);
    ASSERT_TRUE(square.draw(eight));
    _VELMRECT r{};
    EXPECT_TRUE(VELMAUDIO_GetDrawAreaRect(eight, 17, &r)); // the sixth navigator lane
    EXPECT_GT(r.height, 0);
    EXPECT_FALSE(VELMAUDIO_GetDrawAreaRect(eight, 18, &r));
    VELMAUDIO_Close(eight);

    VELMDRAW drawer = VELMDRAW_Create(doc);
    ASSERT_NE(drawer, nullptr);
    VELMSTATE *state = VELMSTATE_CreateCopy(nullptr, VELMAUDIO_GetState(doc));
    state->drawWidth = 1 << 30;
    state->drawHeight = 300;
    EXPECT_EQ(VELMDRAW_UpdateDraw(drawer, canvas.get(), state, nullptr), 0);
    state->drawWidth = 300;
    state->drawHeight = -4;
    EXPECT_EQ(VELMDRAW_UpdateDraw(drawer, canvas.get(), state, nullptr), 0);
    EXPECT_LT(VELMDRAW_SizeInMemory(drawer), 1 << 20);
    VELMSTATE_Destroy(state);
    EXPECT_EQ(VELMDRAW_Destroy(drawer), 1);
}

// Each stage paints its own lane kind only; display data blocks are made, moved, released.
TEST_F(Layout, LaneStagesPaintTheirLanesAndRefuseNulls)
{
    VELMAUDIO_SetDrawProperty(doc, 2, 0x3 | 0x4 | 0x8 | 0x40 | 0x100); // both kinds, bare
    VELMDRAW drawer = VELMDRAW_Create(doc);
    VELMSTATE *state = VELMSTATE_CreateCopy(nullptr, VELMAUDIO_GetState(doc));
    state->drawWidth = 800;
    state->drawHeight = 400;
    QPainter painter;
    VELMCANVAS_BeginDraw(canvas.get(), &painter);
    ASSERT_EQ(VELMDRAW_UpdateDraw(drawer, canvas.get(), state, nullptr), 1);
    VELMCANVAS_EndDraw(canvas.get());
    _VELMRECT wave{}, spectrum{};
    ASSERT_TRUE(VELMDRAW_GetDrawAreaRect(drawer, 0, &wave) && VELMDRAW_GetDrawAreaRect(drawer, 2, &spectrum));
    const int last = wave.width - 1;
    const auto painted = [&](const std::function<int()> &stage, const _VELMRECT &r) {
        VELMCANVAS_BeginDraw(canvas.get(), &painter);
        VELMCANVAS_SelectTarget(canvas.get(), VELMCANVASTARGET_OUTPUT);
        VELMCANVAS_SelectColor(canvas.get(), 0xFF00FF);
        VELMCANVAS_FillRect(canvas.get(), 0, 0, 800, 400, 0);
        EXPECT_EQ(stage(), 1);
        VELMCANVAS_EndDraw(canvas.get());
        const QImage image = canvas.output();
        double count = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) count += image.pixel(x, y) != qRgb(255, 0, 255);
        return count / (r.width * r.height);
    };
    EXPECT_GT(painted([&] { return VELMDRAW_DrawWaveFormBackground(drawer, 0, 0, last); }, wave), 0.99);
    EXPECT_EQ(painted([&] { return VELMDRAW_DrawWaveFormBackground(drawer, 0, 0, last); }, spectrum), 0.0);
    EXPECT_GT(painted([&] { return VELMDRAW_DrawSpectralFormBackground(drawer, 2, 0, last); }, spectrum), 0.99);
    EXPECT_GT(painted([&] { return VELMDRAW_DrawAudioFormBackground(drawer, 0, last); }, spectrum), 0.99);
    EXPECT_GT(painted([&] { return VELMDRAW_DrawScaleGrids(drawer, 0, last); }, wave), 0.0);
    EXPECT_GT(painted([&] { return VELMDRAW_ProcessWaveFormToDisplay(drawer, 0, 0, last) &&
                                   VELMDRAW_DrawWaveForm(drawer, 0, 0, last); }, wave), 0.01);
    EXPECT_GT(painted([&] { return VELMDRAW_ProcessSpectralFormToDisplay(drawer, 2, 0, last) &&
                                   VELMDRAW_DrawSpectralForm(drawer, 2, 0, last); }, spectrum), 0.99);
    EXPECT_EQ(VELMDRAW_ProcessSpectralFormToDisplay(drawer, 0, 0, last), 0); // a waveform lane
    EXPECT_EQ(VELMDRAW_DrawWaveForm(drawer, 2, 0, last), 0);                // a spectrogram lane
    EXPECT_EQ(VELMDRAW_DrawWaveFormBackground(drawer, 99, 0, last), 0);

    VELMWAVEFORMDATA *w = VELMDRAW_CreateWaveFormDisplayData(drawer, nullptr);
    EXPECT_EQ(VELMDRAW_CreateWaveFormDisplayData(drawer, w), w); // wide enough: kept
    EXPECT_EQ(VELMDRAW_WaveFormMoveDisplayData(w, 0, 10, 100), 1);
    EXPECT_EQ(VELMDRAW_WaveFormMoveDisplayData(w, 0, 10, 1 << 20), 0);
    EXPECT_EQ(VELMDRAW_DestroyWaveFormDisplayData(drawer, w), 1);
    VELMSPECTRALDATA *s = VELMDRAW_CreateSpectralFormDisplayData(drawer, nullptr);
    EXPECT_EQ(VELMDRAW_SpectralFormMoveDisplayData(s, 5, 0, 100), 1);
    EXPECT_EQ(VELMDRAW_SpectralFormMoveDisplayData(s, -1, 0, 100), 0);
    EXPECT_EQ(VELMDRAW_DestroySpectralFormDisplayData(drawer, s), 1);
    EXPECT_EQ(VELMDRAW_DestroySpectralFormDisplayData(drawer, nullptr), 0);

    EXPECT_GT(VELMDRAW_GetHorzScaleStep(drawer), 0);
    EXPECT_EQ(VELMDRAW_CreateHorzScaleDisplayData(drawer), 1);
    EXPECT_EQ(VELMDRAW_GetHorzScaleStep(drawer), 0);
    VELMDRAWCONFIG config{};
    ASSERT_EQ(VELMDRAW_SaveConfig(drawer, &config), 1);
    EXPECT_EQ(VELMDRAW_LoadConfig(drawer, &config), 1);
    EXPECT_EQ(VELMDRAW_LoadConfig(drawer, nullptr), 1); // the settings' again
    VELMSTATE_Destroy(state);
    EXPECT_EQ(VELMDRAW_Destroy(drawer), 1);
    _VELMRECT r{};
    EXPECT_EQ(VELMDRAW_Create(nullptr), nullptr);
    EXPECT_EQ(VELMDRAW_Destroy(nullptr), 0);
    EXPECT_EQ(VELMDRAW_GetDrawAreaRect(nullptr, 0, &r), 0);
    EXPECT_EQ(VELMDRAW_SamplesPerPixel(nullptr), -1);
    EXPECT_EQ(VELMAUDIO_Draw(nullptr, nullptr, &r), 0);
    EXPECT_EQ(VELMAUDIO_RedrawNeeded(nullptr, nullptr), 0);
    EXPECT_EQ(VELMAUDIO_GetDrawAreaRect(nullptr, 0, &r), 0);
    EXPECT_EQ(VELMDRAW_UpdateDraw(nullptr, nullptr, nullptr, &r), 0);
}


constexpr int kRate = 16000;
constexpr uint32_t kNoScales = 0xC; // the scale strips stay empty; grids still show

struct View {
    int channels;                            // of the speech-like sound; 0: one second of silence
    uint32_t flags;                          // draw property 2
    int height;                              // of a 640 pixel wide canvas
    std::function<void(VELMAUDIO)> prepare;  // properties and window; may be empty
};

// Draws each view of a fresh document and stacks the pictures.
QImage DrawSheet(const std::vector<View> &views)
{
    velmtest::TempDir dir;
    std::vector<QImage> pictures;
    for (const View &view : views) {
        const std::vector<float> frames = view.channels ? viewtest::speech_like(kRate, view.channels, 2.0)
                                                        : std::vector<float>(kRate, 0.0f);
        VELMAUDIO doc = viewtest::open_audio(dir.file("sound.wav"), frames, kRate, std::max(view.channels, 1));
        EXPECT_NE(doc, nullptr);
        if (!doc) return {};
        if (view.prepare) view.prepare(doc);
        EXPECT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(view.flags)));
        viewtest::Canvas canvas(640, view.height);
        EXPECT_TRUE(canvas.draw(doc));
        pictures.push_back(canvas.output());
        // Scale kinds are global settings: put them back for the next view.
        for (int property : {3, 4, 5}) VELMAUDIO_SetDrawProperty(doc, property, property == 5 ? 1 : 0);
        VELMAUDIO_Close(doc);
    }
    return velmtest::StackImages(pictures);
}

std::function<void(VELMAUDIO)> Zoom(int64_t begin, int64_t end)
{
    return [=](VELMAUDIO doc) { ASSERT_TRUE(VELMAUDIO_Zoom(doc, begin, end)); };
}

std::function<void(VELMAUDIO)> Property(int property, int value, int64_t begin = -1, int64_t end = -1)
{
    return [=](VELMAUDIO doc) {
        ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, property, value));
        if (begin >= 0) {
            ASSERT_TRUE(VELMAUDIO_Zoom(doc, begin, end));
        }
    };
}

TEST(Golden, ViewsAndScales)
{
    const QImage sheet = DrawSheet({
        {1, kNoScales | 0x3 | 0x4000, 320, {}},                // both lanes with the navigator
        {1, kNoScales | 0x3 | 0x8000, 320, Property(4, 1)},    // mel spectrogram, buttons
        {1, kNoScales | 0x1, 240, Zoom(1000, 1040)},           // 15 columns a sample: spline, small dots
        {1, kNoScales | 0x1, 240, Zoom(1000, 1030)},           // further in: large dots
        {0, kNoScales | 0x3, 240, {}},                         // silence is a flat line
        {6, kNoScales | 0x3 | 0x2000, 480, Property(7, 18)},   // navigator lanes of 3 pixels are bars
        {2, 0x1, 240, {}},                                     // framed stereo with sample-value scales
    });
    EXPECT_TRUE(velmtest::MatchesGolden(sheet, "views"));
    const QImage horizontal = DrawSheet({
        {1, 0x9, 160, Property(5, 1, 0, 2 * kRate)},           // time, whole sound
        {1, 0x9, 160, Property(5, 1, 8000, 8400)},             // time in milliseconds
        {1, 0x9, 160, Property(5, 0, 1000, 1100)},             // samples, zoomed in
        {1, 0x9, 160, Property(5, 2, 0, 2 * kRate)},           // frames, whole sound
        {1, 0x9, 160, Property(5, 4, 4321, 4321 + 6000)},      // time from the view's start
        {1, 0x8 | 0x200 | 0x1, 160, {}},                       // no grid with its flag
    });
    EXPECT_TRUE(velmtest::MatchesGolden(horizontal, "horizontal_scales"));
    const QImage vertical = DrawSheet({
        {2, 0x1, 240, Property(3, 1)},                         // decibels
        {2, 0x1, 400, Property(3, 2)},                         // percent
        {2, 0x1, 240, Property(3, 3)},                         // normalised
        {2, 0x3, 400, Property(4, 0)},                         // hertz beside spectrograms
        {2, 0x3, 400, Property(4, 1)},                         // mels beside spectrograms
    });
    EXPECT_TRUE(velmtest::MatchesGolden(vertical, "vertical_scales"));
}

} // namespace
