/*
 * MainWindow keeps one DocumentTab per open sound document in a tab widget. openFile, newDocument,
 * offerRecovery and the --demo start-up all end in addDocument, which wires the tab's signals to
 * the tab text, window title and status line and hands the tab to recovery_ for crash copies.
 * closeTab asks about unsaved changes, saves through save or saveAs (both backed by saver_), then
 * forgets the tab in recovery_ before deleting it. closeEvent runs closeTab on every tab, while
 * the destructor only forgets and deletes them. The window also owns the clipboard signal shared
 * by all tabs.
 */
#include "apps/editor/main_window.hpp"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>

#include "apps/editor/document_tab.hpp"
#include "apps/editor/format_dialog.hpp"
#include "apps/editor/save_as_dialog.hpp"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "core/velmtimeconv.h"
#include "edit/velmedit.h"
#include "edit/velmselection.h"
#include "persist/velmdb.h"

namespace editor {

namespace {

// Turns the library's last error code into the reason that follows "Could not open X:"; any code
// not listed gets the general wording.
QString open_failure(int error)
{
    switch (error) {
    case VELM_ERROR_FILE_NOT_FOUND: return QStringLiteral("the file does not exist or cannot be read");
    case VELM_ERROR_UNSUPPORTED_FORMAT: return QStringLiteral("it is not a sound file of a type the editor reads");
    case VELM_ERROR_CORRUPT_DATA: return QStringLiteral("the file is damaged");
    case VELM_ERROR_OUT_OF_MEMORY: return QStringLiteral("there is not enough memory");
    default: return QStringLiteral("the file could not be read");
    }
}

QString time_text(VELMAUDIO doc, int64_t sample)
{
    // Starts as an empty string, so the result is empty text if the conversion writes nothing.
    char buffer[64] = "";
    VELMAUDIO_SampleToTimeString(doc, sample, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

} // namespace

MainWindow::MainWindow()
{
    tabs_.setTabsClosable(true);
    tabs_.setMovable(true);
    tabs_.setDocumentMode(true);
    setCentralWidget(&tabs_);
    statusBar()->addWidget(&status_, 1);
    setAcceptDrops(true);
    // Tab close buttons go through closeTab, so unsaved changes are asked about just as with File
    // > Close.
    connect(&tabs_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { closeTab(static_cast<DocumentTab *>(tabs_.widget(index))); });
    // Title and status only ever show the current tab, so both are refreshed whenever another tab
    // comes to the front.
    connect(&tabs_, &QTabWidget::currentChanged, this, [this] {
        update_title();
        update_status();
    });
    create_menus();
    update_title();
    resize(1000, 560);
}

MainWindow::~MainWindow()
{
    // Documents close before the clipboard and the recovery go; the user was asked already.
    while (tabs_.count() > 0) {
        // Always takes tab 0; deleting the page removes it from the tab widget, so the count falls
        // until the loop ends. Forgetting first lets recovery_ delete its copy and rewrite the
        // index while the pointer is still valid.
        auto *tab = static_cast<DocumentTab *>(tabs_.widget(0));
        recovery_.forget(tab);
        delete tab;
    }
}

DocumentTab *MainWindow::currentTab() const
{
    return static_cast<DocumentTab *>(tabs_.currentWidget());
}

DocumentTab *MainWindow::openFile(const QString &path)
{
    // A file already open comes to the front instead of opening twice.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the search is skipped and the
    // open below reports the failure. Tabs without a file also give an empty path, which never
    // matches.
    for (int i = 0; i < tabs_.count() && !canonical.isEmpty(); ++i) {
        auto *tab = static_cast<DocumentTab *>(tabs_.widget(i));
        if (QFileInfo(tab->filePath()).canonicalFilePath() == canonical) {
            tabs_.setCurrentWidget(tab);
            return tab;
        }
    }
    // Clears any code left by an earlier call, so the message reflects this open only.
    VELMAUDIO_ResetLastError();
    velm::Document doc = velm::Document::open(path, "AUTO", VELMAUDIO_OPEN_DECODE_IN_BACKGROUND);
    if (!doc) {
        QMessageBox::warning(this, QStringLiteral("Open failed"),
                             QStringLiteral("Could not open %1: %2.")
                                 .arg(QDir::toNativeSeparators(path), open_failure(VELMAUDIO_GetLastError())));
        return nullptr;
    }
    // release hands the handle over; addDocument wraps it again in a velm::Document owned by the
    // new tab.
    return addDocument(doc.release());
}

DocumentTab *MainWindow::addDocument(VELMAUDIO doc)
{
    // The tab owns the document; addTab makes the tab widget its parent.
    auto *tab = new DocumentTab(velm::Document(doc));
    const int index = tabs_.addTab(tab, tab->displayName());
    connect(tab, &DocumentTab::stateChanged, this, [this, tab] {
        const int at = tabs_.indexOf(tab);
        // The tab text gains " *" while modified, for example "song.wav *". indexOf guards against
        // a tab that has already left the widget.
        if (at >= 0) tabs_.setTabText(at, tab->displayName() + (tab->modified() ? QStringLiteral(" *") : QString()));
        if (tab == currentTab()) update_title();
        update_status();
    });
    connect(tab, &DocumentTab::positionChanged, this, [this, tab] {
        if (tab == currentTab()) update_status();
    });
    // New tabs take the window-wide View and Transport toggles, so Follow and Loop hold for
    // documents opened later.
    tab->setFollowPlayCursor(following_);
    tab->setLooping(looping_);
    // watch queues a crash copy at once if the document is already modified.
    recovery_.watch(tab);
    // Making the tab current fires currentChanged, which refreshes the title and status.
    tabs_.setCurrentIndex(index);
    tab->setFocus();
    return tab;
}

bool MainWindow::closeTab(DocumentTab *tab)
{
    if (!tab) return false;
    // Brings the tab to the front so the question is about the document the user sees.
    tabs_.setCurrentWidget(tab);
    if (tab->modified()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Unsaved changes"),
            QStringLiteral("Save the changes to %1 before closing?").arg(tab->displayName()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // Discard goes on to close. Cancel, or a Save that fails or is cancelled in Save As, keeps
        // the tab open.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save(tab))) return false;
    }
    // If the tab refuses to close its document, nothing is removed and the caller sees false.
    if (!tab->closeDocument()) return false;
    recovery_.forget(tab);
    delete tab;
    update_title();
    return true;
}

bool MainWindow::save(DocumentTab *tab)
{
    if (!tab) return false;
    // Save As is used when there is no file yet, or when the suggested path points elsewhere than
    // the file, as it does for recovered documents.
    if (tab->filePath().isEmpty() || tab->suggestedPath() != tab->filePath())
        return saveAs(tab);
    return saver_.save(*tab);
}

bool MainWindow::saveAs(DocumentTab *tab)
{
    if (!tab) return false;
    // The dialog starts at the suggested path; an empty result means the user cancelled.
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), tab->suggestedPath(),
                                                      SaveAsDialog::nameFilters());
    if (path.isEmpty()) return false;
    // A second dialog collects the format options for the chosen path; cancelling it writes
    // nothing.
    SaveAsDialog options(path, this);
    if (options.exec() != QDialog::Accepted) return false;
    return saver_.saveAs(*tab, path, options.formatText());
}

void MainWindow::setClipboard(AUDIOSIGNAL *signal)
{
    // A null signal leaves the current clipboard in place; a new one replaces it, and the deleter
    // destroys the old one.
    if (signal) clipboard_.reset(signal);
}

void MainWindow::newDocument()
{
    // The dialog is preset to 44100 Hz, 2 channels, 16 bits.
    _audio_format initial = AUDIO_InitFormat(44100, 2, 16);
    FormatDialog dialog(FormatDialog::Purpose::NewDocument, initial, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const _audio_format format = dialog.format();
    VELMAUDIO doc = VELMAUDIO_New(&format);
    if (!doc) {
        QMessageBox::warning(this, QStringLiteral("New"), QStringLiteral("That format cannot be made."));
        return;
    }
    addDocument(doc);
}

void MainWindow::openDialog()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, QStringLiteral("Open"), QString(),
        QStringLiteral("Sound files (%1);;All files (*)").arg(SaveAsDialog::readablePatterns()));
    // Each path is opened on its own; a failure shows its message and the remaining paths still
    // open.
    for (const QString &path : paths) openFile(path);
}

void MainWindow::revert()
{
    DocumentTab *tab = currentTab();
    // Nothing happens without a file to reload or without changes to throw away.
    if (!tab || tab->filePath().isEmpty() || !tab->modified()) return;
    if (QMessageBox::question(this, QStringLiteral("Revert"),
                              QStringLiteral("Throw away the changes to %1?").arg(tab->displayName())) !=
        QMessageBox::Yes)
        return;
    // Reloads the saved file into the same handle, so the tab and its connections stay as they
    // are.
    if (!VELMAUDIO_RevertToSaved(tab->document()))
        QMessageBox::warning(this, QStringLiteral("Revert failed"),
                             QStringLiteral("%1 could not be read again; the document is unchanged.")
                                 .arg(tab->filePath()));
}

int MainWindow::offerRecovery()
{
    // Only copies listed by editors that are no longer running come back here.
    const QList<Recovery::Entry> entries = Recovery::leftBehind();
    if (entries.isEmpty()) return 0;
    QStringList names;
    for (const Recovery::Entry &entry : entries)
        names << (entry.original.isEmpty() ? QStringLiteral("an untitled document") : entry.original);
    int recovered = 0;
    if (QMessageBox::question(this, QStringLiteral("Recover unsaved work"),
                              QStringLiteral("The editor ended without saving:\n%1\n\nRecover these documents?")
                                  .arg(names.join('\n'))) == QMessageBox::Yes) {
        for (const Recovery::Entry &entry : entries) {
            // The copy's samples become a new, modified document: saving asks where, starting at the original.
            velm::Document copy = velm::Document::open(entry.copy);
            VELMAUDIO doc = copy ? VELMAUDIO_NewFromSignal(VELMAUDIO_CopyAll(copy.get()), 0) : nullptr;
            // An unreadable copy is skipped, yet it is still deleted by discard.
            if (!doc) continue;
            // The original becomes only a suggestion, so the first save asks where to save. For
            // example, the original /music/a.wav is offered in Save As.
            addDocument(doc)->setSuggestedPath(entry.original);
            ++recovered;
        }
    }
    // Runs whether the user answered Yes or No, so the same copies are never offered twice.
    Recovery::discard(entries);
    return recovered;
}

void MainWindow::fill_recent(QMenu *menu)
{
    // Rebuilt each time the menu opens, so it reflects the database and the disk at that moment.
    menu->clear();
    QStringList paths;
    // Asks for up to 12 recent names; the callback appends each one, decoded as local 8-bit text,
    // to the list passed as out.
    VELMDB_ListRecentFiles(
        12,
        [](const char *name, void *out) {
            static_cast<QStringList *>(out)->append(QString::fromLocal8Bit(name));
            return 1;
        },
        &paths);
    for (const QString &path : paths)
        if (QFileInfo::exists(path)) menu->addAction(path, this, [this, path] { openFile(path); });
    // A disabled "(none)" entry stands in when no listed file still exists.
    if (menu->isEmpty()) menu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void MainWindow::update_title()
{
    DocumentTab *tab = currentTab();
    // "[*]" is Qt's placeholder, which shows the modified mark as setWindowModified below turns it
    // on or off.
    setWindowTitle(tab ? tab->displayName() + QStringLiteral("[*] \u2014 velm editor") : QStringLiteral("velm editor"));
    setWindowModified(tab && tab->modified());
}

void MainWindow::update_status()
{
    DocumentTab *tab = currentTab();
    if (!tab) {
        status_.clear();
        return;
    }
    VELMAUDIO doc = tab->document();
    _audio_format format{};
    VELMAUDIO_GetSignalFormat(&format, doc);
    // When the coding has no name, the file format's name is shown instead.
    const char *coding = AUDIODEF_AudioFormatString(format.audioFormatKind);
    // Gives text such as "44100 Hz, 2 ch, <coding>   Length <time>   Cursor <time>", with the
    // times formatted by the document.
    QString text = QStringLiteral("%1 Hz, %2 ch, %3   Length %4   Cursor %5")
                       .arg(format.sampleRate)
                       .arg(format.numChannels)
                       .arg(QString::fromUtf8(coding ? coding : VELMAUDIO_GetFileFormatString(doc)),
                            time_text(doc, VELMAUDIO_NumSamples(doc)),
                            time_text(doc, VELMAUDIO_GetCursorPosition(doc)));
    // The selection part, with its start, end and length, is added only when the document has a
    // selection.
    if (VELMAUDIO_HasSelection(doc))
        text += QStringLiteral("   Selection %1 \u2013 %2 (%3)")
                    .arg(time_text(doc, VELMAUDIO_SelectionBegin(doc)), time_text(doc, VELMAUDIO_SelectionEnd(doc)),
                         time_text(doc, VELMAUDIO_SelectionLength(doc)));
    status_.setText(text);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closes tabs from last to first. The first Cancel or failed save stops the loop: tabs closed
    // so far stay closed, and ignoring the event keeps the window open.
    for (int i = tabs_.count() - 1; i >= 0; --i) {
        if (!closeTab(static_cast<DocumentTab *>(tabs_.widget(i)))) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL drag is accepted here; dropEvent then opens only the local files among them.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile()) openFile(url.toLocalFile());
    event->acceptProposedAction();
}

} // namespace editor
