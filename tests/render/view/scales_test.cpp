// The horizontal and vertical scales: steps, ticks, labels, rows and columns.
#include <gtest/gtest.h>

#include <memory>

#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "render/view/drawer_internal.hpp"
#include "render/view/velmscales.h"
#include "view_support.hpp"

namespace {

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
    EXPECT_EQ(VELMAUDIO_GetPrevPosition(doc, 5000), 4410);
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
        ASSERT_NE(doc, nullptr);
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
    // Rows of values in each kind.
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(d, 0, VELMDRAW_VERT_PERCENT, 100.0), 0);
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(d, 0, VELMDRAW_VERT_PERCENT, 0.0), 150);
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

TEST(ScaleArguments, NullDrawerAnswersFailure)
{
    EXPECT_EQ(VELMDRAW_DrawVertScale(nullptr), 0);
    EXPECT_EQ(VELMDRAW_DrawVertScaleGrid(nullptr, 0, 10), 0);
    EXPECT_EQ(VELMDRAW_CalculateVertScaleStep(nullptr, 0, 0, 16), 0.0);
    EXPECT_EQ(VELMDRAW_CalculateSpecScaleStep(nullptr, 0, 0), 0.0);
    EXPECT_EQ(VELMDRAW_ConvertVertScaleKindRealYtoDisplayY(nullptr, 0, 0, 0.0), -1);
    EXPECT_EQ(VELMDRAW_ConvertSpecScaleKindRealYtoDisplayY(nullptr, 0, 0, 0.0), -1);
    EXPECT_EQ(VELMDRAW_HorzScalePrepareDisplayData(nullptr), 0);
    EXPECT_EQ(VELMDRAW_GetHorzScaleStep(nullptr), 0);
    EXPECT_EQ(VELMDRAW_HorzScaleGetDisplayXPos(nullptr, 0), -1);
    EXPECT_EQ(VELMDRAW_DrawHorzScale(nullptr, 0, 10), 0);
    EXPECT_EQ(VELMDRAW_DrawHorzScaleGrid(nullptr, 0, 10), 0);
}

} // namespace
