// The editor's window: a tab per document, the menus, the status line,
// drag and drop of files, and the questions before closing.
#ifndef VELM_EDITOR_MAIN_WINDOW_HPP
#define VELM_EDITOR_MAIN_WINDOW_HPP

#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <memory>

#include "apps/editor/recovery.hpp"
#include "apps/editor/saver.hpp"
#include "core/velmaudio.h"

class QMenu;

namespace editor {

class DocumentTab;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // Opens a file in a new tab (or shows its tab when it is open); on
    // failure one message box says why and nothing else changes.
    DocumentTab *openFile(const QString &path);
    DocumentTab *currentTab() const;
    QTabWidget &tabs() { return tabs_; }
    Recovery &recovery() { return recovery_; }

    // Asks about unsaved changes (Save, Discard, Cancel) and closes the tab;
    // false when the user cancelled or the save failed.
    bool closeTab(DocumentTab *tab);
    // Save, or Save As for a document without a file.
    bool save(DocumentTab *tab);
    bool saveAs(DocumentTab *tab);
    // Converts the document's samples (rate, channels, coding).
    bool changeFormat(DocumentTab &tab, const _audio_format &format, const char *quantizer)
    {
        return saver_.changeFormat(tab, format, quantizer);
    }
    // Runs an effect script over the selections (or everything).
    bool transform(DocumentTab &tab, const char *script, const char *label)
    {
        return saver_.transform(tab, script, label);
    }

    // The audio copied or cut last (owned here); null when none.
    AUDIOSIGNAL *clipboard() const { return clipboard_.get(); }
    void setClipboard(AUDIOSIGNAL *signal);

    // Offers the copies a crashed editor left (Yes: open them as new
    // documents; No: remove them).  The number of documents recovered.
    int offerRecovery();

    // Adds a document made elsewhere (new, recovered) as a tab.
    DocumentTab *addDocument(VELMAUDIO doc);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void create_menus();
    void fill_recent(QMenu *menu);
    void update_title();
    void update_status();
    void newDocument();
    void openDialog();
    void revert();

    struct SignalDeleter {
        void operator()(AUDIOSIGNAL *signal) const { AUDIOSIGNAL_Destroy(signal); }
    };

    QTabWidget tabs_;
    QLabel status_;
    Saver saver_{this};
    Recovery recovery_;
    std::unique_ptr<AUDIOSIGNAL, SignalDeleter> clipboard_;
    // The View and Transport toggles, for every tab, new ones included.
    bool following_ = true;
    bool looping_ = false;
};

} // namespace editor

#endif
