// The picture is written as PNG by hand.  Deflating its rows is most of the
// cost of writing it, so the top and bottom halves are deflated at once on
// two threads: the top half ends on a byte boundary without closing the
// stream, the bottom half continues it, and the two join into one valid
// stream with one checksum.  Each row minus the one above (the view's bands
// and gradients run across, so this leaves mostly zeros) and a fast level
// keep the file small enough.
#include "apps/velm/png_file.hpp"

#include <zlib.h>

#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace velmtool {
namespace {

constexpr int kZlibLevel = 2;
// Rows converted to RGB at a time: whole-picture copies cost more in fresh
// pages than in the copying.
constexpr int kBandRows = 16;
// Shorter pictures are deflated on one thread: a second costs more than it gives.
constexpr int kRowsForTwoThreads = 128;
constexpr unsigned char kUpFilter = 2;

// Part of the stream: the rows from first to last, deflated without
// header, and the checksum of those rows alone.
struct Piece {
    std::string deflated;
    uLong adler = adler32(0, nullptr, 0);
    uLong length = 0;
    bool ok = false;
};

// The band of rows from first as 8-bit RGB, sharing nothing with image.
QImage rgb_band(const QImage &image, int width, int first, int rows)
{
    const QImage view(image.constBits() + qsizetype(first) * image.bytesPerLine(), width, rows, image.bytesPerLine(),
                      image.format());
    return view.convertToFormat(QImage::Format_RGB888);
}

// Feeds bytes to the stream, collecting what comes out; false on a zlib error.
bool feed(z_stream *stream, const unsigned char *bytes, size_t count, int flush, std::string *out)
{
    stream->next_in = const_cast<unsigned char *>(bytes);
    stream->avail_in = uInt(count);
    unsigned char buffer[64 * 1024];
    do {
        stream->next_out = buffer;
        stream->avail_out = sizeof buffer;
        const int status = deflate(stream, flush);
        if (status == Z_STREAM_ERROR) return false;
        out->append(reinterpret_cast<const char *>(buffer), sizeof buffer - stream->avail_out);
    } while (stream->avail_out == 0);
    return true;
}

// The rows first..last of image, each after its filter byte; the last piece
// closes the stream.
Piece deflate_rows(const QImage &image, int width, int first, int last, bool closes)
{
    Piece piece;
    z_stream stream{};
    if (deflateInit2(&stream, kZlibLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return piece;
    const size_t row_bytes = size_t(width) * 3;
    std::vector<unsigned char> filtered(1 + row_bytes);
    filtered[0] = kUpFilter;
    // The first row is taken minus the row above it, or minus zeros.
    std::vector<unsigned char> above(row_bytes, 0);
    bool ok = true;
    if (first > 0) {
        const QImage previous = rgb_band(image, width, first - 1, 1);
        ok = !previous.isNull();
        if (ok) std::copy_n(previous.constScanLine(0), row_bytes, above.begin());
    }
    for (int top = first; ok && top < last; top += kBandRows) {
        const QImage band = rgb_band(image, width, top, std::min(kBandRows, last - top));
        ok = !band.isNull();
        for (int y = 0; ok && y < band.height(); ++y) {
            const unsigned char *row = band.constScanLine(y);
            for (size_t i = 0; i < row_bytes; ++i) filtered[1 + i] = static_cast<unsigned char>(row[i] - above[i]);
            std::copy_n(row, row_bytes, above.begin());
            piece.adler = adler32(piece.adler, filtered.data(), uInt(filtered.size()));
            piece.length += uLong(filtered.size());
            ok = feed(&stream, filtered.data(), filtered.size(), Z_NO_FLUSH, &piece.deflated);
        }
    }
    piece.ok = ok && feed(&stream, nullptr, 0, closes ? Z_FINISH : Z_SYNC_FLUSH, &piece.deflated);
    deflateEnd(&stream);
    return piece;
}

void append_u32(std::string *out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((value >> shift) & 0xffu));
}

void append_chunk(std::string *out, const char type[4], const std::string &data)
{
    append_u32(out, uint32_t(data.size()));
    const size_t start = out->size();
    out->append(type, 4);
    out->append(data);
    const auto *checked = reinterpret_cast<const Bytef *>(out->data() + start);
    append_u32(out, uint32_t(crc32(crc32(0, nullptr, 0), checked, uInt(out->size() - start))));
}

// The whole PNG file: 8-bit RGB, not interlaced; false when deflating failed.
bool encode(const QImage &image, int width, int height, std::string *file)
{
    const int split = height >= kRowsForTwoThreads ? height / 2 : height;
    std::future<Piece> bottom;
    if (split < height)
        bottom = std::async(std::launch::async, deflate_rows, std::cref(image), width, split, height, true);
    const Piece top = deflate_rows(image, width, 0, split, split == height);
    const Piece rest = bottom.valid() ? bottom.get() : Piece{{}, adler32(0, nullptr, 0), 0, true};
    if (!top.ok || !rest.ok) return false;

    std::string header;
    append_u32(&header, uint32_t(width));
    append_u32(&header, uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, one filter set, no interlace
    // A zlib header (32 KB window, fast level) and the checksum of all rows.
    std::string data("\x78\x5e", 2);
    data += top.deflated;
    data += rest.deflated;
    append_u32(&data, uint32_t(adler32_combine(top.adler, rest.adler, z_off_t(rest.length))));

    file->assign("\x89PNG\r\n\x1a\n", 8);
    append_chunk(file, "IHDR", header);
    append_chunk(file, "IDAT", data);
    append_chunk(file, "IEND", {});
    return true;
}

} // namespace

bool save_png(const QImage &image, int width, int height, const char *path)
{
    if (image.isNull() || width <= 0 || height <= 0 || width > image.width() || height > image.height()) return false;
    std::string bytes;
    if (!encode(image, width, height, &bytes)) return false;
    QSaveFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
           file.commit();
}

} // namespace velmtool
