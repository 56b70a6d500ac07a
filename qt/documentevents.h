/*
 * velm::DocumentEvents: the events of one document as Qt signals.  It
 * registers a handler on the document (VELMAUDIO_AddEventHandler) and
 * removes it when destroyed or detached; detach before the document is
 * closed.  Signals are emitted synchronously on the sending thread (the
 * GUI thread), so a directly connected slot runs inside the library's call.
 *
 * Every event goes out as notified(); the common ones have typed signals as
 * well.  The veto events (VELMEVENT_IsVeto) are offered to
 * aboutToHappen(): a directly connected slot that sets *allow to false
 * refuses; the default answer is 1 (agree).
 */
#ifndef VELM_QT_DOCUMENTEVENTS_H
#define VELM_QT_DOCUMENTEVENTS_H

#include <QObject>
#include <QString>

#include "core/velmaudio.h"

namespace velm {

class DocumentEvents : public QObject {
    Q_OBJECT

public:
    explicit DocumentEvents(VELMAUDIO doc = nullptr, QObject *parent = nullptr);
    ~DocumentEvents() override;

    // Follows another document (null: none).
    void attach(VELMAUDIO doc);
    void detach() { attach(nullptr); }
    VELMAUDIO document() const { return doc_; }

signals:
    void notified(quint32 code, void *data1, void *data2);
    void aboutToHappen(quint32 code, void *data1, void *data2, bool *allow);

    void redrawRequested();
    void modifiedChanged(bool modified);
    void cursorMoved(qint64 sample);
    void playCursorMoved(qint64 sample);
    void playPosition(qint64 sample);
    void selectionChanged();
    void zoomed(qint64 first, qint64 last);
    void undoStackChanged();
    void saved(const QString &fileName);
    void playerDestroyed();
    // The playback or recording device was lost and its stream ended.
    void deviceLost(const QString &deviceName);
    void objectUnderPointerChanged(quint32 code);
    // Background work (core/velmbackground.h): how far, per mille, and its
    // end: 1 done, 0 failed, -1 cancelled.
    void backgroundProgress(int permille);
    void backgroundFinished(int result);

private:
    static int handle(const BLNotifyEvent *event, void *self);
    void emit_typed(const BLNotifyEvent &event);

    VELMAUDIO doc_ = nullptr;
};

} // namespace velm

#endif
