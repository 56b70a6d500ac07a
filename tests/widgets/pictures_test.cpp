// The embedded picture data: sizes, agreement with their drawing code, frame pieces.
#include "render/pictures/generator/pictures.h"
#include "render/pictures/picturedata.h"
#include "widgets/expected_pictures.h"
#include "image_compare.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include <map>
#include <string>
#include <vector>

namespace {

struct Expected {
    std::string name;
    int width, height;
    const velm::resources::EmbeddedPicture *data;
};

const std::vector<Expected> &ExpectedPictures()
{
#define VELM_EXPECT(name, width, height) {#name, width, height, &velm::resources::kPicture##name},
    static const std::vector<Expected> pictures = {VELM_EXPECTED_PICTURES(VELM_EXPECT)};
#undef VELM_EXPECT
    return pictures;
}

QImage Decode(const velm::resources::EmbeddedPicture &picture)
{
    return QImage::fromData(picture.bytes, static_cast<int>(picture.size), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

QImage Embedded(const std::string &name)
{
    for (const Expected &expected : ExpectedPictures()) {
        if (expected.name == name) return Decode(*expected.data);
    }
    ADD_FAILURE() << "no picture " << name;
    return {};
}

// Whether rows (or columns) a and b of the image are the same.
bool LinesEqual(const QImage &image, bool rows, int a, int b)
{
    const QImage lines = rows ? image : image.transformed(QTransform(0, 1, 1, 0, 0, 0));
    for (int i = 0; i < lines.width(); ++i)
        if (lines.pixel(i, a) != lines.pixel(i, b)) return false;
    return true;
}

// The largest channel difference of two pixels as they would cover what lies below.
int Difference(QRgb a, QRgb b)
{
    a = qPremultiply(a);
    b = qPremultiply(b);
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

TEST(PictureData, DecodeToTheirSizesAndOnlyTheBackgroundIsOpaque)
{
    ASSERT_EQ(ExpectedPictures().size(), 50u);
    for (const Expected &expected : ExpectedPictures()) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(expected.data->name, expected.name);
        const QImage image = QImage::fromData(expected.data->bytes, static_cast<int>(expected.data->size), "PNG");
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), expected.width);
        EXPECT_EQ(image.height(), expected.height);
        EXPECT_TRUE(image.hasAlphaChannel());
        // Every picture but the background tile shows what is below somewhere.
        const QImage decoded = Decode(*expected.data);
        int see_through = 0, visible = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                see_through += qAlpha(decoded.pixel(x, y)) < 255;
                visible += qAlpha(decoded.pixel(x, y)) > 40;
            }
        EXPECT_GT(visible, 0);
        if (expected.name == "Background") {
            EXPECT_EQ(see_through, 0);
            EXPECT_EQ(decoded.pixel(0, 0), qRgb(0, 64, 64));
        } else {
            EXPECT_GT(see_through, 0);
        }
    }
}

TEST(PictureData, AreWhatTheGeneratorDraws)
{
    std::map<std::string, const Expected *> by_name;
    for (const Expected &expected : ExpectedPictures()) by_name[expected.name] = &expected;
    const auto pictures = velm::pictures::AllPictures();
    ASSERT_EQ(pictures.size(), by_name.size());
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.name);
        const auto found = by_name.find(picture.name);
        ASSERT_NE(found, by_name.end());
        // A mismatch means the drawing code changed: run `ninja velm_pictures`.
        EXPECT_TRUE(velmtest::ImagesMatch(picture.draw(), Decode(*found->second->data), picture.name, velmtest::kShapes));
    }
}

// Pieces the canvas stretches look the same wherever they are cut.
TEST(RegionFrame, StretchedPiecesAreUniformAndMeetWithoutSeams)
{
    for (const char *name : {"RegionRoundLeftOpen", "RegionRoundRightOpen", "RegionRectLeft", "RegionRectRight",
                             "SelRegionRoundLeftOpen", "SelRegionRoundRightOpen", "SelRegionRectLeft",
                             "SelRegionRectRight"}) {
        SCOPED_TRACE(name);
        const QImage image = Embedded(name);
        for (int y = 1; y < image.height(); ++y) EXPECT_TRUE(LinesEqual(image, true, 0, y)) << "row " << y;
    }
    for (const char *name : {"RegionRectTopOpen", "RegionRectBottomOpen", "SelRegionRectTopOpen",
                             "SelRegionRectBottomOpen"}) {
        SCOPED_TRACE(name);
        const QImage image = Embedded(name);
        for (int x = 1; x < image.width(); ++x) EXPECT_TRUE(LinesEqual(image, false, 0, x)) << "column " << x;
    }
    // Pieces the canvas puts side by side meet without seams.
    constexpr int kTolerance = 24;
    struct Join {
        const char *corner, *neighbour;
        bool vertical; // the corner's last row meets the side's first
        int corner_line, neighbour_line;
    };
    const Join joins[] = {
        {"RegionRoundTopLeftOpen", "RegionRoundLeftOpen", true, 11, 0},
        {"RegionRoundTopRightOpen", "RegionRoundRightOpen", true, 11, 0},
        {"RegionRoundLeftOpen", "RegionRoundBottomLeftOpen", true, 11, 0},
        {"RegionRoundTopLeftOpen", "RegionRectTopOpen", false, 11, 0},
        {"RegionRectTopOpen", "RegionRoundTopRightOpen", false, 11, 0},
        {"RegionRoundBottomLeftOpen", "RegionRectBottomOpen", false, 11, 0},
        {"RegionRectTopLeft", "RegionRectLeft", true, 11, 0},
        {"RegionRectLeft", "RegionRectBottomLeft", true, 11, 0},
        {"SelRegionRoundTopLeftOpen", "SelRegionRoundLeftOpen", true, 11, 0},
        {"SelRegionRoundTopLeftOpen", "SelRegionRectTopOpen", false, 11, 0},
        {"SelRegionRoundBottomRightOpen", "SelRegionRectBottomOpen", false, 0, 11},
    };
    for (const Join &join : joins) {
        SCOPED_TRACE(std::string(join.corner) + " / " + join.neighbour);
        const QImage a = Embedded(join.corner), b = Embedded(join.neighbour);
        const int length = join.vertical ? a.width() : a.height();
        ASSERT_EQ(length, join.vertical ? b.width() : b.height());
        for (int i = 0; i < length; ++i) {
            const QRgb pa = join.vertical ? a.pixel(i, join.corner_line) : a.pixel(join.corner_line, i);
            const QRgb pb = join.vertical ? b.pixel(i, join.neighbour_line) : b.pixel(join.neighbour_line, i);
            EXPECT_LE(Difference(pa, pb), kTolerance) << "at " << i;
        }
    }
}

} // namespace
