// A minimal editor on libvelm-qt: the time display over the audio view;
// drag to select, Ctrl+X cuts, Ctrl+Z undoes, Space plays the whole sound or stops, Home and
// End move the cursor, Ctrl+S saves.
#ifndef VELM_QT_EXAMPLE_SHELL_HPP
#define VELM_QT_EXAMPLE_SHELL_HPP

#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "edit/velmedit.h"
#include "edit/velmundo.h"
#include "qt/audioview.h"
#include "qt/document.h"
#include "qt/timedisplay.h"
#include "sound/velmplay.h"

class Shell : public QWidget {
public:
    explicit Shell(const QString &path) : doc_(velm::Document::open(path))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(&time_);
        layout->addWidget(&view_, 1);
        time_.setDocument(doc_.get());
        view_.setDocument(doc_.get());
        setWindowTitle(path);
    }

    VELMAUDIO document() const { return doc_.get(); }
    velm::AudioView &view() { return view_; }
    velm::TimeDisplay &time() { return time_; }

protected:
    // The view takes the modifier keys; every other key comes here.
    void keyPressEvent(QKeyEvent *event) override
    {
        VELMAUDIO doc = doc_.get();
        if (event->matches(QKeySequence::Cut)) AUDIOSIGNAL_Destroy(VELMAUDIO_Cut(doc, "Cut"));
        else if (event->matches(QKeySequence::Undo)) VELMAUDIO_Undo(doc);
        else if (event->matches(QKeySequence::Save)) VELMAUDIO_Save(doc);
        else if (event->key() == Qt::Key_Home) VELMAUDIO_SetCursorPosition(doc, 0);
        else if (event->key() == Qt::Key_End) VELMAUDIO_SetCursorPosition(doc, VELMAUDIO_NumSamples(doc));
        else if (event->key() == Qt::Key_Space) toggle_play(doc);
        else QWidget::keyPressEvent(event);
    }

private:
    static void toggle_play(VELMAUDIO doc)
    {
        if (VELMAUDIO_IsPlaying(doc)) VELMAUDIO_PlayStop(doc);
        else VELMAUDIO_PlayStart(doc, VELMPLAY_MODE_LIMITS, 0, 0);
    }

    velm::Document doc_; // first in, last out: the widgets let go of it before it closes
    velm::TimeDisplay time_;
    velm::AudioView view_;
};

#endif
