// The owning document handle.
#include "qt/document.h"

#include <QtGlobal>
#include <utility>

#include "core/velmevents.h"
#include "core/velmstate.h"

namespace velm {

namespace {

// Counts the close questions asked: one is asked only when the reference
// being closed is the last one.  A count, not a flag on the stack, because a
// close during a draw frees the document (and drops this handler) later.
thread_local unsigned close_questions = 0;

int count_close_question(const BLNotifyEvent *event, void *)
{
    close_questions += event->event == VELMEVENT_CLOSE_MODIFIED;
    return 1;
}

} // namespace

Document Document::open(const QString &path, const char *format, int flags)
{
    return Document(VELMAUDIO_OpenEx(path.toUtf8().constData(), format ? format : "AUTO", flags));
}

Document::~Document()
{
    if (!close()) qWarning("velm::Document: the close of a document was refused as its handle went");
}

Document &Document::operator=(Document &&other) noexcept
{
    if (this != &other && close()) doc_ = other.release();
    return *this;
}

VELMAUDIO Document::release() noexcept
{
    return std::exchange(doc_, nullptr);
}

bool Document::close() noexcept
{
    if (!doc_) return true;
    // Background work refuses the close and keeps the reference with it;
    // a decode gives way.
    const uint32_t status = VELMAUDIO_GetStatus(doc_);
    if ((status & STATUS_BUSY) && !(status & STATUS_DECODING)) return false;
    // A close that returns 0 either gave up a reference others share, or was
    // refused with the reference given back: only the question tells them apart.
    const unsigned before = close_questions;
    VELMAUDIO_AddEventHandler(doc_, count_close_question, nullptr);
    if (VELMAUDIO_Close(doc_)) { // freed, its handlers with it
        doc_ = nullptr;
        return true;
    }
    VELMAUDIO_DelEventHandler(doc_, count_close_question, nullptr);
    if (close_questions != before) return false;
    doc_ = nullptr;
    return true;
}

bool Document::reset(VELMAUDIO doc) noexcept
{
    if (!close()) return false;
    doc_ = doc;
    return true;
}

} // namespace velm
