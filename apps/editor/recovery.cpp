/*
 * Recovery keeps crash copies of modified documents. watch links a tab's stateChanged to changed,
 * which queues the tab and starts a single-shot timer. On timeout, write_pending duplicates each
 * queued tab's signal and saves the duplicates on one worker thread. When that thread ends,
 * writer_finished runs on the owning thread, deletes copies no longer needed and rewrites this
 * process's index of copy and suggested path. At start-up, leftBehind reads the indexes of editors
 * no longer running, and discard deletes them with their copies.
 */
#include "apps/editor/recovery.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "apps/editor/document_tab.hpp"
#include "apps/editor/startup.hpp"
#include "outside/signal/audiosignal.h"

namespace editor {

namespace {

// A copy keeps the samples exactly: integer codings as they are, all else as floats.
QByteArray copy_format(AUDIOSIGNAL *signal)
{
    AUDIO_FORMAT format{};
    AUDIOSIGNAL_GetFormat(signal, &format);
    // The integer check relies on every kind from PCM_U8 to PCM_32 lying in one range. For
    // example, 24-bit PCM is written as "WAVE[nbits=24]".
    const bool integer = format.audioFormatKind >= AUDIO_FORMAT_PCM_U8 && format.audioFormatKind <= AUDIO_FORMAT_PCM_32;
    return integer ? QByteArrayLiteral("WAVE[nbits=") + QByteArray::number(format.bitsPerSample) + ']'
                   : QByteArrayLiteral("WAVFLOAT[nbits=32]");
}

// The worker owns signal, a duplicate it destroys after saving; path and format are 8-bit text for
// the save call.
struct Job {
    AUDIOSIGNAL *signal;
    QByteArray path, format;
};

QString index_path(qint64 pid)
{
    return QDir(Recovery::folder()).filePath(QString::number(pid) + QStringLiteral(".index"));
}

bool running(qint64 pid)
{
    // An editor counts as running when it is this process, or when /proc has an entry for its pid.
    return pid == QCoreApplication::applicationPid() || QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// The indexes of editors that are no longer running.
QFileInfoList stale_indexes()
{
    QFileInfoList stale;
    for (const QFileInfo &info : QDir(Recovery::folder()).entryInfoList({QStringLiteral("*.index")}, QDir::Files))
        if (!running(info.baseName().toLongLong())) stale.append(info);
    return stale;
}

} // namespace

Recovery::Recovery(QObject *parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    // Default interval is 30000 ms. Being single-shot, one timeout covers a whole burst of
    // changes.
    timer_.setInterval(int_setting("editor.recovery.interval", 30000));
    connect(&timer_, &QTimer::timeout, this, &Recovery::write_pending);
}

Recovery::~Recovery()
{
    // The worker is joined first, so it is not still writing a copy that is about to be removed,
    // and so the std::thread is not destroyed while still joinable.
    if (writer_.joinable()) writer_.join();
    for (const QString &copy : copies_) QFile::remove(copy);
    QFile::remove(index_path(QCoreApplication::applicationPid()));
}

QString Recovery::folder()
{
    const QString path = QDir(data_folder()).filePath(QStringLiteral("recovery"));
    // The folder is created on each call, so callers can assume it exists.
    QDir().mkpath(path);
    return path;
}

void Recovery::watch(DocumentTab *tab)
{
    connect(tab, &DocumentTab::stateChanged, this, [this, tab] { changed(tab); });
    // A tab that is already modified is queued at once, without waiting for its next change.
    if (tab->modified()) changed(tab);
}

void Recovery::forget(DocumentTab *tab)
{
    // Drops every connection from this tab to the recovery, so later signals from it cannot queue
    // it again.
    disconnect(tab, nullptr, this, nullptr);
    pending_.remove(tab);
    if (copies_.contains(tab)) {
        QFile::remove(copies_.take(tab));
        // The index is rewritten only when the tab had a copy.
        write_index();
    }
}

void Recovery::changed(DocumentTab *tab)
{
    pending_.insert(tab);
    // An active timer is not restarted, so the first change's deadline holds.
    if (!timer_.isActive()) timer_.start();
}

void Recovery::write_pending()
{
    if (writer_.joinable()) {
        // While a write is running, the queued tabs stay in pending_, and the retry comes a full
        // interval later.
        timer_.start(); // one writer at a time: try again later
        return;
    }
    std::vector<Job> jobs;
    // Takes the whole queue and leaves pending_ empty for changes made during this write.
    const QSet<DocumentTab *> tabs = std::exchange(pending_, {});
    for (DocumentTab *tab : tabs) {
        AUDIOSIGNAL *signal = VELMAUDIO_GetAudioSignal(tab->document());
        // A document that is saved, or has no signal, needs no copy, so its old copy is deleted.
        if (!tab->modified() || !signal) {
            if (copies_.contains(tab)) QFile::remove(copies_.take(tab));
            continue;
        }
        // operator[] adds an empty entry on first use. The name is the pid plus a serial that only
        // rises, for example "4321-3.wav".
        QString &copy = copies_[tab];
        if (copy.isEmpty())
            copy = QDir(folder()).filePath(
                QStringLiteral("%1-%2.wav").arg(QCoreApplication::applicationPid()).arg(++serial_));
        // The duplicate is made on this thread, so the worker never touches the live signal. If
        // duplicating fails, the copy from the last write stays in place.
        if (AUDIOSIGNAL *duplicate = AUDIOSIGNAL_DuplicateEx(signal, 0)) {
            jobs.push_back({duplicate, copy.toLocal8Bit(), copy_format(signal)});
            // writing_ records each path being written, so writer_finished can check it again
            // afterwards.
            writing_.append(copy);
        }
    }
    writer_ = std::thread([this, jobs = std::move(jobs)] {
        // A failed copy keeps the previous one, which is still better than none.
        for (const Job &job : jobs) {
            AUDIOSIGNAL_Save(job.signal, job.path.constData(), job.format.constData());
            AUDIOSIGNAL_Destroy(job.signal);
        }
        // A queued call, so writer_finished runs on the recovery's thread after the loop ends.
        QMetaObject::invokeMethod(this, &Recovery::writer_finished, Qt::QueuedConnection);
    });
}

void Recovery::writer_finished()
{
    // The worker has already left its loop by now, so this join returns at once.
    writer_.join();
    // Documents saved or closed meanwhile need no copy.
    const QStringList kept = copies_.values();
    for (const QString &copy : std::exchange(writing_, {}))
        if (!kept.contains(copy)) QFile::remove(copy);
    write_index();
    emit written();
}

void Recovery::write_index() const
{
    const QString path = index_path(QCoreApplication::applicationPid());
    // With no copies left, the index itself is deleted.
    if (copies_.isEmpty()) {
        QFile::remove(path);
        return;
    }
    // QSaveFile replaces the index only on commit, so a failed write leaves the previous index
    // whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream out(&file);
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
        if (QFileInfo::exists(it.value())) out << it.value() << '\t' << it.key()->suggestedPath() << '\n';
    out.flush();
    file.commit();
}

QList<Recovery::Entry> Recovery::leftBehind()
{
    QList<Entry> entries;
    const QDir dir(folder());
    for (const QFileInfo &info : stale_indexes()) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&file);
        for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
            const QStringList fields = line.split('\t');
            // Only copies of the recovery folder: an index is never trusted to name other files.
            if (fields.size() == 2 && QFileInfo(fields[0]).absolutePath() == dir.absolutePath() &&
                QFileInfo::exists(fields[0]))
                entries.append({fields[0], fields[1]});
        }
    }
    return entries;
}

void Recovery::discard(const QList<Entry> &entries)
{
    for (const Entry &entry : entries) QFile::remove(entry.copy);
    // Every stale index is deleted, including ones whose lines were all rejected.
    for (const QFileInfo &index : stale_indexes()) QFile::remove(index.filePath());
}

} // namespace editor
