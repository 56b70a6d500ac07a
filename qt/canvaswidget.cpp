// The shared canvas upkeep of the widgets.
#include "qt/canvaswidget.h"

#include <QMouseEvent>

#include "qt/canvas_host.hpp"

namespace velm {

// The host is made here but holds no canvas yet; the first fit, from a resize, a paint or
// withCanvas, creates one.
CanvasWidget::CanvasWidget(QWidget *parent) : QWidget(parent), canvas_(std::make_unique<qt::CanvasHost>())
{
    // show() draws the canvas over the whole widget rectangle, so Qt is told not to erase the
    // background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking sends move events with no button held, so pointer(Move) also sees hovering.
    setMouseTracking(true);
}

CanvasWidget::~CanvasWidget() = default;

int CanvasWidget::withCanvas(const std::function<int(VELMCANVAS)> &call) const
{
    // Fitting first lets a call such as a size query run before any paint; when no canvas can be
    // made, call is never run.
    return canvas_->fit(*this) ? canvas_->paint(call) : 0;
}

QPoint CanvasWidget::toCanvas(QPointF position) const
{
    return canvas_->to_canvas(*this, position);
}

void CanvasWidget::paintEvent(QPaintEvent *)
{
    if (!canvas_->fit(*this)) return;
    canvas_->paint([this](VELMCANVAS canvas) { return drawCanvas(canvas); });
    canvas_->show(*this);
}

void CanvasWidget::resizeEvent(QResizeEvent *event)
{
    // The canvas follows the size at once; the result is not needed here, as paintEvent fits again
    // before drawing.
    canvas_->fit(*this);
    QWidget::resizeEvent(event);
}

void CanvasWidget::mousePressEvent(QMouseEvent *event)
{
    pointer(Pointer::Press, toCanvas(event->position()), event->button(), event->modifiers());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A move passes every button held, while the other kinds pass only the button that changed.
    pointer(Pointer::Move, toCanvas(event->position()), event->buttons(), event->modifiers());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent *event)
{
    pointer(Pointer::Release, toCanvas(event->position()), event->button(), event->modifiers());
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    pointer(Pointer::DoubleClick, toCanvas(event->position()), event->button(), event->modifiers());
}

} // namespace velm
