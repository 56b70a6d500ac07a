// Every write of a document goes through here: save, save as and the
// format change, with one clear message when it fails.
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
    // keeps the coding.
    bool changeFormat(DocumentTab &tab, const _audio_format &format, const char *quantizer);

private:
    static QString cannot_save(const QString &path);
    bool failed(const QString &what) const;

    QWidget *window_;
};

} // namespace editor

#endif
