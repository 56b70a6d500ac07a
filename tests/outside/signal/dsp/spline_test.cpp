// Cubic splines through a known polynomial.
#include "outside/signal/dspb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Points {
    std::vector<float> x, y, d2;
};

template <typename F>
Points sample(const std::vector<float> &xs, F f)
{
    // d2 starts at 99, so a value the estimate fails to write shows up in the checks.
    Points p{xs, {}, std::vector<float>(xs.size(), 99.0f)};
    for (float x : xs) p.y.push_back(float(f(x)));
    return p;
}

// Unevenly spaced knots, as the columns of zoomed samples can be.
const std::vector<float> kKnots = {-2.0f, -1.5f, -0.25f, 0.0f, 0.6f, 1.0f, 1.8f, 2.5f, 3.0f};

}  // namespace

TEST(SignalDspSpline, QuadraticIsReproducedAndGoesOnStraightBeyondTheEnds)
{
    const auto n = int64_t(kKnots.size());
    auto p = sample(kKnots, [](double x) { return x * x; });
    // End values of 2.0 match the constant second derivative of x², so the spline should reproduce
    // x² exactly between the knots.
    ASSERT_EQ(DSPBSPLINE_Estimate(p.x.data(), p.y.data(), n, 2.0, 2.0, p.d2.data()), 1);
    auto at = [&](double x) { return DSPBSPLINE_Interpolate(p.x.data(), p.y.data(), p.d2.data(), n, x); };
    EXPECT_NEAR(at(0.3), 0.09, 1e-4);
    // Beyond the ends the curve goes on straight: x^2 has slope 6 at 3 and -4 at -2.
    EXPECT_NEAR(at(4.0), 9.0 + 6.0, 1e-4);
    // At 5: 9 + 6 · 2 = 21, so the slope beyond the end stays constant rather than curving.
    EXPECT_NEAR(at(5.0), 9.0 + 12.0, 1e-4);
    EXPECT_NEAR(at(-3.0), 4.0 + 4.0, 1e-4);
}

TEST(SignalDspSpline, OnePointAndBadPoints)
{
    const float x1[] = {4.0f}, y1[] = {-3.0f};
    float d1[1] = {7.0f};
    // With one knot the curve is the constant -3, even far away at x = 100.
    ASSERT_EQ(DSPBSPLINE_Estimate(x1, y1, 1, 0, 0, d1), 1);
    EXPECT_EQ(DSPBSPLINE_Interpolate(x1, y1, d1, 1, 100.0), -3.0f);

    // Bad points are refused.
    const float x[] = {0.0f, 1.0f, 1.0f, 2.0f}, y[] = {0, 1, 2, 3};
    float d2[4] = {5, 5, 5, 5};
    // The repeated 1.0 makes the knots not strictly rising.
    EXPECT_EQ(DSPBSPLINE_Estimate(x, y, 4, 0, 0, d2), 0);  // repeated x
    const float down[] = {3.0f, 2.0f, 1.0f, 0.0f};
    EXPECT_EQ(DSPBSPLINE_Estimate(down, y, 4, 0, 0, d2), 0);
    const float holes[] = {0.0f, NAN, 2.0f, 3.0f};
    EXPECT_EQ(DSPBSPLINE_Estimate(holes, y, 4, 0, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(y, holes, 4, 0, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 4, NAN, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 0, 0, 0, d2), 0);
    // A null knot array is refused, and so is a null output; d2 still holding 5 shows that no
    // refused call wrote to it.
    EXPECT_EQ(DSPBSPLINE_Estimate(nullptr, y, 4, 0, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 4, 0, 0, nullptr), 0);
    EXPECT_EQ(std::vector<float>(d2, d2 + 4), std::vector<float>(4, 5.0f));

    ASSERT_EQ(DSPBSPLINE_Estimate(y, y, 4, 0, 0, d2), 1);
    // A null knot array and zero knots each give 0, and a NaN position gives NaN.
    EXPECT_EQ(DSPBSPLINE_Interpolate(nullptr, y, d2, 4, 1.0), 0.0f);
    EXPECT_EQ(DSPBSPLINE_Interpolate(y, y, d2, 0, 1.0), 0.0f);
    EXPECT_TRUE(std::isnan(DSPBSPLINE_Interpolate(y, y, d2, 4, NAN)));
}
