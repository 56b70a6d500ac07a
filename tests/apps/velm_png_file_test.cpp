// The PNG writer of velm render: what it writes reads back as the pixels it
// was given, whichever way the rows were split between threads.
#include "apps/velm/png_file.hpp"
#include "testaudio.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

namespace {

// Noise over bands and a gradient, with alpha as the canvas has it: every
// row differs from the one above, so a row joined to the wrong neighbour shows.
QImage busy_picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 3 + y) & 0xff, (y / 16) * 40 & 0xff, noise.bounded(256), 255));
    return image;
}

} // namespace

TEST(VelmPngFile, ReadsBackAsTheTopLeftOfThePicture)
{
    velmtest::TempDir dir;
    const QImage picture = busy_picture(333, 301);
    // Short (one thread), tall (two halves, an odd count of rows) and a part
    // of a larger picture.
    const struct { int width, height; } cases[] = {{333, 100}, {333, 301}, {250, 257}};
    for (const auto &c : cases) {
        const std::string path = dir.file("picture.png");
        ASSERT_TRUE(velmtool::save_png(picture, c.width, c.height, path.c_str())) << c.width << "x" << c.height;
        const QImage read(QString::fromStdString(path), "PNG");
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB888),
                  picture.copy(0, 0, c.width, c.height).convertToFormat(QImage::Format_RGB888))
            << c.width << "x" << c.height;
    }
    EXPECT_FALSE(velmtool::save_png(picture, 334, 10, dir.file("wide.png").c_str()));
    EXPECT_FALSE(velmtool::save_png(QImage(), 1, 1, dir.file("null.png").c_str()));
}
