// The XY graph as a widget.
#include "qt/graphview.h"

#include <QKeyEvent>
#include <QMouseEvent>


namespace velm {

namespace {

int graph_buttons(Qt::MouseButtons buttons)
{
    return buttons & Qt::LeftButton ? VELMGRAPH_BUTTON_LEFT : 0;
}

int graph_key(int key)
{
    switch (key) {
    case Qt::Key_Control: return VELMGRAPH_KEY_PAN;
    case Qt::Key_Shift: return VELMGRAPH_KEY_TRACK;
    default: return 0;
    }
}

int word(void *data)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

} // namespace

GraphView::GraphView(QWidget *parent) : CanvasWidget(parent), graph_(VELMGRAPH_Create())
{
    setFocusPolicy(Qt::StrongFocus);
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
    if (event->event == VELMEVENT_GRAPH_POINTER) emit view->pointerOver(word(event->data1), word(event->data2));
    if (event->event == VELMEVENT_GRAPH_PRESSED) emit view->pressed(word(event->data1), word(event->data2));
    return 1;
}

template <class Call> void GraphView::input(Call call)
{
    if (call()) update();
}

int GraphView::drawCanvas(VELMCANVAS canvas)
{
    return VELMGRAPH_Draw(canvas, graph_);
}

void GraphView::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = toCanvas(event->position());
    input([&] { return VELMGRAPH_MouseDown(graph_, p.x(), p.y(), graph_buttons(event->button())); });
}

void GraphView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = toCanvas(event->position());
    input([&] { return VELMGRAPH_MouseMove(graph_, p.x(), p.y(), graph_buttons(event->buttons())); });
}

void GraphView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = toCanvas(event->position());
    input([&] { return VELMGRAPH_MouseUp(graph_, p.x(), p.y(), graph_buttons(event->button())); });
}

void GraphView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint p = toCanvas(event->position());
    input([&] { return VELMGRAPH_MouseDblClick(graph_, p.x(), p.y(), graph_buttons(event->button())); });
}

void GraphView::keyPressEvent(QKeyEvent *event)
{
    const int key = graph_key(event->key());
    if (!key || event->isAutoRepeat()) return QWidget::keyPressEvent(event);
    input([&] { return VELMGRAPH_AccKeyDown(graph_, key); });
}

void GraphView::keyReleaseEvent(QKeyEvent *event)
{
    const int key = graph_key(event->key());
    if (!key || event->isAutoRepeat()) return QWidget::keyReleaseEvent(event);
    input([&] { return VELMGRAPH_AccKeyUp(graph_, key); });
}

} // namespace velm
