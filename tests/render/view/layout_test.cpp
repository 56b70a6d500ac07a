// Layout rectangles, minimum sizes, the lane stages, the scales' steps, ticks and
// rows, and the renderer's pictures of real audio against reviewed reference sheets.
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <memory>

#include "core/document_internal.hpp"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "render/view/drawer_internal.hpp"
#include "render/view/velmscales.h"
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
    EXPECT_EQ((std::pair{r.width, r.height}), (std::pair{width, height}));
    EXPECT_EQ(viewtest::edges(r), (viewtest::Edges{left, top, left + width - 1, top + height - 1}));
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
    EXPECT_EQ((std::pair{VELMAUDIO_GetDrawProperty(doc, 0), VELMAUDIO_GetDrawProperty(doc, 1)}), (std::pair{30, 120}));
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
    EXPECT_EQ(VELMAUDIO_Draw(nullptr, nullptr, &r), 0);
    EXPECT_EQ(VELMDRAW_CalculateVertScaleStep(nullptr, 0, 0, 16), 0.0);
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

constexpr int kWidth = 640, kHeight = 200;

class HorzScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = viewtest::open_audio(dir.file("sound.wav"), viewtest::speech_like(44100, 1, 20.0), 44100, 1);
        ASSERT_NE(doc, nullptr);
    }
    // Draws the window start .. end in the kind; the drawer afterwards.
    VELMDRAW draw(int kind, int64_t start, int64_t end)
    {
        EXPECT_TRUE(VELMAUDIO_SetDrawProperty(doc, 5, kind));
        EXPECT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, 0x1));
        EXPECT_TRUE(VELMAUDIO_Zoom(doc, start, end));
        EXPECT_TRUE(canvas.draw(doc));
        return doc->renderer;
    }
    void TearDown() override
    {
        if (doc) {
            VELMAUDIO_SetDrawProperty(doc, 5, VELMDRAW_HORZ_TIME);
            VELMAUDIO_Close(doc);
        }
    }

    velmtest::TempDir dir;
    viewtest::Canvas canvas{kWidth, kHeight};
    VELMAUDIO doc = nullptr;
};

TEST_F(HorzScale, PositionsFollowTheScaleStepAndItsTicks)
{
    EXPECT_EQ(VELMAUDIO_GetNextPosition(doc, 100), 0); // nothing drawn yet
    VELMDRAW d = draw(VELMDRAW_HORZ_TIME, 0, 17 * 44100);
    EXPECT_EQ(VELMDRAW_GetHorzScaleStep(d), 44100);
    // Fine steps are a tenth of the scale step; tick steps two of them.
    EXPECT_EQ(VELMAUDIO_GetNextPosition(doc, 100), 4410);
    EXPECT_EQ(VELMAUDIO_GetNextPosition(doc, 4410), 8820);
    EXPECT_EQ(VELMAUDIO_GetPrevPosition(doc, 4410), 0);
    EXPECT_EQ(VELMAUDIO_GetNextTickPosition(doc, 1), 88200);
    EXPECT_EQ(VELMAUDIO_GetPrevTickPosition(doc, 88200), 0);
    // Keeping the cursor in sight leaves one scale step beside it.
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 0, 10 * 44100));
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 12 * 44100));
    ASSERT_TRUE(VELMAUDIO_ScrollToKeepCursorVisible(doc));
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc), 13 * 44100);

    // The display position between ticks, and none outside them.
    d = draw(VELMDRAW_HORZ_TIME, 0, 441000);
    const velm::view::HorzScale &h = d->horzTicks;
    ASSERT_GE(h.count, 3);
    const velm::view::HorzTick &tick = h.ticks[1];
    EXPECT_EQ(VELMDRAW_HorzScaleGetDisplayXPos(d, tick.sample), tick.x);
    EXPECT_EQ(VELMDRAW_HorzScaleGetDisplayXPos(d, tick.sample + h.step / 2), tick.x + h.spacing / 2);
    EXPECT_EQ(VELMDRAW_HorzScaleGetDisplayXPos(d, h.ticks[0].sample - 1), -1);
    EXPECT_EQ(VELMDRAW_HorzScaleGetDisplayXPos(d, h.ticks[static_cast<size_t>(h.count - 1)].sample + 1), -1);
}

// Mono 16-bit 16000 Hz, waveform and spectrogram lanes of exactly 300 pixels.
class VertScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = viewtest::open_audio(dir.file("sound.wav"), viewtest::speech_like(16000, 1, 1.0), 16000, 1);
        ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, 0x3));
        // Grow by twice what the lanes miss: they share what the frame leaves.
        int height = 700;
        for (int attempt = 0; attempt < 3; ++attempt) {
            canvas = std::make_unique<viewtest::Canvas>(kWidth, height);
            ASSERT_TRUE(canvas->draw(doc));
            _VELMRECT lane{};
            ASSERT_TRUE(VELMDRAW_GetDrawAreaRect(doc->renderer, 0, &lane));
            height += 2 * (300 - lane.height);
        }
        ASSERT_TRUE(VELMDRAW_GetDrawAreaRect(doc->renderer, 0, &wave));
        ASSERT_TRUE(VELMDRAW_GetDrawAreaRect(doc->renderer, 1, &spectral));
        ASSERT_EQ((std::pair{wave.height, spectral.height}), (std::pair{300, 300}));
        d = doc->renderer;
    }
    void TearDown() override
    {
        if (doc) {
            VELMAUDIO_SetDrawProperty(doc, 4, VELMDRAW_SPEC_HERTZ);
            VELMAUDIO_Close(doc);
        }
    }

    velmtest::TempDir dir;
    std::unique_ptr<viewtest::Canvas> canvas;
    VELMAUDIO doc = nullptr;
    VELMDRAW d = nullptr;
    _VELMRECT wave{}, spectral{};
};

TEST_F(VertScale, StepsAndRowsOfValuesAndFrequencies)
{
    // 1.5 pixels per percent: 20 % spans exactly 30 pixels.
    EXPECT_DOUBLE_EQ(VELMDRAW_CalculateVertScaleStep(d, 0, VELMDRAW_VERT_PERCENT, 16), 20.0);
    // 150 pixels per unit amplitude.
    EXPECT_DOUBLE_EQ(VELMDRAW_CalculateVertScaleStep(d, 0, VELMDRAW_VERT_NORMALIZED, 16), 0.2);
    EXPECT_DOUBLE_EQ(VELMDRAW_CalculateVertScaleStep(d, 0, VELMDRAW_VERT_DECIBEL, 16), 0.2);
    // 7500 of 32768 sample values span 34.3 pixels, 5000 span 22.9.
    EXPECT_DOUBLE_EQ(VELMDRAW_CalculateVertScaleStep(d, 0, VELMDRAW_VERT_SAMPLE, 16), 7500.0);
    // 24-bit values are 256 times finer: the decade grows.
    EXPECT_DOUBLE_EQ(VELMDRAW_CalculateVertScaleStep(d, 0, VELMDRAW_VERT_SAMPLE, 24), 2000000.0);
    EXPECT_EQ(VELMDRAW_CalculateVertScaleStep(d, 0, 7, 16), 0.0);
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(d, 0, VELMDRAW_VERT_PERCENT, 100.0), 0);
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(d, 0, VELMDRAW_VERT_NORMALIZED, -1.0), 300);
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(d, 0, VELMDRAW_VERT_SAMPLE, 16384.0), 75);
    // 4000 Hz is half way up the hertz scale.
    EXPECT_EQ(VELMDRAW_ConvertSpecScaleKindRealYtoDisplayY(d, 1, VELMDRAW_SPEC_HERTZ, 4000.0), 150);
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(d, 0, 9, 1.0), -1);
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(d, 1, VELMDRAW_VERT_PERCENT, 1.0), -1);

    // 8000 Hz over 300 pixels: 1000 Hz span 37.5 pixels, 500 Hz 18.75.
    EXPECT_DOUBLE_EQ(VELMDRAW_CalculateSpecScaleStep(d, 1, VELMDRAW_SPEC_HERTZ), 1000.0);
    // A waveform lane has no spectral step, nor a spectrogram a value step.
    EXPECT_EQ(VELMDRAW_CalculateSpecScaleStep(d, 0, VELMDRAW_SPEC_HERTZ), 0.0);
    EXPECT_EQ(VELMDRAW_CalculateVertScaleStep(d, 1, VELMDRAW_VERT_PERCENT, 16), 0.0);

    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 4, VELMDRAW_SPEC_MELS));
    ASSERT_TRUE(canvas->draw(doc));
    // About 2840 Mels at 8000 Hz: 250 Mels span 26.4 pixels, 500 span 52.8.
    EXPECT_DOUBLE_EQ(VELMDRAW_CalculateSpecScaleStep(d, 1, VELMDRAW_SPEC_MELS), 250.0);
    EXPECT_EQ(VELMDRAW_ConvertSpecScaleKindRealYtoDisplayY(d, 1, VELMDRAW_SPEC_HERTZ, 8000.0), 0);
    EXPECT_EQ(VELMDRAW_ConvertSpecScaleKindRealYtoDisplayY(d, 1, VELMDRAW_SPEC_HERTZ, 0.0), 300);
}

} // namespace
