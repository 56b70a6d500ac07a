// Vector extremes.
#include "outside/signal/dspb.h"

#include <gtest/gtest.h>

#include <cmath>

// Extremes over exactly the given length skip NaNs; nothing to compare gives zero.
TEST(SignalDspVector, ExtremesSkipNaNsAndNothingGivesZero)
{
    const float v[] = {0.5f, -3.25f, 7.0f, 2.0f, -1.0f}, nans[] = {NAN, 4.0f, NAN, -2.0f, NAN};
    const struct {
        const float *v;
        int n;
        float min, max;
    } cases[] = {{v, 5, -3.25f, 7.0f}, {v, 1, 0.5f, 0.5f},       {v + 3, 2, -1.0f, 2.0f}, {v, 2, -3.25f, 0.5f},
                 {nans, 5, -2.0f, 4.0f}, {nans, 1, 0.0f, 0.0f}, {nullptr, 3, 0.0f, 0.0f}, {v, 0, 0.0f, 0.0f},
                 {v, -1, 0.0f, 0.0f}};
    for (const auto &c : cases) {
        EXPECT_EQ(FVectorMin(c.v, c.n), c.min) << c.n;
        EXPECT_EQ(FVectorMax(c.v, c.n), c.max) << c.n;
    }
}
