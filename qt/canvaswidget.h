/*
 * velm::CanvasWidget: the base of the widgets here, a QWidget showing a
 * canvas of the library that it keeps at its own size in device pixels
 * (sharp on high-density screens).  A subclass draws in drawCanvas, which
 * each paint calls between VELMCANVAS_BeginDraw and VELMCANVAS_EndDraw, and
 * receives the mouse in pointer(), at canvas positions.
 */
#ifndef VELM_QT_CANVASWIDGET_H
#define VELM_QT_CANVASWIDGET_H

#include <QWidget>
#include <functional>
#include <memory>

#include "render/canvas/velmcanvas.h"

namespace velm {

namespace qt { class CanvasHost; }

class CanvasWidget : public QWidget {
    Q_OBJECT

public:
    explicit CanvasWidget(QWidget *parent = nullptr);
    ~CanvasWidget() override;

protected:
    enum class Pointer { Press, Move, Release, DoubleClick };

    virtual int drawCanvas(VELMCANVAS canvas) = 0;
    // A mouse event at its canvas position, with the button that changed
    // (the buttons held for a move) and the modifiers.
    virtual void pointer(Pointer kind, QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) = 0;
    // Runs call on the canvas between BeginDraw and EndDraw (to measure
    // text, say); 0 when no canvas can be made.
    int withCanvas(const std::function<int(VELMCANVAS)> &call) const;
    // A widget position (logical pixels) as canvas pixels.
    QPoint toCanvas(QPointF position) const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<qt::CanvasHost> canvas_;
};

} // namespace velm

#endif
