/*
 * velm::TimeDisplay: the library's time display (widgets/display) as a
 * widget: the play position, or the cursor when nothing plays, in the
 * document's unit, with its rate and channel layout.  A click on the unit
 * labels or the sign changes what it shows; a double click or Return
 * starts the edit mode in which typed digits become the cursor (Return
 * applies, Escape cancels).
 *
 * It polls the document every 40 ms while one is set and repaints only when
 * what it shows changed.  It does not own the document: setDocument(nullptr)
 * before closing it.
 */
#ifndef VELM_QT_TIMEDISPLAY_H
#define VELM_QT_TIMEDISPLAY_H

#include <QTimer>

#include "core/velmaudio.h"
#include "qt/canvaswidget.h"
#include "widgets/display/velmdisplay.h"

namespace velm {

class TimeDisplay : public CanvasWidget {
    Q_OBJECT

public:
    explicit TimeDisplay(QWidget *parent = nullptr);
    ~TimeDisplay() override;

    void setDocument(VELMAUDIO doc);
    VELMAUDIO document() const { return doc_; }
    VELMDISPLAY display() const { return display_; }
    // The position shown after the last update (samples).
    qint64 position() const { return VELMDISPLAY_GetPosition(display_); }

    // The size at which everything shows with the display's fonts.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

public slots:
    // Reads the document now and repaints when something changed.
    void refresh();

protected:
    int drawCanvas(VELMCANVAS canvas) override;
    void pointer(Pointer kind, QPoint position, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    VELMDISPLAY display_ = nullptr;
    VELMAUDIO doc_ = nullptr;
    QTimer poll_;
};

} // namespace velm

#endif
