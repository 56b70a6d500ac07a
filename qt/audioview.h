/*
 * velm::AudioView: a widget showing one audio document.
 *
 * It owns its canvas (CanvasWidget), paints through VELMAUDIO_Draw, forwards
 * pointer, wheel, pinch-zoom gestures and the modifier keys as VELMKEY_
 * bits, and sets the pointer shape from the object under the pointer.  It
 * repaints only when the document asks (VELMEVENT_REDRAW_REQUEST) or Qt
 * exposes it: none while idle, about one per pixel of play-cursor progress
 * while playing.  The library's timers (playback, hover) run on the Qt
 * event loop of the thread that created them.
 *
 * The view does not own the document: call setDocument(nullptr) (or
 * destroy the view) before closing it.  Keys other than the modifiers are
 * left to the shell (they propagate to the parent widget).
 */
#ifndef VELM_QT_AUDIOVIEW_H
#define VELM_QT_AUDIOVIEW_H

#include "core/velmaudio.h"
#include "qt/canvaswidget.h"
#include "qt/documentevents.h"

namespace velm {

class AudioView : public CanvasWidget {
    Q_OBJECT

public:
    explicit AudioView(QWidget *parent = nullptr);
    ~AudioView() override;

    void setDocument(VELMAUDIO doc);
    VELMAUDIO document() const { return events_.document(); }
    // The shown document's events (redrawRequested, cursorMoved, ...).
    DocumentEvents &events() { return events_; }

    // The VELMOBJECT_ code under a widget position, as last drawn.
    quint32 objectAt(QPointF position) const;
    // The pointer shape the view shows over an object code.
    static Qt::CursorShape cursorShapeFor(quint32 code);

    QSize sizeHint() const override { return {800, 320}; }
    QSize minimumSizeHint() const override { return {160, 100}; }

protected:
    int drawCanvas(VELMCANVAS canvas) override;
    void pointer(Pointer kind, QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void follow_pointer();
    void release_keys();

    DocumentEvents events_;
    quint32 keys_ = 0;     // modifier bits the library was told are down
    bool painting_ = false; // requests made by the draw itself are covered by it
};

} // namespace velm

#endif
