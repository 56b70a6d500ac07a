#include "apps/editor/saver.hpp"

#include <QMessageBox>

#include "apps/editor/document_tab.hpp"
#include "edit/velmedit.h"

namespace editor {

bool Saver::save(DocumentTab &tab)
{
    if (VELMAUDIO_Save(tab.document())) return true;
    return failed(cannot_save(tab.filePath()));
}

bool Saver::saveAs(DocumentTab &tab, const QString &path, const QString &format)
{
    if (VELMAUDIO_SaveAs(tab.document(), path.toLocal8Bit().constData(), format.toUtf8().constData())) {
        tab.setSuggestedPath({});
        return true;
    }
    return failed(cannot_save(path));
}

bool Saver::changeFormat(DocumentTab &tab, const _audio_format &format, const char *quantizer)
{
    if (VELMAUDIO_ChangeAudioFormat(tab.document(), &format, quantizer, nullptr, 0, 0, "Change Format")) return true;
    return failed(QStringLiteral("The format could not be changed."));
}

QString Saver::cannot_save(const QString &path)
{
    return QStringLiteral("Could not save %1: the disk may be full or the folder not writable. "
                          "The document is unchanged and still open.")
        .arg(path);
}

bool Saver::failed(const QString &what) const
{
    QMessageBox::warning(window_, QStringLiteral("Save failed"), what);
    return false;
}

} // namespace editor
