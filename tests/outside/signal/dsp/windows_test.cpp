// Window shapes, their norm factors and applying them; cubic splines through a known polynomial; vector extremes.
#include "outside/signal/dspb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Periodic windows of four: zero (or the pedestal) first, the peak third.
// Windows of 256 sum to their constant term times the length.
TEST(SignalDspWindows, ShortWindowsHaveTheirTextbookValuesAndTheCoherentSum)
{
    // Each row pairs a window kind with its constant term a0 and, when non-empty, the values
    // expected from a four-point window. The empty rows skip the point check, because the loop
    // over c.w.size() runs zero times, and only test the sum.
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
    // One 256-float buffer serves both lengths. The four-point call fills only its first four
    // slots, and only those are compared.
    std::vector<float> w(256);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(DSPB_CreateWindow(c.kind, w.data(), 4), 1);
        for (size_t i = 0; i < c.w.size(); ++i) EXPECT_NEAR(w[i], c.w[i], 1e-6) << i;
        ASSERT_EQ(DSPB_CreateWindow(c.kind, w.data(), 256), 1);
        // For Hamming the expected sum is 0.54 × 256 = 138.24, and for Hanning 0.5 × 256 = 128.
        // The 1e-4 tolerance absorbs float rounding over 256 terms.
        EXPECT_NEAR(DSPB_GetWindowNormFactor(w.data(), 256), c.a0 * 256, 1e-4);
    }
    // The periodic rows above start at zero, yet a one-point window must give a norm factor of
    // exactly 1.0.
    float one;
    ASSERT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, &one, 1), 1);
    EXPECT_EQ(DSPB_GetWindowNormFactor(&one, 1), 1.0);
}

TEST(SignalDspWindows, ApplyMultipliesOnlyTheWindowLengthAndBadArgumentsAreRefused)
{
    float w[4] = {0.0f, 0.5f, 1.0f, 0.25f};
    float frame[6] = {2, 2, 2, 2, 2, 2};
    // Only the first four of six samples are scaled: 2 × {0, 0.5, 1, 0.25} gives {0, 1, 2, 0.5},
    // and the last two stay 2.
    ASSERT_EQ(DSPB_ApplyWindow(w, frame, 4), 1);
    EXPECT_EQ(std::vector<float>(frame, frame + 6), std::vector<float>({0, 1, 2, 0.5f, 2, 2}));

    // Filling w with 9 makes any write by the refused calls below show up in the check that
    // follows them.
    std::fill(w, w + 4, 9.0f);
    // Kind 2 is the unused one.
    for (const auto &[kind, n] : {std::pair{2, 4}, {8, 4}, {-1, 4}, {DSPB_WINDOW_HANNING, 0}, {DSPB_WINDOW_HANNING, -4},
                                  {DSPB_WINDOW_HANNING, DSPB_MAX_WINDOW_LENGTH + 1}})
        EXPECT_EQ(DSPB_CreateWindow(kind, w, n), 0) << kind << " " << n;
    // A null output is refused even with a valid kind and length.
    EXPECT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, nullptr, 4), 0);
    // None of the refused calls above wrote into w.
    EXPECT_EQ(std::vector<float>(w, w + 4), std::vector<float>(4, 9.0f));
    // ApplyWindow returns 0 on a null window, a null frame or a zero length.
    EXPECT_EQ(DSPB_ApplyWindow(nullptr, w, 4), 0);
    EXPECT_EQ(DSPB_ApplyWindow(w, nullptr, 4), 0);
    EXPECT_EQ(DSPB_ApplyWindow(w, w, 0), 0);
    // The norm factor falls back to 0.0 on a null window or a negative length.
    EXPECT_EQ(DSPB_GetWindowNormFactor(nullptr, 4), 0.0);
    EXPECT_EQ(DSPB_GetWindowNormFactor(w, -1), 0.0);
}

TEST(SignalDspSpline, QuadraticIsReproducedAndGoesOnStraightBeyondTheEnds)
{
    // Unevenly spaced knots, as the columns of zoomed samples can be.
    const std::vector<float> x = {-2.0f, -1.5f, -0.25f, 0.0f, 0.6f, 1.0f, 1.8f, 2.5f, 3.0f};
    // d2 starts at 99, so a slot that Estimate left unwritten would spoil the interpolated values.
    std::vector<float> y, d2(x.size(), 99.0f);
    for (float k : x) y.push_back(k * k);
    // Both 2.0 arguments equal the second derivative of x^2, which is 2 everywhere, and the test
    // then expects the parabola back between the knots.
    ASSERT_EQ(DSPBSPLINE_Estimate(x.data(), y.data(), 9, 2.0, 2.0, d2.data()), 1);
    auto at = [&](double t) { return DSPBSPLINE_Interpolate(x.data(), y.data(), d2.data(), 9, t); };
    // 0.3 lies between the knots 0.0 and 0.6, where x^2 gives 0.09.
    EXPECT_NEAR(at(0.3), 0.09, 1e-4);
    // Beyond the ends the curve goes on straight: x^2 has slope 6 at 3 and -4 at -2.
    EXPECT_NEAR(at(4.0), 9.0 + 6.0, 1e-4);
    // -3 is one unit left of the knot -2, so the straight extension gives 4 + (-4)(-1) = 8.
    EXPECT_NEAR(at(-3.0), 4.0 + 4.0, 1e-4);
}

TEST(SignalDspSpline, OnePointAndBadPoints)
{
    const float x1[] = {4.0f}, y1[] = {-3.0f};
    float d1[1] = {7.0f};
    // A single knot with zero boundary terms is accepted.
    ASSERT_EQ(DSPBSPLINE_Estimate(x1, y1, 1, 0, 0, d1), 1);
    // With one knot the curve is the constant -3, even 96 units away from it.
    EXPECT_EQ(DSPBSPLINE_Interpolate(x1, y1, d1, 1, 100.0), -3.0f);

    const float x[] = {0.0f, 1.0f, 1.0f, 2.0f}, y[] = {0, 1, 2, 3};
    float d2[4] = {5, 5, 5, 5};
    // x repeats the knot 1.0, down falls, and holes has a NaN. When holes is the value list, y
    // serves as rising knots.
    const float down[] = {3.0f, 2.0f, 1.0f, 0.0f}, holes[] = {0.0f, NAN, 2.0f, 3.0f};
    // Repeated, falling and missing knots, and a missing value.
    for (const auto &[xs, ys] : {std::pair{x, y}, {down, y}, {holes, y}, {y, holes}})
        EXPECT_EQ(DSPBSPLINE_Estimate(xs, ys, 4, 0, 0, d2), 0);
    // A NaN boundary term is refused too.
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 4, NAN, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 0, 0, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(nullptr, y, 4, 0, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 4, 0, 0, nullptr), 0);
    // The refused calls left d2 untouched.
    EXPECT_EQ(std::vector<float>(d2, d2 + 4), std::vector<float>(4, 5.0f));

    // Using y as both knots and values gives the line through (0,0) to (3,3), which is valid
    // input.
    ASSERT_EQ(DSPBSPLINE_Estimate(y, y, 4, 0, 0, d2), 1);
    // Interpolate gives 0.0f on null knots or a zero count, and it passes a NaN position through
    // as NaN.
    EXPECT_EQ(DSPBSPLINE_Interpolate(nullptr, y, d2, 4, 1.0), 0.0f);
    EXPECT_EQ(DSPBSPLINE_Interpolate(y, y, d2, 0, 1.0), 0.0f);
    EXPECT_TRUE(std::isnan(DSPBSPLINE_Interpolate(y, y, d2, 4, NAN)));
}

// Extremes over exactly the given length skip NaNs; nothing to compare gives zero.
TEST(SignalDspVector, ExtremesSkipNaNsAndNothingGivesZero)
{
    // Each row gives a start, a length and the expected extremes. {v, 2} sees only 0.5 and -3.25,
    // and {v + 3, 2} only 2.0 and -1.0, so reading past n would change the answer.
    const float v[] = {0.5f, -3.25f, 7.0f, 2.0f, -1.0f}, nans[] = {NAN, 4.0f, NAN, -2.0f, NAN};
    const struct {
        const float *v;
        int n;
        float min, max;
    } cases[] = {{v, 5, -3.25f, 7.0f}, {v, 1, 0.5f, 0.5f},       {v + 3, 2, -1.0f, 2.0f}, {v, 2, -3.25f, 0.5f},
                 {nans, 5, -2.0f, 4.0f}, {nans, 1, 0.0f, 0.0f}, {nullptr, 3, 0.0f, 0.0f}, {v, 0, 0.0f, 0.0f},
                 {v, -1, 0.0f, 0.0f}};
    for (const auto &c : cases) {
        // Exact comparison works because every expected value is one of the inputs or zero.
        EXPECT_EQ(FVectorMin(c.v, c.n), c.min) << c.n;
        EXPECT_EQ(FVectorMax(c.v, c.n), c.max) << c.n;
    }
}
