// A minimal shell: one window showing one document through the C API.
//
//   minimal_shell FILE        (a new empty document without FILE)
//
// Drag to select, wheel to zoom, Space plays or stops, Ctrl+X cuts,
// Ctrl+Z undoes, Ctrl+S saves.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>

#include "control/velminput.h"
#include "core/velmaudio.h"
#include "edit/velmedit.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"
#include "render/canvas/velmcanvas.h"
#include "render/view/velmdraw.h"
#include "sound/velmplay.h"

namespace {

// Event codes this shell reacts to.
constexpr uint32_t kRepaintRequest = 0x20024;

// The library's pointer and modifier bits.
constexpr uint32_t kPrimaryButton = 0x20;
constexpr uint32_t kSecondaryButton = 0x10;
constexpr uint32_t kThirdButton = 0x40;
constexpr uint32_t kAddModifier = 0x02;
constexpr uint32_t kExtendModifier = 0x08;
constexpr uint32_t kRegionModifier = 0x04;

uint32_t modifier_bits(Qt::KeyboardModifiers m)
{
    return (m & Qt::ControlModifier ? kAddModifier : 0) | (m & Qt::ShiftModifier ? kExtendModifier : 0) |
           (m & Qt::AltModifier ? kRegionModifier : 0);
}

uint32_t pointer_bits(const QMouseEvent *e)
{
    Qt::MouseButtons b = e->buttons();
    return (b & Qt::LeftButton ? kPrimaryButton : 0) | (b & Qt::RightButton ? kSecondaryButton : 0) |
           (b & Qt::MiddleButton ? kThirdButton : 0) | modifier_bits(e->modifiers());
}

class AudioWidget : public QWidget {
public:
    explicit AudioWidget(VELMAUDIO doc) : doc_(doc)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        canvas_ = VELMCANVAS_CreateCanvasQT(nullptr, 1, 1);
        VELMAUDIO_AddEventHandler(doc_, &AudioWidget::on_event, this);
        resize(900, 400);
    }

    ~AudioWidget() override
    {
        VELMAUDIO_DelEventHandler(doc_, &AudioWidget::on_event, this);
        VELMCANVAS_DestroyCanvas(canvas_);
    }

protected:
    // The canvas reports 0x0 until it is told its size: keep it the widget's.
    void resizeEvent(QResizeEvent *) override { VELMCANVAS_ResizeCanvas(canvas_, width(), height()); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter library_painter;
        VELMCANVAS_BeginDraw(canvas_, &library_painter);
        _VELMRECT changed{};
        VELMAUDIO_Draw(canvas_, doc_, &changed);
        VELMCANVAS_EndDraw(canvas_);
        QPainter(this).drawPixmap(0, 0, *static_cast<QPixmap *>(VELMCANVAS_GetOutputHandle(canvas_)));
    }

    void mousePressEvent(QMouseEvent *e) override { forward(e, VELMAUDIO_MouseDown); }
    void mouseMoveEvent(QMouseEvent *e) override { forward(e, VELMAUDIO_MouseMove); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The button that went up still counts for the release.
        uint32_t flags = pointer_bits(e) | (e->button() == Qt::LeftButton ? kPrimaryButton : 0);
        VELMAUDIO_MouseUp(doc_, e->position().toPoint().x(), e->position().toPoint().y(), flags);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override { forward(e, VELMAUDIO_MouseDblClick); }

    void wheelEvent(QWheelEvent *e) override
    {
        QPoint at = e->position().toPoint();
        // Qt's angle delta is already in eighths of a degree, 120 a notch.
        VELMAUDIO_MouseWheel(doc_, at.x(), at.y(), e->angleDelta().y(), modifier_bits(e->modifiers()));
    }

    // Keys carry modifier state only; commands are the shell's.
    void keyPressEvent(QKeyEvent *e) override
    {
        VELMAUDIO_AccKeyDown(doc_, modifier_bits(e->modifiers()));
        if (e->key() == Qt::Key_Space) {
            if (VELMAUDIO_IsPlaying(doc_))
                VELMAUDIO_PlayStop(doc_);
            else if (VELMAUDIO_HasSelection(doc_))
                VELMAUDIO_PlayStart(doc_, VELMPLAY_MODE_SELECTIONS, 0, 0);
            else
                VELMAUDIO_PlayStart(doc_, VELMPLAY_MODE_LIMITS | VELMPLAY_FROM_CURSOR, 0, 0);
        } else if (e->matches(QKeySequence::Cut)) {
            if (AUDIOSIGNAL *cut = VELMAUDIO_Cut(doc_, "Cut")) AUDIOSIGNAL_Destroy(cut);
        } else if (e->matches(QKeySequence::Undo)) {
            VELMAUDIO_Undo(doc_);
        } else if (e->matches(QKeySequence::Save)) {
            VELMAUDIO_Save(doc_);
        }
    }
    void keyReleaseEvent(QKeyEvent *e) override { VELMAUDIO_AccKeyUp(doc_, modifier_bits(e->modifiers())); }

private:
    void forward(QMouseEvent *e, int (*call)(VELMAUDIO, int, int, uint32_t))
    {
        QPoint at = e->position().toPoint();
        call(doc_, at.x(), at.y(), pointer_bits(e));
    }

    // Every event of the document arrives here, synchronously.  Answer 1:
    // a 0 would veto before-events, drawing among them.
    static int on_event(const BLNotifyEvent *event, void *user)
    {
        if (event->event == kRepaintRequest) static_cast<AudioWidget *>(user)->update();
        return 1;
    }

    VELMAUDIO doc_;
    VELMCANVAS canvas_ = nullptr;
};

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);  // before the first canvas; its loop runs the library's timers
    VELM_Initialize();
    VELMPLAY_Initialize();

    _audio_format format = AUDIO_InitFormat(44100, 2, 16);
    VELMAUDIO doc = argc > 1 ? VELMAUDIO_Open(argv[1], "AUTO") : VELMAUDIO_New(&format);
    if (!doc) {
        qWarning("cannot open %s (error %d)", argc > 1 ? argv[1] : "a new document", VELMAUDIO_GetLastError());
        return 1;
    }
    int status;
    {
        AudioWidget view(doc);
        view.show();
        status = app.exec();
    }
    VELMAUDIO_Close(doc);
    VELMPLAY_Finalize();
    VELM_Finalize();
    return status;
}
