// The picture's rows go to libpng with one fixed filter and a fast zlib
// level: letting the encoder try every filter on every row, as the image
// writers do, cost a quarter of a short sound's render.
#include "apps/velm/png_file.hpp"

#include <png.h>

#include <QImage>
#include <QSaveFile>

namespace velmtool {
namespace {

// Each row minus the one above: the view's bands and gradients run
// across, so this leaves mostly zeros.
constexpr int kFilter = PNG_FILTER_UP;
constexpr int kZlibLevel = 2;

void write_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *file = static_cast<QSaveFile *>(png_get_io_ptr(png));
    if (file->write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length)) png_error(png, "write failed");
}

void flush_nothing(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor lives here.
bool encode(QSaveFile *file, const QImage &rgb)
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
    png_set_IHDR(png, info, png_uint_32(rgb.width()), png_uint_32(rgb.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < rgb.height(); ++y) png_write_row(png, rgb.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool save_png(const QImage &image, const char *path)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return false;
    QSaveFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && encode(&file, rgb) && file.commit();
}

} // namespace velmtool
