// The picture's rows go to libpng with one fixed filter and a fast zlib
// level: letting the encoder try every filter on every row, as the image
// writers do, cost a quarter of a short sound's render.  The rows are
// converted a band at a time: whole-picture copies cost more in fresh pages
// than in the copying.
#include "apps/velm/png_file.hpp"

#include <png.h>

#include <QImage>
#include <QSaveFile>

#include <algorithm>

namespace velmtool {
namespace {

// Each row minus the one above: the view's bands and gradients run
// across, so this leaves mostly zeros.
constexpr int kFilter = PNG_FILTER_UP;
constexpr int kZlibLevel = 2;
constexpr int kBandRows = 16;

void write_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *file = static_cast<QSaveFile *>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) png_error(png, "write failed");
}

void flush_nothing(png_structp) {}

// The band of rows from first as 8-bit RGB, sharing nothing with image.
QImage rgb_band(const QImage &image, int width, int first, int rows)
{
    const QImage view(image.constBits() + qsizetype(first) * image.bytesPerLine(), width, rows, image.bytesPerLine(),
                      image.format());
    return view.convertToFormat(QImage::Format_RGB888);
}

// libpng reports errors by longjmp; nothing with a destructor lives in
// encode itself, and the band is made and dropped between its calls.
bool write_rows(png_structp png, const QImage &image, int width, int height)
{
    for (int first = 0; first < height; first += kBandRows) {
        const QImage band = rgb_band(image, width, first, std::min(kBandRows, height - first));
        if (band.isNull()) return false;
        for (int y = 0; y < band.height(); ++y) png_write_row(png, band.constScanLine(y));
    }
    return true;
}

bool encode(QSaveFile *file, const QImage &image, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, write_bytes, flush_nothing);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilter);
    png_set_compression_level(png, kZlibLevel);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    if (!write_rows(png, image, width, height)) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool save_png(const QImage &image, int width, int height, const char *path)
{
    if (image.isNull() || width <= 0 || height <= 0 || width > image.width() || height > image.height()) return false;
    QSaveFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && encode(&file, image, width, height) && file.commit();
}

} // namespace velmtool
