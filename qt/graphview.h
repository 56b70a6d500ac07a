/*
 * velm::GraphView: the library's XY graph (widgets/graph) as a widget.  It
 * owns its graph; fill it through graph() (data sets, titles, scales; call
 * VELMGRAPH_ResetZoom after loading data) and call update() after changing
 * it.  Dragging with the left button zooms to the dragged box, with Control
 * held it pans; Shift shows the position track; a double click shows all.
 */
#ifndef VELM_QT_GRAPHVIEW_H
#define VELM_QT_GRAPHVIEW_H

#include "qt/canvaswidget.h"
#include "widgets/graph/velmgraph.h"

namespace velm {

class GraphView : public CanvasWidget {
    Q_OBJECT

public:
    explicit GraphView(QWidget *parent = nullptr);
    ~GraphView() override;

    VELMGRAPH graph() const { return graph_; }

    QSize sizeHint() const override { return {400, 260}; }
    QSize minimumSizeHint() const override { return {160, 100}; }

signals:
    // The graph's own events (VELMEVENT_GRAPH_POINTER, _PRESSED): the
    // VELMGRAPH_OVER_ kind under the pointer and the key or button bits.
    void pointerOver(int kind, int keys);
    void pressed(int kind, int buttons);

protected:
    int drawCanvas(VELMCANVAS canvas) override;
    void pointer(Pointer kind, QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    static int handle(const BLNotifyEvent *event, void *self);

    VELMGRAPH graph_ = nullptr;
};

} // namespace velm

#endif
