// The time display as a widget: polling, painting on change, input.
#include "qt/timedisplay.h"

#include <QKeyEvent>
#include <cmath>

#include "qt/input_bits.hpp"

namespace velm {

namespace {

constexpr int kPollMs = 40;

// The characters the edit mode understands: digits and separators as typed,
// newline applies, escape cancels, backspace erases.
int edit_character(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return '\n';
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return '\b';
    // Any other key gives its Latin-1 character when it types exactly one; no text, or longer
    // composed text, gives 0.
    default: return event.text().size() == 1 ? event.text().at(0).toLatin1() : 0;
    }
}

} // namespace

TimeDisplay::TimeDisplay(QWidget *parent)
    : CanvasWidget(parent), display_(VELMDISPLAY_Create())
{
    // Keyboard focus comes only from a click, so Return reaches the edit mode after the display is
    // clicked.
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &TimeDisplay::refresh);
}

TimeDisplay::~TimeDisplay()
{
    // The document is detached from the display before the display is destroyed.
    VELMDISPLAY_SetVelmAudio(display_, nullptr);
    VELMDISPLAY_Destroy(display_);
}

void TimeDisplay::setDocument(VELMAUDIO doc)
{
    doc_ = doc;
    VELMDISPLAY_SetVelmAudio(display_, doc);
    // The timer runs only while a document is set.
    if (doc) poll_.start();
    else poll_.stop();
    // Refreshing at once shows the new document without waiting for the first tick.
    refresh();
}

void TimeDisplay::refresh()
{
    VELMDISPLAY_Update(display_);
    // Polling repaints only when the display reports a change, so an idle document costs no paint
    // every 40 ms.
    if (VELMDISPLAY_RedrawNeeded(display_)) update();
}

QSize TimeDisplay::sizeHint() const
{
    int width = 0, height = 0;
    // Measuring needs the display's fonts on a canvas; when no canvas can be made or the size
    // query fails, 300 x 48 is used.
    if (!withCanvas([&](VELMCANVAS c) { return VELMDISPLAY_GetPreferredSize(c, display_, &width, &height); }))
        return {300, 48};
    const qreal ratio = devicePixelRatioF();
    // The preferred size is in device pixels, so it is divided by the ratio and rounded up: a
    // width of 301 at ratio 2 gives 151.
    return {int(std::ceil(width / ratio)), int(std::ceil(height / ratio))};
}

int TimeDisplay::drawCanvas(VELMCANVAS canvas)
{
    return VELMDISPLAY_Draw(canvas, display_, nullptr);
}

void TimeDisplay::pointer(Pointer kind, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers)
{
    const uint32_t flags = qt::button_bits(buttons);
    switch (kind) {
    case Pointer::Press: VELMDISPLAY_MouseDown(display_, p.x(), p.y(), flags); break;
    // Moves return without a refresh; the poll timer picks up any change, while the other kinds
    // refresh at once.
    case Pointer::Move: VELMDISPLAY_MouseMove(display_, p.x(), p.y(), flags); return;
    case Pointer::Release: VELMDISPLAY_MouseUp(display_, p.x(), p.y(), flags); break;
    case Pointer::DoubleClick: VELMDISPLAY_MouseDblClick(display_, p.x(), p.y(), flags); break;
    }
    refresh();
}

void TimeDisplay::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While editing, every key goes to KeyPressed; otherwise only Return or Enter can start the
    // edit mode.
    const bool taken = VELMDISPLAY_IsEditing(display_) ? VELMDISPLAY_KeyPressed(display_, edit_character(*event))
                                                      : enter && VELMDISPLAY_EnterEdit(display_);
    // Keys the display did not take go on to QWidget's default handling.
    if (!taken) return QWidget::keyPressEvent(event);
    refresh();
}

} // namespace velm
