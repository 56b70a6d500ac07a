// Comparison of drawn images with reviewed references, with a tolerance for
// anti-aliasing: blending differs by a few levels between processors (Qt picks
// its SIMD paths at run time) and glyph edges between font renderers.
//
// VELM_UPDATE_GOLDEN=1 in the environment rewrites the reference files from
// what is drawn instead.  A mismatch writes NAME.actual.png and NAME.diff.png
// (red: pixels beyond tolerance) beside the test binary and names them.
#ifndef VELM_TESTS_IMAGE_COMPARE_HPP
#define VELM_TESTS_IMAGE_COMPARE_HPP

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmtest {

struct ImageTolerance {
    int channel;          // largest difference of one premultiplied channel that still counts as equal
    double outlier_share; // share of the pixels that may differ by more
};

// Shapes, pictures and colours: edge pixels may blend a few levels apart.
inline constexpr ImageTolerance kShapes{8, 0.0005};
// Whole views: shapes plus a little text.
inline constexpr ImageTolerance kViews{24, 0.002};
// Mostly text: glyph edges may render differently.
inline constexpr ImageTolerance kText{96, 0.03};

// Compares actual with expected; name labels the failure files.
::testing::AssertionResult ImagesMatch(const QImage &actual, const QImage &expected, const std::string &name,
                                       ImageTolerance tolerance);

// Compares actual with DIR/NAME.png (or rewrites it, see above).
::testing::AssertionResult MatchesGoldenIn(const std::string &dir, const QImage &actual, const std::string &name,
                                           ImageTolerance tolerance);

#ifdef VELM_GOLDEN_DIR
// The same in the test program's own reference folder.
inline ::testing::AssertionResult MatchesGolden(const QImage &actual, const std::string &name,
                                                ImageTolerance tolerance = kViews)
{
    return MatchesGoldenIn(VELM_GOLDEN_DIR, actual, name, tolerance);
}
#endif

// The images one under another on black, left-aligned: one reference picture
// for a table of related drawings.
QImage StackImages(const std::vector<QImage> &images);

// Number of pixels that differ at all between two images of one size (for
// two drawings made by this process, which must agree exactly).
long CountDifferences(const QImage &a, const QImage &b);

} // namespace velmtest

#endif
