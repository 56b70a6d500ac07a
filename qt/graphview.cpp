// The XY graph as a widget.
#include "qt/graphview.h"

#include <QKeyEvent>


namespace velm {

namespace {

int graph_buttons(Qt::MouseButtons buttons)
{
    // Only the left button maps to a graph bit; right and middle give 0.
    return buttons & Qt::LeftButton ? VELMGRAPH_BUTTON_LEFT : 0;
}

int graph_key(int key)
{
    switch (key) {
    // Control and Shift become the pan and track keys; any other key gives 0 and goes to QWidget.
    case Qt::Key_Control: return VELMGRAPH_KEY_PAN;
    case Qt::Key_Shift: return VELMGRAPH_KEY_TRACK;
    default: return 0;
    }
}

int word(void *data)
{
    // These graph events carry their integers in the pointer values themselves, not behind them,
    // so the value is cast back through intptr_t.
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

} // namespace

GraphView::GraphView(QWidget *parent) : CanvasWidget(parent), graph_(VELMGRAPH_Create())
{
    setFocusPolicy(Qt::StrongFocus);
    // The handler is registered with this view, and the destructor removes it before destroying
    // the graph.
    VELMGRAPH_AddEventHandler(graph_, &GraphView::handle, this);
}

GraphView::~GraphView()
{
    VELMGRAPH_DelEventHandler(graph_, &GraphView::handle, this);
    VELMGRAPH_Destroy(graph_);
}

int GraphView::handle(const BLNotifyEvent *event, void *self)
{
    auto *view = static_cast<GraphView *>(self);
    // data1 holds the VELMGRAPH_OVER_ kind under the pointer, and data2 holds the key or button
    // bits.
    if (event->event == VELMEVENT_GRAPH_POINTER) emit view->pointerOver(word(event->data1), word(event->data2));
    if (event->event == VELMEVENT_GRAPH_PRESSED) emit view->pressed(word(event->data1), word(event->data2));
    return 1;
}

int GraphView::drawCanvas(VELMCANVAS canvas)
{
    return VELMGRAPH_Draw(canvas, graph_);
}

void GraphView::pointer(Pointer kind, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers)
{
    // Modifiers are ignored here, because panning and the track come through keyPressEvent and
    // keyReleaseEvent.
    const int flags = graph_buttons(buttons);
    int taken = 0;
    switch (kind) {
    case Pointer::Press: taken = VELMGRAPH_MouseDown(graph_, p.x(), p.y(), flags); break;
    case Pointer::Move: taken = VELMGRAPH_MouseMove(graph_, p.x(), p.y(), flags); break;
    case Pointer::Release: taken = VELMGRAPH_MouseUp(graph_, p.x(), p.y(), flags); break;
    case Pointer::DoubleClick: taken = VELMGRAPH_MouseDblClick(graph_, p.x(), p.y(), flags); break;
    }
    // The view repaints only when the graph took the event.
    if (taken) update();
}

void GraphView::keyPressEvent(QKeyEvent *event)
{
    const int key = graph_key(event->key());
    // Auto-repeats are skipped, so a held Control or Shift reaches the graph as one press and one
    // release.
    if (!key || event->isAutoRepeat()) return QWidget::keyPressEvent(event);
    if (VELMGRAPH_AccKeyDown(graph_, key)) update();
}

void GraphView::keyReleaseEvent(QKeyEvent *event)
{
    const int key = graph_key(event->key());
    if (!key || event->isAutoRepeat()) return QWidget::keyReleaseEvent(event);
    if (VELMGRAPH_AccKeyUp(graph_, key)) update();
}

} // namespace velm
