#include "apps/editor/document_tab.hpp"

#include <QFileInfo>
#include <QVBoxLayout>

#include <QTimer>

#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "sound/velmplay.h"

namespace editor {

DocumentTab::DocumentTab(velm::Document doc, QWidget *parent) : QWidget(parent), doc_(std::move(doc))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&time_);
    layout->addWidget(&view_, 1);
    events_.attach(doc_.get());
    time_.setDocument(doc_.get());
    view_.setDocument(doc_.get());
    view_.setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(&view_);

    connect(&events_, &velm::DocumentEvents::modifiedChanged, this, &DocumentTab::stateChanged);
    connect(&events_, &velm::DocumentEvents::saved, this, &DocumentTab::stateChanged);
    connect(&events_, &velm::DocumentEvents::undoStackChanged, this, &DocumentTab::stateChanged);
    connect(&events_, &velm::DocumentEvents::cursorMoved, this, &DocumentTab::positionChanged);
    connect(&events_, &velm::DocumentEvents::selectionChanged, this, &DocumentTab::positionChanged);
    connect(&events_, &velm::DocumentEvents::zoomed, this, &DocumentTab::positionChanged);
    connect(&events_, &velm::DocumentEvents::playCursorMoved, this, [this](qint64 sample) {
        VELMAUDIO doc = doc_.get();
        if (follow_ && (sample < VELMAUDIO_ViewBegin(doc) || sample >= VELMAUDIO_ViewEnd(doc)))
            VELMAUDIO_ZoomPlayCursor(doc);
    });
    // The player goes at the end of its range: a loop starts it again, once the library is out of its call.
    connect(&events_, &velm::DocumentEvents::playerDestroyed, this, [this] {
        if (looping_ && !stopping_) QTimer::singleShot(0, this, [this] { play(play_flags_); });
    });
}

DocumentTab::~DocumentTab()
{
    closeDocument();
}

QString DocumentTab::filePath() const
{
    return VELMAUDIO_HasFileName(doc_.get()) ? QString::fromLocal8Bit(VELMAUDIO_GetFileName(doc_.get())) : QString();
}

QString DocumentTab::displayName() const
{
    if (!doc_) return {};
    return QFileInfo(QString::fromLocal8Bit(VELMAUDIO_GetFileName(doc_.get()))).fileName();
}

bool DocumentTab::play(uint32_t flags)
{
    play_flags_ = flags;
    stopping_ = false;
    return VELMAUDIO_PlayStart(doc_.get(), flags, 0, 0) != 0;
}

void DocumentTab::stop()
{
    stopping_ = true;
    VELMAUDIO_PlayStop(doc_.get());
}

bool DocumentTab::closeDocument()
{
    VELMAUDIO doc = doc_.get();
    if (!doc) return true;
    stop();
    view_.setDocument(nullptr);
    time_.setDocument(nullptr);
    events_.detach();
    if (doc_.close()) return true;
    events_.attach(doc);
    time_.setDocument(doc);
    view_.setDocument(doc);
    return false;
}

} // namespace editor
