// The canvas a widget owns: sized in device pixels to the widget, painted
// through the library and shown with the widget's own painter.  Private to
// libvelm-qt.
#ifndef VELM_QT_CANVAS_HOST_HPP
#define VELM_QT_CANVAS_HOST_HPP

#include <QPainter>
#include <QPoint>
#include <QSize>

#include "render/canvas/velmcanvas.h"

class QWidget;

namespace velm::qt {

class CanvasHost {
public:
    CanvasHost() = default;
    CanvasHost(const CanvasHost &) = delete;
    CanvasHost &operator=(const CanvasHost &) = delete;
    ~CanvasHost();

    // Makes the canvas match the widget's size in device pixels; false when
    // no canvas can be made (no QGuiApplication, empty widget).
    bool fit(const QWidget &widget);
    VELMCANVAS get() const { return canvas_; }
    QSize pixels() const { return size_; }

    // Runs draw(canvas) between BeginDraw and EndDraw and answers its result.
    template <class Draw> int paint(Draw draw)
    {
        if (!canvas_ || !VELMCANVAS_BeginDraw(canvas_, &painter_)) return 0;
        const int result = draw(canvas_);
        VELMCANVAS_EndDraw(canvas_);
        return result;
    }
    // Shows what the canvas holds over the whole widget.
    void show(QWidget &widget) const;

    // A widget position (logical pixels) as canvas pixels.
    QPoint to_canvas(const QWidget &widget, QPointF position) const;

private:
    VELMCANVAS canvas_ = nullptr;
    QSize size_;
    QPainter painter_; // the library paints with it between BeginDraw and EndDraw
};

} // namespace velm::qt

#endif
