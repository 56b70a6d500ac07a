// A widget's canvas: created on the first fit, grown and shrunk with the
// widget, painted with a painter the host owns for the duration of a draw.
#include "qt/canvas_host.hpp"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace velm::qt {

CanvasHost::~CanvasHost()
{
    VELMCANVAS_DestroyCanvas(canvas_);
}

bool CanvasHost::fit(const QWidget &widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QSize wanted(std::max(1, int(std::lround(widget.width() * ratio))),
                       std::max(1, int(std::lround(widget.height() * ratio))));
    if (!canvas_) canvas_ = VELMCANVAS_CreateCanvasQT(nullptr, wanted.width(), wanted.height());
    if (!canvas_) return false;
    // A new canvas is 0 x 0 until it is resized.
    if (wanted != size_ && VELMCANVAS_ResizeCanvas(canvas_, wanted.width(), wanted.height())) size_ = wanted;
    return size_ == wanted;
}

void CanvasHost::show(QWidget &widget) const
{
    const auto *output = canvas_ ? static_cast<const QPixmap *>(VELMCANVAS_GetOutputHandle(canvas_)) : nullptr;
    if (!output) return;
    QPainter painter(&widget);
    painter.drawPixmap(QRectF(widget.rect()), *output, QRectF(QPointF(0, 0), QSizeF(size_)));
}

QPoint CanvasHost::to_canvas(const QWidget &widget, QPointF position) const
{
    const qreal ratio = widget.devicePixelRatioF();
    return QPoint(int(std::floor(position.x() * ratio)), int(std::floor(position.y() * ratio)));
}

} // namespace velm::qt
