// Every write of a document goes through here: save, save as, the format
// change and effects run on the library's worker thread behind a progress
// dialog with Cancel (the window keeps painting), with one clear message
// when they fail.
#ifndef VELM_EDITOR_SAVER_HPP
#define VELM_EDITOR_SAVER_HPP

#include <QString>

#include "outside/signal/audioformat.h"

class QWidget;

namespace editor {

class DocumentTab;

class Saver {
public:
    explicit Saver(QWidget *window) : window_(window) {}

    // To the document's own file and format; false when it failed (told).
    bool save(DocumentTab &tab);
    // To path in format text ("FLAC[nbits=24]"); binds the document to it.
    bool saveAs(DocumentTab &tab, const QString &path, const QString &format);
    // Converts the samples to format's rate and channels; quantizer null
    // keeps the coding (a new coding is applied in the foreground).
    bool changeFormat(DocumentTab &tab, const _audio_format &format, const char *quantizer);
    // Runs an effect script over the selections as one undo step labelled label.
    bool transform(DocumentTab &tab, const char *script, const char *label);

private:
    // run(), telling a failure; true when the work finished well.
    bool finish(DocumentTab &tab, const QString &doing, const QString &failure);
    // Waits for the started work behind a progress dialog with Cancel: 1 done,
    // 0 failed (not told), -1 cancelled.
    int run(DocumentTab &tab, const QString &doing);
    static QString cannot_save(const QString &path);
    bool failed(const QString &what) const;

    QWidget *window_;
};

} // namespace editor

#endif
