// The picture set as the view's drawing code expects it: X(name, width, height)
// for every picture.  Frame pieces reach 3 rows above a region, 8 below and 6
// columns beside it (2 when square); handles have odd sides to centre on a pixel.
#pragma once

// Each use defines X(name, width, height) and expands this list. There are 50 entries, kept in
// alphabetical order, and each line but the last ends with a backslash, so a new last entry needs
// one added to the line before it. The heights fit together: an Open piece of 28 rows is a top
// piece of 12 plus a bottom piece of 16. The sliders are 11 by 17, so their middle column, 5, has
// five columns on each side.
#define VELM_EXPECTED_PICTURES(X)          \
    X(Background, 32, 32)                  \
    X(BottomCursorSlider, 11, 17)          \
    X(Cancel, 16, 16)                      \
    X(LeftSelectionSlider, 11, 17)         \
    X(Lupa, 16, 16)                        \
    X(LupaMenu, 24, 16)                    \
    X(Mouse, 16, 16)                       \
    X(PlayOverlay, 48, 48)                 \
    X(RedCursorSlider, 11, 17)             \
    X(RegionRaggedLeft, 12, 12)            \
    X(RegionRaggedRight, 12, 12)           \
    X(RegionRectBottomLeft, 2, 16)         \
    X(RegionRectBottomOpen, 12, 16)        \
    X(RegionRectBottomRight, 2, 16)        \
    X(RegionRectLeft, 2, 12)               \
    X(RegionRectOpen, 12, 28)              \
    X(RegionRectRight, 2, 12)              \
    X(RegionRectTopLeft, 2, 12)            \
    X(RegionRectTopOpen, 12, 12)           \
    X(RegionRectTopRight, 2, 12)           \
    X(RegionRoundBottomLeftOpen, 12, 16)   \
    X(RegionRoundBottomRightOpen, 12, 16)  \
    X(RegionRoundLeftOpen, 12, 12)         \
    X(RegionRoundRightOpen, 12, 12)        \
    X(RegionRoundTopLeftOpen, 12, 12)      \
    X(RegionRoundTopRightOpen, 12, 12)     \
    X(RightSelectionSlider, 11, 17)        \
    X(SelRegionRectBottomOpen, 12, 16)     \
    X(SelRegionRectLeft, 2, 12)            \
    X(SelRegionRectOpen, 12, 28)           \
    X(SelRegionRectRight, 2, 12)           \
    X(SelRegionRectTopOpen, 12, 12)        \
    X(SelRegionRoundBottomLeftOpen, 12, 16)  \
    X(SelRegionRoundBottomRightOpen, 12, 16) \
    X(SelRegionRoundLeftOpen, 12, 12)      \
    X(SelRegionRoundRightOpen, 12, 12)     \
    X(SelRegionRoundTopLeftOpen, 12, 12)   \
    X(SelRegionRoundTopRightOpen, 12, 12)  \
    X(TopCursorSlider, 11, 17)             \
    X(TransparentCursorSlider, 11, 17)     \
    X(Volume33, 30, 30)                    \
    X(Volume66, 30, 30)                    \
    X(VolumeOff, 30, 30)                   \
    X(VolumeOn, 30, 30)                    \
    X(ZoomFull, 20, 20)                    \
    X(ZoomIn, 20, 20)                      \
    X(ZoomOut, 20, 20)                     \
    X(ZoomSelection, 20, 20)               \
    X(ZoomVertIn, 20, 20)                  \
    X(ZoomVertOut, 20, 20)
