// The renderer's pictures of real audio, compared with reviewed images: one
// reference sheet per table of views.
#include <gtest/gtest.h>

#include <functional>

#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "testaudio.hpp"
#include "image_compare.hpp"
#include "view_support.hpp"

namespace {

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
        if (begin >= 0) ASSERT_TRUE(VELMAUDIO_Zoom(doc, begin, end));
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
