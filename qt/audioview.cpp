// The document's view as a widget: canvas upkeep, painting on request and
// input forwarding.
#include "qt/audioview.h"

#include <QNativeGestureEvent>

#include "control/velminput.h"
#include "qt/input_bits.hpp"
#include "render/view/velmdraw.h"

namespace velm {

using qt::button_bits;
using qt::modifier_bits;

AudioView::AudioView(QWidget *parent) : CanvasWidget(parent)
{
    // Strong focus lets clicks and Tab focus the view, which it needs to receive the modifier
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    connect(&events_, &DocumentEvents::redrawRequested, this, [this] {
        // update() merges many requests into one paint.
        if (!painting_) update();
    });
}

AudioView::~AudioView()
{
    // Detaching releases any held modifier keys to the document while it is still attached.
    setDocument(nullptr);
}

void AudioView::setDocument(VELMAUDIO doc)
{
    if (doc == document()) return;
    // Must run before attach: release_keys sends the key-up to document(), which is still the old
    // document here.
    release_keys();
    events_.attach(doc);
    update();
}

quint32 AudioView::objectAt(QPointF position) const
{
    const QPoint p = toCanvas(position);
    return VELMAUDIO_GetObjectAt(document(), p.x(), p.y());
}

Qt::CursorShape AudioView::cursorShapeFor(quint32 code)
{
    switch (code) {
    // Navigator codes are compared for equality before the family tests below.
    case VELMOBJECT_NAVIGATOR_LEFT:
    case VELMOBJECT_NAVIGATOR_RIGHT: return Qt::SizeHorCursor;
    case VELMOBJECT_NAVIGATOR_WINDOW: return Qt::OpenHandCursor;
    case VELMOBJECT_NAVIGATOR: return Qt::PointingHandCursor;
    default: break;
    }
    // Edges that move sideways first, then the areas they lie in.
    for (quint32 edge : {VELMOBJECT_SELECTION_BEGIN, VELMOBJECT_SELECTION_END, VELMOBJECT_CURSOR_SLIDER,
                         VELMOBJECT_REGION_BEGIN, VELMOBJECT_REGION_END, VELMOBJECT_ZOOM_LIMIT_BEGIN,
                         VELMOBJECT_ZOOM_LIMIT_END})
        if (VELMOBJECT_IS(code, edge)) return Qt::SizeHorCursor;
    if (VELMOBJECT_IS(code, VELMOBJECT_DIVIDER) || VELMOBJECT_IS(code, VELMOBJECT_VERT_SCALE)) return Qt::SizeVerCursor;
    if (VELMOBJECT_IS(code, VELMOBJECT_DRAGGABLE_SELECTION) || VELMOBJECT_IS(code, VELMOBJECT_REGION_BODY) ||
        VELMOBJECT_IS(code, VELMOBJECT_HORZ_SCALE))
        return Qt::OpenHandCursor;
    if (VELMOBJECT_IS(code, VELMOBJECT_OVERLAY_BUTTON) || VELMOBJECT_IS(code, VELMOBJECT_CHANNEL_BUTTON) ||
        VELMOBJECT_IS(code, VELMOBJECT_SMART_ZOOM))
        return Qt::PointingHandCursor;
    if (VELMOBJECT_IS(code, VELMOBJECT_CHANNEL) || VELMOBJECT_IS(code, VELMOBJECT_CUSTOM_TRACK)) return Qt::IBeamCursor;
    // Codes matching none of the tests keep the arrow.
    return Qt::ArrowCursor;
}

void AudioView::follow_pointer()
{
    // Uses the library's own mouse-over object rather than a hit test at the pointer.
    setCursor(cursorShapeFor(VELMAUDIO_GetMouseOverObject(document())));
}

bool AudioView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        // Only pinch zoom is consumed; every other event goes to the base handler.
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            const QPoint p = toCanvas(gesture->position());
            VELMAUDIO_ZoomGesture(document(), p.x(), p.y(), gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}

int AudioView::drawCanvas(VELMCANVAS canvas)
{
    _VELMRECT changed{};
    if (document()) return VELMAUDIO_Draw(canvas, document(), &changed);
    // Without a document the output is cleared, and 1 is answered only if both selecting and
    // clearing succeed.
    return VELMCANVAS_SelectTarget(canvas, VELMCANVASTARGET_OUTPUT) && VELMCANVAS_Clear(canvas);
}

void AudioView::paintEvent(QPaintEvent *event)
{
    // Requests raised by the draw itself are not queued as another paint.
    painting_ = true;
    CanvasWidget::paintEvent(event);
    painting_ = false;
    // After each paint the shape is refreshed, since the object under a still pointer may have
    // changed.
    follow_pointer();
}

void AudioView::pointer(Pointer kind, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    const uint32_t flags = button_bits(buttons) | modifier_bits(modifiers);
    switch (kind) {
    case Pointer::Press: VELMAUDIO_MouseDown(document(), p.x(), p.y(), flags); break;
    case Pointer::Move: VELMAUDIO_MouseMove(document(), p.x(), p.y(), flags); break;
    case Pointer::Release: VELMAUDIO_MouseUp(document(), p.x(), p.y(), flags); break;
    case Pointer::DoubleClick: VELMAUDIO_MouseDblClick(document(), p.x(), p.y(), flags); break;
    }
    // The press or move may change the hovered object, so the shape follows it at once.
    follow_pointer();
}

void AudioView::wheelEvent(QWheelEvent *event)
{
    // Qt's angle deltas are eighths of a degree, as the library counts.
    const QPoint p = toCanvas(event->position());
    const uint32_t flags = button_bits(event->buttons()) | modifier_bits(event->modifiers());
    const QPoint delta = event->angleDelta();
    // A diagonal scroll sends both a vertical and a horizontal wheel call; one notch is 120.
    if (delta.y()) VELMAUDIO_MouseWheel(document(), p.x(), p.y(), delta.y(), flags);
    if (delta.x()) VELMAUDIO_MouseHWheel(document(), p.x(), p.y(), delta.x(), flags);
    // Accepted so the wheel does not propagate to the parent.
    event->accept();
}

void AudioView::keyPressEvent(QKeyEvent *event)
{
    const uint32_t bit = qt::modifier_key_bit(event->key());
    // Other keys go to the base handler and propagate to the shell.
    if (!bit) return QWidget::keyPressEvent(event);
    // Auto-repeat presses are dropped because the bit is already set; a bit is recorded only if
    // the library accepted the key.
    if (!(keys_ & bit) && VELMAUDIO_AccKeyDown(document(), bit)) keys_ |= bit;
}

void AudioView::keyReleaseEvent(QKeyEvent *event)
{
    const uint32_t bit = qt::modifier_key_bit(event->key());
    if (!bit) return QWidget::keyReleaseEvent(event);
    // Key-up is sent only for keys the library accepted, but the bit is cleared either way.
    if (keys_ & bit) VELMAUDIO_AccKeyUp(document(), bit);
    keys_ &= ~bit;
}

void AudioView::focusOutEvent(QFocusEvent *event)
{
    // A key released in another window never reaches the view.
    release_keys();
    QWidget::focusOutEvent(event);
}

void AudioView::release_keys()
{
    // All held keys are released in one call.
    if (keys_) VELMAUDIO_AccKeyUp(document(), keys_);
    keys_ = 0;
}

} // namespace velm
