// A document's events turned into signals.
#include "qt/documentevents.h"

namespace velm {

namespace {

qint64 sample_at(void *data)
{
    // A null data pointer gives -1; otherwise data points at the event's 64-bit sample number.
    return data ? *static_cast<const int64_t *>(data) : -1;
}

} // namespace

DocumentEvents::DocumentEvents(VELMAUDIO doc, QObject *parent) : QObject(parent)
{
    attach(doc);
}

DocumentEvents::~DocumentEvents()
{
    detach();
}

void DocumentEvents::attach(VELMAUDIO doc)
{
    // Attaching the same document again returns early, so its handler is never registered twice.
    if (doc == doc_) return;
    if (doc_) VELMAUDIO_DelEventHandler(doc_, &DocumentEvents::handle, this);
    // When AddEventHandler fails, doc_ becomes null, so a later detach does not remove a handler
    // that was never added.
    doc_ = doc && VELMAUDIO_AddEventHandler(doc, &DocumentEvents::handle, this) ? doc : nullptr;
}

int DocumentEvents::handle(const BLNotifyEvent *event, void *self)
{
    auto *events = static_cast<DocumentEvents *>(self);
    // Every event goes out as notified first, before the veto question and the typed signal.
    emit events->notified(event->event, event->data1, event->data2);
    // The answer starts as agree, and only veto events offer it to aboutToHappen.
    bool allow = true;
    // allow points at a local variable, so only a slot that runs before handle returns can change
    // the answer.
    if (VELMEVENT_IsVeto(event->event)) emit events->aboutToHappen(event->event, event->data1, event->data2, &allow);
    events->emit_typed(*event);
    // The library gets 1 to agree or 0 to refuse.
    return allow ? 1 : 0;
}

void DocumentEvents::emit_typed(const BLNotifyEvent &e)
{
    switch (e.event) {
    case VELMEVENT_REDRAW_REQUEST: emit redrawRequested(); break;
    // A null data1 counts as not modified.
    case VELMEVENT_MODIFIED_CHANGED: emit modifiedChanged(e.data1 && *static_cast<const int32_t *>(e.data1) != 0); break;
    case VELMEVENT_CURSOR_MOVED: emit cursorMoved(sample_at(e.data1)); break;
    case VELMEVENT_PLAY_CURSOR_MOVED: emit playCursorMoved(sample_at(e.data1)); break;
    case VELMEVENT_PLAY_POSITION: emit playPosition(sample_at(e.data1)); break;
    case VELMEVENT_SELECTION_ADDED:
    case VELMEVENT_SELECTION_DELETED:
    case VELMEVENT_SELECTION_CLEARED:
    case VELMEVENT_SELECTION_INVERTED: emit selectionChanged(); break;
    case VELMEVENT_ZOOMED: emit zoomed(sample_at(e.data1), sample_at(e.data2)); break;
    case VELMEVENT_UNDO_STACK_CHANGED: emit undoStackChanged(); break;
    case VELMEVENT_SAVED: emit saved(QString::fromUtf8(static_cast<const char *>(e.data1))); break;
    case VELMEVENT_PLAYER_DESTROYED: emit playerDestroyed(); break;
    case VELMEVENT_DEVICE_LOST:
        // Without a device name, no deviceLost signal is sent.
        if (e.data1) emit deviceLost(QString::fromUtf8(static_cast<const char *>(e.data1)));
        break;
    case VELMEVENT_OBJECT_CHANGED:
        if (e.data1) emit objectUnderPointerChanged(*static_cast<const uint32_t *>(e.data1));
        break;
    case VELMEVENT_BACKGROUND_PROGRESS:
        if (e.data1) emit backgroundProgress(*static_cast<const int32_t *>(e.data1));
        break;
    case VELMEVENT_BACKGROUND_FINISHED:
        // The result is 1 when done, 0 when failed and -1 when cancelled.
        if (e.data1) emit backgroundFinished(*static_cast<const int32_t *>(e.data1));
        break;
    default: break;
    }
}

} // namespace velm
