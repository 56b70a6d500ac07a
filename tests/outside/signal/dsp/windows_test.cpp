// Window shapes, their norm factors and applying them.
#include "outside/signal/dspb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Periodic windows of four: zero (or the pedestal) first, the peak third.
// Windows of 256 sum to their constant term times the length.
TEST(SignalDspWindows, ShortWindowsHaveTheirTextbookValuesAndTheCoherentSum)
{
    const struct {
        int kind;
        double a0;
        std::vector<float> w;
    } cases[] = {{DSPB_WINDOW_RECTANGULAR, 1.0, {1.0f, 1.0f, 1.0f, 1.0f}},
                 {DSPB_WINDOW_TRIANGULAR, 0.5, {0.0f, 0.5f, 1.0f, 0.5f}},
                 {DSPB_WINDOW_HANNING, 0.5, {0.0f, 0.5f, 1.0f, 0.5f}},
                 {DSPB_WINDOW_HAMMING, 0.54, {0.08f, 0.54f, 1.0f, 0.54f}},
                 {DSPB_WINDOW_BLACKMAN, 0.42, {0.0f, 0.34f, 1.0f, 0.34f}},
                 {DSPB_WINDOW_BLACKMAN_HARRIS, 0.35875, {}},
                 {DSPB_WINDOW_BLACKMAN_NUTTALL, 0.3635819, {}}};
    std::vector<float> w(256);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(DSPB_CreateWindow(c.kind, w.data(), 4), 1);
        for (size_t i = 0; i < c.w.size(); ++i) EXPECT_NEAR(w[i], c.w[i], 1e-6) << i;
        ASSERT_EQ(DSPB_CreateWindow(c.kind, w.data(), 256), 1);
        EXPECT_NEAR(DSPB_GetWindowNormFactor(w.data(), 256), c.a0 * 256, 1e-4);
    }
    float one;
    ASSERT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, &one, 1), 1);
    EXPECT_EQ(DSPB_GetWindowNormFactor(&one, 1), 1.0);
}

TEST(SignalDspWindows, ApplyMultipliesOnlyTheWindowLengthAndBadArgumentsAreRefused)
{
    float w[4] = {0.0f, 0.5f, 1.0f, 0.25f};
    float frame[6] = {2, 2, 2, 2, 2, 2};
    ASSERT_EQ(DSPB_ApplyWindow(w, frame, 4), 1);
    EXPECT_EQ(std::vector<float>(frame, frame + 6), std::vector<float>({0, 1, 2, 0.5f, 2, 2}));

    // Bad arguments are refused and leave the buffer.
    std::fill(w, w + 4, 9.0f);
    EXPECT_EQ(DSPB_CreateWindow(2, w, 4), 0);  // the unused kind
    EXPECT_EQ(DSPB_CreateWindow(8, w, 4), 0);
    EXPECT_EQ(DSPB_CreateWindow(-1, w, 4), 0);
    EXPECT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, w, 0), 0);
    EXPECT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, w, -4), 0);
    EXPECT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, w, DSPB_MAX_WINDOW_LENGTH + 1), 0);
    EXPECT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, nullptr, 4), 0);
    EXPECT_EQ(std::vector<float>(w, w + 4), std::vector<float>(4, 9.0f));
    EXPECT_EQ(DSPB_ApplyWindow(nullptr, w, 4), 0);
    EXPECT_EQ(DSPB_ApplyWindow(w, nullptr, 4), 0);
    EXPECT_EQ(DSPB_ApplyWindow(w, w, 0), 0);
    EXPECT_EQ(DSPB_GetWindowNormFactor(nullptr, 4), 0.0);
    EXPECT_EQ(DSPB_GetWindowNormFactor(w, -1), 0.0);
}
