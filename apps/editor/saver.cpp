/*
 * Runs each document write or conversion as background work in the library. A Start call begins
 * the work, run() waits for it in a local event loop behind a window-modal progress dialog, and
 * the result decides whether a single warning box is shown. save() tells a failure of the audio
 * apart from a failure of the regions file written after it. saveAs() clears the tab's suggested
 * path only on success.
 */
#include "apps/editor/saver.hpp"

#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>

#include "apps/editor/document_tab.hpp"
#include "core/velmbackground.h"
#include "core/velmqueries.h"
#include "edit/velmedit.h"

namespace editor {

bool Saver::save(DocumentTab &tab)
{
    // Null path and format ask for the document's own file and format; a refused start is reported
    // at once and nothing runs.
    if (!VELMAUDIO_StartSaveAs(tab.document(), nullptr, nullptr)) return failed(cannot_save(tab.filePath()));
    // Read before the work starts, because the failure message below takes "was modified, now
    // unmodified" to mean the audio part was written.
    const bool was_modified = tab.modified();
    const int result = run(tab, QStringLiteral("Saving %1...").arg(tab.displayName()));
    // The audio is written before the document's own regions file: when only
    // the regions failed, the audio is safe and the message must say so.
    if (result == 0)
        failed(was_modified && !tab.modified()
                   ? QStringLiteral("The audio was saved to %1, but its regions could not be written to "
                                    "their own file.")
                         .arg(tab.filePath())
                   : cannot_save(tab.filePath()));
    // A cancel (-1) returns false without any message.
    return result == 1;
}

bool Saver::saveAs(DocumentTab &tab, const QString &path, const QString &format)
{
    if (!VELMAUDIO_StartSaveAs(tab.document(), path.toLocal8Bit().constData(), format.toUtf8().constData()))
        return failed(cannot_save(path));
    if (!finish(tab, QStringLiteral("Saving %1...").arg(path), cannot_save(path))) return false;
    // Reached only after success; after a failed save as the suggested path is left as it was.
    tab.setSuggestedPath({});
    return true;
}

bool Saver::changeFormat(DocumentTab &tab, const _audio_format &format, const char *quantizer)
{
    const QString failure = QStringLiteral("The format could not be changed; the document is as it was.");
    // With a quantizer, the change is made by one call in the foreground, with no progress dialog,
    // as a step labelled "Change Format".
    if (quantizer)
        return VELMAUDIO_ChangeAudioFormat(tab.document(), &format, quantizer, nullptr, 0, 0, "Change Format") ||
               failed(failure);
    _audio_format current;
    VELMAUDIO_GetSignalFormat(&current, tab.document());
    // Only rate and channel count are compared; when both already match, nothing is started and
    // the call counts as success.
    if (current.sampleRate == format.sampleRate && current.numChannels == format.numChannels) return true;
    if (!VELMAUDIO_StartChangeFormat(tab.document(), &format)) return failed(failure);
    return finish(tab, QStringLiteral("Changing the format..."), failure);
}

bool Saver::transform(DocumentTab &tab, const char *script, const char *label)
{
    const QString name = QString::fromUtf8(label);
    const QString failure = QStringLiteral("%1 could not be done; the document is as it was.").arg(name);
    if (!VELMAUDIO_StartTransform(tab.document(), script, label)) return failed(failure);
    return finish(tab, QStringLiteral("%1...").arg(name), failure);
}

bool Saver::finish(DocumentTab &tab, const QString &doing, const QString &failure)
{
    const int result = run(tab, doing);
    if (result == 0) failed(failure);
    return result == 1;
}

int Saver::run(DocumentTab &tab, const QString &doing)
{
    // The dialog appears only after 400 ms, so quick work shows no dialog. With auto reset off, it
    // is not reset when the value reaches its maximum.
    QProgressDialog progress(doing, QStringLiteral("Cancel"), 0, 1000, window_);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    // The local loop keeps the window painting while run() waits. result is set only by
    // backgroundFinished, so it stays 0 if the loop ends in any other way.
    QEventLoop loop;
    int result = 0;
    QObject::connect(&tab.events(), &velm::DocumentEvents::backgroundProgress, &progress, &QProgressDialog::setValue);
    // The lambda captures result and loop by reference. This holds because loop is the
    // connection's context: it is destroyed when run() returns, which breaks the connection.
    QObject::connect(&tab.events(), &velm::DocumentEvents::backgroundFinished, &loop, [&](int finished) {
        result = finished;
        loop.quit();
    });
    VELMAUDIO doc = tab.document();
    // The handle is captured by value. Cancel only asks the library to stop; the loop still waits
    // for backgroundFinished, whose value then gives the outcome.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [doc] { VELMAUDIO_CancelBackgroundWork(doc); });
    // Work that ended before we listened has nothing left to tell.
    if (VELMAUDIO_BackgroundProgress(doc) >= 0) loop.exec();
    else result = 1;
    return result;
}

QString Saver::cannot_save(const QString &path)
{
    return QStringLiteral("Could not save %1: the disk may be full or the folder not writable. "
                          "The document is unchanged and still open.")
        .arg(path);
}

bool Saver::failed(const QString &what) const
{
    // Always returns false so that callers can write "return failed(...)".
    QMessageBox::warning(window_, QStringLiteral("Not done"), what);
    return false;
}

} // namespace editor
