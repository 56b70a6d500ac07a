// The visible window, limits, ranges and the edit cursor of a document.
#include "core/velmaudio.h"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "core/velmtimeconv.h"
#include "edit/velmselection.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// A document of `frames` silent samples at `rate` Hz, with the view on all of it.
struct Doc : ::testing::Test {
    VELMAUDIO doc = nullptr;
    // Builds a silent signal of the given length and wraps it in a new document; the assertion
    // checks that a fresh document's view already ends at the last frame.
    void make(int64_t frames, int rate = 8000, int channels = 1)
    {
        const _audio_format f = AUDIO_InitFormat(rate, channels, 16);
        AUDIOSIGNAL *signal = AUDIOSIGNAL_CreateSilence(&f, frames);
        ASSERT_NE(signal, nullptr);
        // The document is given the signal; the fixture never destroys the signal separately, only
        // closes the document.
        doc = VELMAUDIO_NewFromSignal(signal, 0);
        ASSERT_EQ(VELMAUDIO_ViewEnd(doc), frames);
    }
    void SetUp() override { make(1000); }
    void TearDown() override { VELMAUDIO_Close(doc); }

    // Whether a pair of the document's values is exactly [lo, hi].
    template <class T> static ::testing::AssertionResult Pair(const char *what, T lo, T hi, T want_lo, T want_hi)
    {
        // The comparison is exact, so floating-point ranges must come out bit-for-bit equal to the
        // expected values.
        if (lo == want_lo && hi == want_hi) return ::testing::AssertionSuccess();
        // On failure the message carries the actual pair, which gtest prints beside the failed
        // expectation.
        return ::testing::AssertionFailure() << what << " is [" << lo << ", " << hi << "]";
    }
    // View, Limits, Vertical and Spectral read the live state when called, so each check reflects
    // only the operations made before it.
    auto View(int64_t b, int64_t e) const { return Pair("view", VELMAUDIO_ViewBegin(doc), VELMAUDIO_ViewEnd(doc), b, e); }
    auto Limits(int64_t b, int64_t e) const
    {
        return Pair("limits", VELMAUDIO_ViewBeginLimit(doc), VELMAUDIO_ViewEndLimit(doc), b, e);
    }
    auto Vertical(double lo, double hi) const
    {
        return Pair("vertical", VELMAUDIO_GetState(doc)->vertMin, VELMAUDIO_GetState(doc)->vertMax, lo, hi);
    }
    auto Spectral(double lo, double hi) const
    {
        return Pair("spectral", VELMAUDIO_GetState(doc)->spectralMin, VELMAUDIO_GetState(doc)->spectralMax, lo, hi);
    }
};

// Rewrites the requested window of a 0x20014 event and records 0x20015.
struct WindowRewriter {
    // A negative begin makes the handler only record, leaving 0x20014 requests untouched.
    int64_t begin = -1, end = -1;
    std::vector<std::pair<int64_t, int64_t>> after;
    static int handler(const BLNotifyEvent *e, void *user)
    {
        auto *self = static_cast<WindowRewriter *>(user);
        // Both events carry the window as pointers to an int64 pair in data1 and data2; writing
        // through them on 0x20014 changes what the document applies.
        auto *lo = static_cast<int64_t *>(e->data1);
        auto *hi = static_cast<int64_t *>(e->data2);
        if (e->event == 0x20014 && self->begin >= 0) {
            *lo = self->begin;
            *hi = self->end;
        }
        // Records the window as applied, so a test can check that a rewrite reached the final
        // state.
        if (e->event == 0x20015) self->after.emplace_back(*lo, *hi);
        // Returning 1 lets the operation go ahead.
        return 1;
    }
};

int refuse(const BLNotifyEvent *e, void *code)
{
    // Returns 0 only for the event whose code the user pointer holds, which makes that operation
    // fail; every other event is let through.
    return e->event == *static_cast<uint32_t *>(code) ? 0 : 1;
}

} // namespace

TEST_F(Doc, WindowsScrollingCentringAndStepZooms)
{
    // An empty window is refused.
    EXPECT_FALSE(VELMAUDIO_Zoom(doc, 50, 50));
    // Begin and end may come in either order: 300, 100 becomes [100, 300].
    EXPECT_TRUE(VELMAUDIO_Zoom(doc, 300, 100));
    EXPECT_TRUE(View(100, 300));
    EXPECT_TRUE(VELMAUDIO_Zoom(doc, -50, 5000)); // clamped to the signal
    EXPECT_TRUE(View(0, 1000));
    // With the cursor at 500, a zoom in narrows the 1000-frame window to 900 frames centred on it,
    // giving [50, 950].
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 500));
    ASSERT_TRUE(VELMAUDIO_ZoomIn(doc));
    EXPECT_TRUE(View(50, 950));
    // Zooming out widens 900 frames to 990 around the same centre, giving [5, 995].
    ASSERT_TRUE(VELMAUDIO_ZoomOut(doc));
    EXPECT_TRUE(View(5, 995));
    // With the cursor hidden the step shrinks 990 frames to 792 around 500, giving [104, 896].
    VELMAUDIO_HideMainCursor(doc);
    ASSERT_TRUE(VELMAUDIO_ZoomIn(doc));
    EXPECT_TRUE(View(104, 896));
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 200, 400));
    // A scroll past the start stops at frame 0 and keeps the width of 200; a further step back
    // then fails, while a zero step still succeeds.
    ASSERT_TRUE(VELMAUDIO_ZoomOffset(doc, -500));
    EXPECT_TRUE(View(0, 200));
    EXPECT_FALSE(VELMAUDIO_ZoomOffset(doc, -1));
    EXPECT_TRUE(VELMAUDIO_ZoomOffset(doc, 0));
    // A large forward scroll likewise stops at the last frame, and one more step forward fails.
    ASSERT_TRUE(VELMAUDIO_ZoomOffset(doc, 5000));
    EXPECT_EQ(VELMAUDIO_ViewEnd(doc), 1000);
    EXPECT_FALSE(VELMAUDIO_ZoomOffset(doc, 1));
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 0, 200));
    // Centring on cursor 950 in a 200-frame window would run past the end, so the window is pushed
    // back to [800, 1000]; near the start, cursor 30 gives [0, 200].
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 950));
    ASSERT_TRUE(VELMAUDIO_ZoomCursor(doc));
    EXPECT_TRUE(View(800, 1000));
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 30));
    ASSERT_TRUE(VELMAUDIO_ZoomCursor(doc));
    EXPECT_TRUE(View(0, 200));
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 0, 200));
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 400));
    // Cursor 400 lies right of [0, 200]; the scroll moves the window so the cursor sits 10 frames
    // inside its right edge, giving [210, 410].
    ASSERT_TRUE(VELMAUDIO_ScrollToKeepCursorVisible(doc));
    EXPECT_TRUE(View(210, 410));
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 400, 600));
    // NaN and infinite factors are ignored and leave [400, 600] unchanged.
    VELMAUDIO_ZoomByFactor(doc, 500, std::numeric_limits<double>::quiet_NaN());
    VELMAUDIO_ZoomByFactor(doc, 500, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(View(400, 600));
    // Growing the window by an absurd factor shows everything the limits allow.
    VELMAUDIO_ZoomByFactor(doc, 500, -1e30);
    EXPECT_TRUE(View(0, 1000));
    // Without a selection neither the selection zoom nor the selection limits can be applied.
    EXPECT_FALSE(VELMAUDIO_ZoomSelection(doc));
    EXPECT_FALSE(VELMAUDIO_SetZoomLimitsToSelection(doc));
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc, 300, 700));
    ASSERT_TRUE(VELMAUDIO_ZoomSelection(doc));
    EXPECT_TRUE(View(300, 700));
    ASSERT_TRUE(VELMAUDIO_ZoomReset(doc));
    // The limits take the selected range, [300, 700].
    ASSERT_TRUE(VELMAUDIO_SetZoomLimitsToSelection(doc));
    EXPECT_TRUE(Limits(300, 700));
    // Samples per pixel is 0 for a document not yet drawn and -1 for a null document.
    EXPECT_EQ(VELMAUDIO_SamplesPerPixel(doc), 0); // nothing drawn yet
    EXPECT_EQ(VELMAUDIO_SamplesPerPixel(nullptr), -1);
}

TEST_F(Doc, HandlersRewriteOrRefuseTheWindowAndTheVerticalRangeAndTheCursorClamps)
{
    // The handler replaces the requested [200, 400] with [10, 90], and the single 0x20015 record
    // shows that this window was the one applied.
    WindowRewriter w;
    w.begin = 10;
    w.end = 90;
    VELMAUDIO_AddEventHandler(doc, WindowRewriter::handler, &w);
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 200, 400));
    EXPECT_TRUE(View(10, 90));
    ASSERT_EQ(w.after.size(), 1u);
    EXPECT_EQ(w.after[0], (std::pair<int64_t, int64_t>{10, 90}));
    VELMAUDIO_DelEventHandler(doc, WindowRewriter::handler, &w);

    uint32_t code = 0x20014;
    // A refused 0x20014 fails the zoom and leaves the earlier window [10, 90] in place.
    VELMAUDIO_AddEventHandler(doc, refuse, &code);
    EXPECT_FALSE(VELMAUDIO_Zoom(doc, 200, 400));
    EXPECT_EQ(VELMAUDIO_ViewBegin(doc), 10);
    VELMAUDIO_DelEventHandler(doc, refuse, &code);
    ASSERT_TRUE(VELMAUDIO_ZoomVertical(doc, -0.5f, 1.0f));
    EXPECT_TRUE(Vertical(-0.5, 1.0));
    // A vertical range of zero height is refused.
    EXPECT_FALSE(VELMAUDIO_ZoomVertical(doc, 0.25f, 0.25f));
    // An oversized vertical range is clamped, its top ending at 32768.
    ASSERT_TRUE(VELMAUDIO_ZoomVertical(doc, -1e9f, 1e9f));
    EXPECT_DOUBLE_EQ(VELMAUDIO_GetState(doc)->vertMax, 32768.0);
    // After a reset, one zoom-in step brings the top of the vertical range to 0.9.
    ASSERT_TRUE(VELMAUDIO_ZoomVerticalReset(doc));
    ASSERT_TRUE(VELMAUDIO_ZoomVerticalIn(doc));
    EXPECT_NEAR(VELMAUDIO_GetState(doc)->vertMax, 0.9, 1e-6);
    // Refusing 0x20018 makes the vertical reset report failure.
    code = 0x20018;
    VELMAUDIO_AddEventHandler(doc, refuse, &code);
    EXPECT_FALSE(VELMAUDIO_ZoomVerticalReset(doc));
    VELMAUDIO_DelEventHandler(doc, refuse, &code);
    std::vector<int64_t> moves;
    // Collects the position carried in data1 of each 0x2001C event.
    auto record = [](const BLNotifyEvent *e, void *user) -> int {
        if (e->event == 0x2001C) static_cast<std::vector<int64_t> *>(user)->push_back(*static_cast<int64_t *>(e->data1));
        return 1;
    };
    VELMAUDIO_AddEventHandler(doc, record, &moves);
    // A position past the signal clamps to its length, 1000.
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 5000));
    EXPECT_EQ(VELMAUDIO_GetCursorPosition(doc), 1000);
    // Reading the changed position clears the changed flag.
    VELMAUDIO_GetCursorChangedPosition(doc);
    EXPECT_FALSE(VELMAUDIO_CursorPositionChanged(doc));
    // Setting the position the cursor already holds returns false; the recorded events still hold
    // a single move.
    EXPECT_FALSE(VELMAUDIO_SetCursorPosition(doc, 1000));
    EXPECT_TRUE(VELMAUDIO_CursorPositionChanged(doc));
    EXPECT_EQ(moves, (std::vector<int64_t>{1000}));
    // Cursor 500 at 8000 Hz is 500 / 8000 = 0.0625 s, both as the selection start and as the
    // displayed time.
    ASSERT_TRUE(VELMAUDIO_SetCursorPosition(doc, 500));
    EXPECT_DOUBLE_EQ(VELMAUDIO_GetState(doc)->selecting.begin, 0.0625);
    EXPECT_DOUBLE_EQ(VELMAUDIO_GetDisplayTime(doc), 0.0625);
    VELMAUDIO_DelEventHandler(doc, record, &moves);
}

TEST_F(Doc, ZoomLimitsBoundTheWindowAndLeaveSomeOfIt)
{
    // The pair 500, 0 is refused, although 600, 200 is accepted below in reversed order.
    EXPECT_FALSE(VELMAUDIO_SetZoomLimits(doc, 2000, 3000)); // wholly past the end
    EXPECT_FALSE(VELMAUDIO_SetZoomLimits(doc, 500, 0));
    EXPECT_FALSE(VELMAUDIO_HasZoomLimit(doc));
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 100, 200));
    // The reversed bounds are ordered to [200, 600], and the view [100, 200] is moved into them,
    // becoming the whole limited range.
    ASSERT_TRUE(VELMAUDIO_SetZoomLimits(doc, 600, 200));
    EXPECT_TRUE(Limits(200, 600));
    EXPECT_TRUE(View(200, 600));
    EXPECT_TRUE(VELMAUDIO_HasZoomLimit(doc));
    // A zoom wider than the limits is cut back to them, so the view equals the limits and HasZoom
    // reports false.
    EXPECT_TRUE(VELMAUDIO_Zoom(doc, 0, 1000));
    EXPECT_TRUE(View(200, 600));
    EXPECT_FALSE(VELMAUDIO_HasZoom(doc));

    // Showing control 2 succeeds while limits are set.
    EXPECT_TRUE(VELMAUDIO_ChangeControlVisibility(doc, 2, 1));
    EXPECT_FALSE(VELMAUDIO_ResetZoomLimits(doc)); // the empty zoom of a reset reports false
    // The reset still takes effect: the end limit is back at the signal's 1000 frames.
    EXPECT_EQ(VELMAUDIO_ViewEndLimit(doc), 1000);
    EXPECT_FALSE(VELMAUDIO_HasZoomLimit(doc));
    // Hiding control 2 succeeds even with no limits set.
    EXPECT_TRUE(VELMAUDIO_ChangeControlVisibility(doc, 2, 0));
    EXPECT_FALSE(VELMAUDIO_IsControlVisible(doc, 2));
    EXPECT_TRUE(VELMAUDIO_ChangeControlVisibility(doc, 2, 1)); // no limits: nothing changes
    EXPECT_FALSE(VELMAUDIO_IsControlVisible(doc, 2));
    // Control 1 cannot be changed this way.
    EXPECT_FALSE(VELMAUDIO_ChangeControlVisibility(doc, 1, 1));
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    ASSERT_TRUE(VELMAUDIO_SetZoomLimits(doc, 300, 700));
    EXPECT_TRUE(VELMAUDIO_Zoom(doc, kMin, kMin)); // wholly below the limits: nothing to show, nothing changes
    // A window at the top int64 extreme, wholly above the limits, is likewise accepted without
    // moving the view.
    EXPECT_TRUE(VELMAUDIO_Zoom(doc, kMax, kMax));
    EXPECT_TRUE(View(300, 700));
    ASSERT_TRUE(VELMAUDIO_Zoom(doc, 400, 500));
    // A window spanning the whole int64 range is clipped to the limits, [300, 700].
    EXPECT_TRUE(VELMAUDIO_Zoom(doc, kMin, kMax));
    EXPECT_TRUE(View(300, 700));
}

TEST_F(Doc, SpectralVerticalRangesAndPositionTexts)
{
    // Replaces the fixture's document with one second at 44100 Hz, so times and frequencies come
    // out round.
    VELMAUDIO_Close(doc);
    make(44100, 44100);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN or infinite inputs to the vertical calls are refused.
    EXPECT_FALSE(VELMAUDIO_ZoomVertical(doc, nan, 1.0f));
    EXPECT_FALSE(VELMAUDIO_ZoomVertical(doc, -0.5f, nan));
    EXPECT_FALSE(VELMAUDIO_ScrollVertical(doc, inf));
    // A range wholly above the bounds is refused too, and the default [-1, 1] stays.
    EXPECT_FALSE(VELMAUDIO_ZoomVertical(doc, 40000.0f, 50000.0f)); // wholly above the bounds
    EXPECT_FALSE(VELMAUDIO_ZoomVerticalFactor(doc, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(Vertical(-1.0, 1.0));
    EXPECT_FALSE(VELMAUDIO_ZoomSpectral(doc, nan, 1000.0f));
    EXPECT_FALSE(VELMAUDIO_ZoomSpectral(doc, 1000.0f, nan));
    EXPECT_FALSE(VELMAUDIO_ZoomSpectralFactorAround(doc, nan, 0.5));
    EXPECT_FALSE(VELMAUDIO_ScrollSpectral(doc, nan));
    // The default spectral range runs from 0 to half the sample rate, 22050 Hz.
    EXPECT_TRUE(Spectral(0.0, 22050.0));
    // A 5 Hz band is refused, while [1000, 2000] is accepted.
    EXPECT_FALSE(VELMAUDIO_ZoomSpectral(doc, 100, 105));
    ASSERT_TRUE(VELMAUDIO_ZoomSpectral(doc, 1000, 2000));
    // An oversized band is clamped back to [0, 22050].
    ASSERT_TRUE(VELMAUDIO_ZoomSpectral(doc, -50, 1e9f));
    EXPECT_TRUE(Spectral(0.0, 22050.0));
    ASSERT_TRUE(VELMAUDIO_ZoomSpectral(doc, 1000, 2000));
    // Scrolling [1000, 2000] down by 5000 Hz stops at 0 and keeps the 1000 Hz width, giving [0,
    // 1000].
    ASSERT_TRUE(VELMAUDIO_ScrollSpectral(doc, -5000));
    EXPECT_TRUE(Spectral(0.0, 1000.0));
    // Halving the width around 500 Hz gives a 500 Hz band centred there, [250, 750]; a centre of
    // 5000 Hz, outside the current band, is refused.
    ASSERT_TRUE(VELMAUDIO_ZoomSpectralFactorAround(doc, 500, 0.5));
    EXPECT_TRUE(Spectral(250.0, 750.0));
    EXPECT_FALSE(VELMAUDIO_ZoomSpectralFactorAround(doc, 5000, 0.5));
    VELMSTATE *s = VELMAUDIO_GetState(doc);
    char text[32] = "untouched";
    // A negative sample fails and leaves the buffer as it was.
    EXPECT_FALSE(VELMAUDIO_SampleToTimeString(doc, -1, text, sizeof text));
    EXPECT_STREQ(text, "untouched");
    // Scale kind 0 prints the sample number, and kind 1 prints seconds: 22050 / 44100 = 0.500.
    s->horzScaleKind = 0;
    ASSERT_TRUE(VELMAUDIO_SampleToTimeString(doc, 22050, text, sizeof text));
    EXPECT_STREQ(text, "22050");
    s->horzScaleKind = 1;
    ASSERT_TRUE(VELMAUDIO_SampleToTimeString(doc, 22050, text, sizeof text));
    EXPECT_STREQ(text, "0.500");
    s->horzScaleKind = 2;
    ASSERT_TRUE(VELMAUDIO_SampleToTimeString(doc, 1000, text, sizeof text));
    EXPECT_STREQ(text, "1/0118");
    // With limits starting at 1000, kind 3 counts from the limit start, 1500 - 1000 = 500, while
    // the Real variant prints the absolute 1500.
    ASSERT_TRUE(VELMAUDIO_SetZoomLimits(doc, 1000, 44100));
    s = VELMAUDIO_GetState(doc);
    s->horzScaleKind = 3;
    ASSERT_TRUE(VELMAUDIO_SampleToTimeString(doc, 1500, text, sizeof text));
    EXPECT_STREQ(text, "500");
    ASSERT_TRUE(VELMAUDIO_RealSampleToTimeString(doc, 1500, 44100, text, sizeof text));
    EXPECT_STREQ(text, "1500");
    // An unknown scale kind fails and writes an error marker into the buffer.
    s->horzScaleKind = 9;
    EXPECT_FALSE(VELMAUDIO_SampleToTimeString(doc, 1500, text, sizeof text));
    EXPECT_STREQ(text, "##erro##");
    // At 50 frames per second, one second maps to frame 50 at offset 0 within it, and each frame
    // spans 44100 / 50 = 882 samples.
    EXPECT_EQ(VELMAUDIO_TimeToFrame(doc, 1.0), 50);
    EXPECT_EQ(VELMAUDIO_TimeToFrameSample(doc, 1.0), 0);
    EXPECT_EQ(VELMAUDIO_ScaleFrameLength(doc), 882);
    EXPECT_DOUBLE_EQ(VELMAUDIO_Duration(doc), 1.0);
}

TEST_F(Doc, ScalesChannelMasksAndDocumentsWithoutASignal)
{
    const _audio_format f = AUDIO_InitFormat(8000, 1, 16);
    VELMAUDIO other = VELMAUDIO_NewFromSignal(AUDIOSIGNAL_CreateSilence(&f, 10), 0);
    // Draw property 5 set on doc reads back from other, so this property is not kept per document.
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 5, 2));
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(other, 5), 2);
    VELMCONFIG_ApplyStateConfiguration(other, VELMAUDIO_GetState(other));
    char label[16];
    ASSERT_TRUE(VELMAUDIO_HorzScaleLabelKindString(other, 0, label, sizeof label));
    EXPECT_STREQ(label, "frm");
    // Stepping the vertical scale kind sets draw property 3 to 3; the next two calls put
    // properties 5 and 3 back to 1 and 0.
    ASSERT_TRUE(VELMAUDIO_SelectNextVertScaleKind(doc));
    EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 3), 3);
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 5, 1));
    ASSERT_TRUE(VELMAUDIO_SetDrawProperty(doc, 3, 0));
    VELMAUDIO_Close(other);
    VELMAUDIO_SetDrawProperty(doc, 6, 100); // attaches a renderer; nothing laid out, so steps of 1
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    // Single steps saturate at the int64 bounds instead of wrapping.
    EXPECT_EQ(VELMAUDIO_GetNextPosition(doc, 10), 11);
    EXPECT_EQ(VELMAUDIO_GetNextPosition(doc, kMax), kMax);
    EXPECT_EQ(VELMAUDIO_GetNextTickPosition(doc, kMax - 1), kMax);
    EXPECT_EQ(VELMAUDIO_GetPrevPosition(doc, kMin), kMin);
    EXPECT_EQ(VELMAUDIO_GetPrevTickPosition(doc, kMin), kMin);
    // A link that resolves to no document refuses navigation, returning 0 or -1.
    VELMAUDIO link = VELMAUDIO_CreateUnresolvedLink();
    EXPECT_EQ(VELMAUDIO_Zoom(link, 0, 100), 0);
    EXPECT_EQ(VELMAUDIO_SetCursorPosition(link, 3), 0);
    EXPECT_EQ(VELMAUDIO_GetCursorPosition(link), -1);
    EXPECT_EQ(VELMAUDIO_SampleToTime(link, 10), -1.0);
    EXPECT_EQ(VELMAUDIO_TimeToSample(link, 1.0), -1);
    VELMAUDIO_Close(link);
    VELMAUDIO_Close(doc);
    make(100, 8000, 2);
    // On a stereo signal, a mask of channel 0 alone leaves the active mask at both channels until
    // draw option 0x10000 is set; afterwards channel 1 is reported disabled.
    ASSERT_TRUE(VELMAUDIO_SetChannelMask(doc, 0x1));
    EXPECT_EQ(VELMAUDIO_ActiveChannelMask(doc), 0x3u);
    ASSERT_TRUE(VELMAUDIO_SetDrawOption(doc, 0x10000));
    ASSERT_TRUE(VELMAUDIO_SetChannelMask(doc, 0x1));
    EXPECT_EQ(VELMAUDIO_ActiveChannelMask(doc), 0x1u);
    EXPECT_EQ(VELMAUDIO_DisabledChannelMask(doc), 0x2u);
}

