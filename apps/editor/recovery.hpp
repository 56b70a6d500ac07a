// Never lose work: a copy of every modified document is written to the
// recovery folder a while after each change, with an index of the files
// the copies stand for.  The copies are written on a thread of their own
// from duplicates that share the documents' blocks, so the window goes on.  Copies go when their document is saved or closed;
// those of an editor that ended otherwise are offered at the next start.
#ifndef VELM_EDITOR_RECOVERY_HPP
#define VELM_EDITOR_RECOVERY_HPP

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <thread>

namespace editor {

class DocumentTab;

class Recovery : public QObject {
    Q_OBJECT

public:
    // A copy left behind and the document it stands for (empty: untitled).
    struct Entry {
        QString copy;
        QString original;
    };

    explicit Recovery(QObject *parent = nullptr);
    ~Recovery() override;

    // Follows the tab's changes until forget().
    void watch(DocumentTab *tab);
    // Removes the tab's copy.
    void forget(DocumentTab *tab);

    // Copies whose editor is no longer running; discard() removes them.
    static QList<Entry> leftBehind();
    static void discard(const QList<Entry> &entries);
    // The folder of the copies and indexes.
    static QString folder();

signals:
    // The copies were brought up to date.
    void written();

private:
    void changed(DocumentTab *tab);
    void write_pending();
    void writer_finished();
    void write_index() const;

    QTimer timer_;
    std::thread writer_;
    QStringList writing_; // copies the writer works on
    QHash<DocumentTab *, QString> copies_;
    QSet<DocumentTab *> pending_;
    int serial_ = 0;
};

} // namespace editor

#endif
