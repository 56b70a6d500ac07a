#include "apps/editor/recovery.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "apps/editor/document_tab.hpp"
#include "apps/editor/startup.hpp"

namespace editor {

namespace {

// Copies keep the samples exactly whatever the document's coding.
constexpr char kCopyFormat[] = "WAVFLOAT[nbits=32]";

QString index_path(qint64 pid)
{
    return QDir(Recovery::folder()).filePath(QString::number(pid) + QStringLiteral(".index"));
}

bool running(qint64 pid)
{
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
    timer_.setInterval(int_setting("editor.recovery.interval", 30000));
    connect(&timer_, &QTimer::timeout, this, &Recovery::write_pending);
}

Recovery::~Recovery()
{
    for (const QString &copy : copies_) QFile::remove(copy);
    QFile::remove(index_path(QCoreApplication::applicationPid()));
}

QString Recovery::folder()
{
    const QString path = QDir(data_folder()).filePath(QStringLiteral("recovery"));
    QDir().mkpath(path);
    return path;
}

void Recovery::watch(DocumentTab *tab)
{
    connect(tab, &DocumentTab::stateChanged, this, [this, tab] { changed(tab); });
    if (tab->modified()) changed(tab);
}

void Recovery::forget(DocumentTab *tab)
{
    disconnect(tab, nullptr, this, nullptr);
    pending_.remove(tab);
    if (copies_.contains(tab)) {
        QFile::remove(copies_.take(tab));
        write_index();
    }
}

void Recovery::changed(DocumentTab *tab)
{
    pending_.insert(tab);
    if (!timer_.isActive()) timer_.start();
}

void Recovery::write_pending()
{
    const QSet<DocumentTab *> tabs = std::exchange(pending_, {});
    for (DocumentTab *tab : tabs) {
        if (!tab->modified()) {
            if (copies_.contains(tab)) QFile::remove(copies_.take(tab));
            continue;
        }
        QString &copy = copies_[tab];
        if (copy.isEmpty())
            copy = QDir(folder()).filePath(
                QStringLiteral("%1-%2.wav").arg(QCoreApplication::applicationPid()).arg(++serial_));
        // A failed copy keeps the previous one, which is still better than none.
        VELMAUDIO_SaveCopyAs(tab->document(), copy.toLocal8Bit().constData(), kCopyFormat);
    }
    write_index();
    emit written();
}

void Recovery::write_index() const
{
    const QString path = index_path(QCoreApplication::applicationPid());
    if (copies_.isEmpty()) {
        QFile::remove(path);
        return;
    }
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
    for (const QFileInfo &index : stale_indexes()) QFile::remove(index.filePath());
}

} // namespace editor
