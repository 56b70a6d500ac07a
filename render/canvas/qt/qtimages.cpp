// Images: pixmaps made, copied, pasted, decoded and loaded; raw pixel data
// put on the canvas; colour maps and the remaining colour setters.
#include "render/canvas/qt/qtcanvas_internal.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <new>

namespace velm::canvas::qt {
namespace {

// Scales the pixmap into the rectangle while drawing, smoothly whatever the
// profile, so no scaled copy is ever allocated.
void DrawScaled(QPainter *painter, const QRect &into, const QPixmap &pixmap)
{
    // The hint is set inside save and restore because the painter's hints otherwise follow the
    // low-profile setting, and this must not change them for later drawing.
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(into, pixmap);
    painter->restore();
}

// PNG data go straight to Qt's own decoder: guessing the format instead
// loads the image plug-ins, each asked in turn, which cost a short sound's
// render more than decoding all the library's pictures.
QImage Decoded(const QByteArray &data)
{
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    QBuffer buffer;
    buffer.setData(data);
    // If the buffer cannot be opened, a null QImage comes back, and NewImage turns it into a null
    // handle.
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    // The reader is pinned to PNG only when the data begins with the 8-byte signature; any other
    // data still goes through format detection.
    if (data.startsWith(QByteArrayView(kPngSignature, 8))) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    }
    return reader.read();
}

VELMCANVASIMAGE NewImage(QPixmap pixmap)
{
    // A null pixmap, whether from a failed decode or a failed allocation, gives a null handle.
    if (pixmap.isNull()) return nullptr;
    return AsImage(new (std::nothrow) QPixmap(std::move(pixmap)));
}

} // namespace

VELMCANVASIMAGE _CreateImage(_VELMCANVASDATA *d, int width, int height)
{
    // SizeAllowed refuses non-positive sizes as well as oversize ones.
    if (!d || !SizeAllowed(width, height)) return nullptr;
    QPixmap pixmap(width, height);
    // Cleared, so that no stale memory ever reaches the screen.
    pixmap.fill(Qt::transparent);
    return NewImage(std::move(pixmap));
}

VELMCANVASIMAGE _LoadImage(const void *bytes, int64_t length)
{
    // Lengths above INT_MAX are refused before the cast to qsizetype, and a QGuiApplication must
    // exist because pixmaps need one.
    if (!bytes || length <= 0 || length > INT_MAX || !HaveGuiApplication()) return nullptr;
    // fromRawData wraps the caller's bytes without copying them, so they only have to live until
    // this decode returns.
    const QImage image = Decoded(QByteArray::fromRawData(static_cast<const char *>(bytes), qsizetype(length)));
    return NewImage(QPixmap::fromImage(image));
}

int _DestroyImage(VELMCANVASIMAGE image)
{
    // Deleting a null handle does nothing, so this always returns 1.
    delete AsPixmap(image);
    return 1;
}

int _ImageWidth(VELMCANVASIMAGE image)
{
    return image ? AsPixmap(image)->width() : 0;
}

int _ImageHeight(VELMCANVASIMAGE image)
{
    return image ? AsPixmap(image)->height() : 0;
}

int _CopyImage(_VELMCANVASDATA *d, int x, int y, int width, int height, VELMCANVASIMAGE image)
{
    if (!Painting(d) || !image) return 0;
    QPixmap *into = AsPixmap(image);
    // The painter is moved onto the image for the copy. If it cannot begin there, it is put back
    // on the current target so that later drawing still works.
    if (!StartPainter(d, into)) {
        ResumeTarget(d);
        return 0;
    }
    // Source mode replaces the image's pixels, alpha included, with the target area (x, y, width,
    // height), placed at the image's top-left.
    d->painter->setCompositionMode(QPainter::CompositionMode_Source);
    d->painter->drawPixmap(0, 0, *d->target, x, y, width, height);
    // The result reports whether the painter got back onto the target with its clip.
    return ResumeTarget(d);
}

int _PasteImage(_VELMCANVASDATA *d, VELMCANVASIMAGE image, int x, int y)
{
    QPainter *painter = Painting(d);
    if (!painter || !image) return 0;
    painter->drawPixmap(x, y, *AsPixmap(image));
    return 1;
}

int _PasteImageScaled(_VELMCANVASDATA *d, VELMCANVASIMAGE image, int x, int y, int width, int height)
{
    QPainter *painter = Painting(d);
    if (!painter || !image || width <= 0 || height <= 0) return 0;
    DrawScaled(painter, SafeRect(x, y, width, height), *AsPixmap(image));
    return 1;
}

int _DrawImage(_VELMCANVASDATA *d, int x, int y, int width, int height, const char *path)
{
    QPainter *painter = Painting(d);
    if (!painter || width <= 0 || height <= 0) return 0;
    QImageReader reader(QString::fromLocal8Bit(path));
    const QImage image = reader.read();
    if (image.isNull()) return 0;
    // The picture keeps its aspect ratio and is anchored at (x, y). For example, a 400x200 file
    // drawn into 100x100 covers 100x50.
    const QSize fitted = image.size().scaled(width, height, Qt::KeepAspectRatio);
    DrawScaled(painter, SafeRect(x, y, fitted.width(), fitted.height()), QPixmap::fromImage(image));
    return 1;
}

int _PutImage(_VELMCANVASDATA *d, int x, int y, int width, int height, const void *pixels, int image_width,
              int image_height, int format, int source_x, int source_y, int source_width, int source_height)
{
    QPainter *painter = Painting(d);
    if (!painter) return 0;
    // Only these two pixel formats are accepted; any other format returns 0 without drawing.
    if (format != VELMIMAGEFORMAT_ARGB32_PREMULTIPLIED && format != VELMIMAGEFORMAT_INDEXED8) return 0;
    if (!SizeAllowed(image_width, image_height)) return 0;
    const uchar *data = static_cast<const uchar *>(pixels);
    // The caller's pixels are wrapped, not copied.
    QImage image = format == VELMIMAGEFORMAT_INDEXED8
                       ? QImage(data, image_width, image_height, image_width, QImage::Format_Indexed8)
                       : QImage(data, image_width, image_height, image_width * 4, QImage::Format_ARGB32_Premultiplied);
    // Indexed pixels take their colours from the table set by SelectColorMap, which canvas
    // creation fills with a default map.
    if (format == VELMIMAGEFORMAT_INDEXED8) image.setColorTable(d->color_table);
    // Source rows are counted from the bottom of the image.
    const long long source_top = static_cast<long long>(image_height) - source_y - source_height;
    const QRect source = SafeRect(source_x, static_cast<int>(std::clamp<long long>(source_top, INT_MIN, INT_MAX)),
                                  source_width, source_height);
    painter->drawImage(SafeRect(x, y, width, height), image, source);
    return 1;
}

int _SelectColor(_VELMCANVASDATA *d, uint32_t color)
{
    QPainter *painter = Painting(d);
    if (!painter) return 0;
    // Alpha is forced to 255, and ToColor reads the word as 0x00BBGGRR.
    const QColor opaque = ToColor(color, 255);
    d->brush.setColor(opaque);
    d->pen.setColor(opaque);
    // The record's pen and brush change too, so StartPainter puts this colour back whenever the
    // painter is restarted on another pixmap.
    painter->setBrush(d->brush);
    painter->setPen(d->pen);
    return 1;
}

int _SelectColorMap(_VELMCANVASDATA *d, const VELMCOLORMAP *map)
{
    if (!d) return 0;
    // The table always holds 256 entries, one for each entry of the map.
    d->color_table.resize(256);
    for (int i = 0; i < 256; ++i) {
        const VELMCOLORMAPENTRY &e = map->entry[i];
        d->color_table[i] = qRgb(e.red, e.green, e.blue);
    }
    return 1;
}

int _SelectShadowColor(_VELMCANVASDATA *d, uint32_t color)
{
    if (!d) return 0;
    // This only stores the value, so it needs no painter and may be called outside BeginDraw and
    // EndDraw.
    d->shadow_color = color;
    return 1;
}

int _SelectGradient(_VELMCANVASDATA *d, uint32_t first, uint32_t second)
{
    if (!d) return 0;
    // Both colours are stored without a painter, like the shadow colour.
    d->gradient_first = first;
    d->gradient_second = second;
    return 1;
}

} // namespace velm::canvas::qt
