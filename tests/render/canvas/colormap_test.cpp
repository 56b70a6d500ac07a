// The exported grey maps: the gamma rule, and the inverse linear map's spare byte.
#include "render/canvas/velmcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void ExpectGrey(const VELMCOLORMAPENTRY &e, int level, int spare, int index)
{
    EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue, e.spare}), (std::vector<int>{level, level, level, spare}))
        << "entry " << index;
}

TEST(ColorMaps, LinearAndGammaGreyScales)
{
    for (int i = 0; i < 256; ++i) {
        ExpectGrey(VELMCOLORMAP_LINEARGRAYSCALE.entry[i], i, 0, i);
        ExpectGrey(VELMCOLORMAP_INVLINEARGRAYSCALE.entry[i], 255 - i, 255, i);
        // The gamma scales follow the power rule.
        const int level = static_cast<int>(std::floor(255.0 * std::pow(i / 255.0, 1.8)));
        ExpectGrey(VELMCOLORMAP_GRAYSCALE.entry[i], level, 0, i);
        ExpectGrey(VELMCOLORMAP_INVGRAYSCALE.entry[i], VELMCOLORMAP_GRAYSCALE.entry[255 - i].red, 0, i);
    }
}

} // namespace
