/*
 * Checks drawn images against reviewed PNG references, allowing a per-channel tolerance and a
 * share of outlier pixels. MatchesGoldenIn either loads DIR/NAME.png and passes it to ImagesMatch
 * or, when VELM_UPDATE_GOLDEN is exactly "1", overwrites it with the drawn image and succeeds
 * without comparing. ImagesMatch converts both images to ARGB32 and scores each pixel with
 * ChannelDistance. On failure it writes the drawn image and a difference map to files placed by
 * FailurePath and names them in the message. StackImages and CountDifferences stand apart: one
 * builds a single reference from several drawings, the other compares exactly.
 */
#include "image_compare.hpp"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace velmtest {
namespace {

bool Updating()
{
    const char *flag = std::getenv("VELM_UPDATE_GOLDEN");
    return flag && std::strcmp(flag, "1") == 0;
}

// Premultiplied, so the colour of a nearly transparent pixel counts little.
int ChannelDistance(QRgb a, QRgb b)
{
    // Premultiplying first makes fully transparent pixels equal whatever their colour; the result
    // is the largest of the four channel differences, from 0 to 255.
    a = qPremultiply(a);
    b = qPremultiply(b);
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

std::string FailurePath(const std::string &name, const char *kind)
{
    std::error_code error;
    // /proc/self/exe links to the running binary, so the files land beside it; when it cannot be
    // read, the system's temporary folder is used.
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) dir = std::filesystem::temp_directory_path();
    return (dir / (name + "." + kind + ".png")).string();
}

::testing::AssertionResult Failed(const QImage &actual, const std::string &name, const std::string &why)
{
    const std::string path = FailurePath(name, "actual");
    actual.save(QString::fromStdString(path));
    return ::testing::AssertionFailure() << name << ": " << why << "; drawn: " << path;
}

} // namespace

::testing::AssertionResult ImagesMatch(const QImage &drawn, const QImage &reference, const std::string &name,
                                       ImageTolerance tolerance)
{
    const QImage actual = drawn.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = reference.convertToFormat(QImage::Format_ARGB32);
    if (expected.size() != actual.size()) return Failed(actual, name, "size differs from the reference");
    QImage diff(actual.size(), QImage::Format_RGB32);
    long outliers = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const int distance = ChannelDistance(want, actual.pixel(x, y));
            worst = std::max(worst, distance);
            // Pixels within tolerance show the reference darkened to a third of its grey, so the
            // red outliers stand out.
            const int grey = qGray(want) / 3;
            diff.setPixel(x, y, distance > tolerance.channel ? qRgb(255, 0, 0) : qRgb(grey, grey, grey));
            outliers += distance > tolerance.channel;
        }
    }
    // Truncated toward zero: with kViews on a 320 by 48 image, 0.002 * 15360 = 30.72 allows 30
    // pixels.
    const long allowed = static_cast<long>(tolerance.outlier_share * actual.width() * actual.height());
    if (outliers <= allowed) return ::testing::AssertionSuccess();
    const std::string diff_path = FailurePath(name, "diff");
    diff.save(QString::fromStdString(diff_path));
    return Failed(actual, name,
                  std::to_string(outliers) + " pixels differ by more than " + std::to_string(tolerance.channel) +
                      " (worst " + std::to_string(worst) + ", " + std::to_string(allowed) +
                      " allowed); differences: " + diff_path);
}

::testing::AssertionResult MatchesGoldenIn(const std::string &dir, const QImage &actual, const std::string &name,
                                           ImageTolerance tolerance)
{
    const std::string golden = dir + "/" + name + ".png";
    if (Updating()) {
        // create_directories throws if the folder cannot be made; a failing save is reported as an
        // assertion failure.
        std::filesystem::create_directories(dir);
        if (actual.save(QString::fromStdString(golden))) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot write " << golden;
    }
    const QImage expected(QString::fromStdString(golden));
    // A missing or unreadable reference fails, and the drawn image is still saved for review.
    if (expected.isNull())
        return Failed(actual, name, "no reference " + golden + "; VELM_UPDATE_GOLDEN=1 makes it (review it)");
    return ImagesMatch(actual, expected, name, tolerance);
}

QImage StackImages(const std::vector<QImage> &images)
{
    int width = 0, height = 0;
    for (const QImage &image : images) {
        width = std::max(width, image.width());
        height += image.height();
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    int top = 0;
    for (const QImage &image : images) {
        painter.drawImage(0, top, image);
        top += image.height();
    }
    return sheet;
}

long CountDifferences(const QImage &a, const QImage &b)
{
    // Images of different sizes report one more than the first image's pixel count, more than any
    // same-size comparison of it could give.
    if (a.size() != b.size()) return static_cast<long>(a.width()) * a.height() + 1;
    const QImage first = a.convertToFormat(QImage::Format_ARGB32), second = b.convertToFormat(QImage::Format_ARGB32);
    long count = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) count += first.pixel(x, y) != second.pixel(x, y);
    return count;
}

} // namespace velmtest
