// The shared canvas upkeep of the widgets.
#include "qt/canvaswidget.h"

#include "qt/canvas_host.hpp"

namespace velm {

CanvasWidget::CanvasWidget(QWidget *parent) : QWidget(parent), canvas_(std::make_unique<qt::CanvasHost>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CanvasWidget::~CanvasWidget() = default;

int CanvasWidget::withCanvas(const std::function<int(VELMCANVAS)> &call) const
{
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
    canvas_->fit(*this);
    QWidget::resizeEvent(event);
}

} // namespace velm
