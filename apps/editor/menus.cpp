// The menus and their shortcuts (desktop conventions).
#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>

#include "apps/editor/commands.hpp"
#include "apps/editor/document_tab.hpp"
#include "apps/editor/main_window.hpp"
#include "apps/editor/preferences_dialog.hpp"
#include "core/velmnavigation.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmedit.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"
#include "sound/velmplay.h"

namespace editor {

namespace {

// The menu is the connection's context object, so the connection ends with the menu. Because
// triggered carries the checked state, a call may take a bool, as the Follow and Loop toggles do.
template <class Call> QAction *add(QMenu *menu, const QString &text, const QList<QKeySequence> &keys, Call call)
{
    QAction *action = menu->addAction(text);
    action->setShortcuts(keys);
    QObject::connect(action, &QAction::triggered, menu, call);
    return action;
}

// An action on the current document's handle through a library call.
template <class Call> QAction *on_doc(MainWindow *window, QMenu *menu, const QString &text,
                                      const QList<QKeySequence> &keys, Call call)
{
    // Does nothing when no document is open; otherwise the call gets the current document's
    // handle.
    return add(menu, text, keys, [window, call] {
        if (DocumentTab *tab = window->currentTab()) call(tab->document());
    });
}

// The identifiers come in the document's track position order, from 0 to the count minus one.
QStringList track_identifiers(VELMAUDIO doc)
{
    QStringList identifiers;
    for (int i = 0; i < VELMAUDIO_NumCustomTracks(doc); ++i)
        identifiers << QString::fromUtf8(VELMAUDIO_CustomTrackIdentifierInPosition(doc, i));
    return identifiers;
}

// A track's label as a menu item's text (an ampersand stays one).
QString track_item(VELMAUDIO doc, const QString &identifier)
{
    // Qt reads a single "&" as a mnemonic marker, so "Drums & Bass" becomes "Drums && Bass" and
    // shows as written.
    return commands::trackLabel(doc, identifier).replace(u'&', QStringLiteral("&&"));
}

// Regions > Tracks, built as it opens: the commands, the current track
// (the one Add from Selection uses) and which tracks are shown.
void fill_tracks(MainWindow *w, QMenu *menu)
{
    using namespace commands;
    menu->clear();
    // clear deletes the menu's actions but not the action groups made on earlier openings, which
    // are the menu's children. They are deleted here so groups do not pile up.
    qDeleteAll(menu->findChildren<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly));
    add(menu, QStringLiteral("&New Track..."), {}, [w] { newTrack(*w); });
    add(menu, QStringLiteral("&Rename Track..."), {}, [w] { renameTrack(*w); });
    add(menu, QStringLiteral("&Delete Track"), {}, [w] { deleteTrack(*w); });
    DocumentTab *tab = w->currentTab();
    // With no document open, only the three track commands are shown.
    if (!tab) return;
    VELMAUDIO doc = tab->document();
    const QStringList identifiers = track_identifiers(doc);
    menu->addSection(QStringLiteral("Add Regions To"));
    // An action group is exclusive by default, so only one track can be checked as the place new
    // regions go.
    auto *current = new QActionGroup(menu);
    for (const QString &identifier : identifiers) {
        QAction *action = add(menu, track_item(doc, identifier), {},
                              [w, identifier] { setCurrentTrack(*w, identifier); });
        action->setCheckable(true);
        // The checked item is the tab's current region track.
        action->setChecked(identifier == tab->regionTrack());
        current->addAction(action);
    }
    menu->addSection(QStringLiteral("Shown"));
    for (const QString &identifier : identifiers) {
        QAction *action = add(menu, track_item(doc, identifier), {},
                              [w, identifier](bool on) { showTrack(*w, identifier, on); });
        action->setCheckable(true);
        // Visibility is read from the document every time the menu opens.
        action->setChecked(VELMAUDIO_VisibleCustomTrack(doc, identifier.toUtf8().constData()));
    }
}

} // namespace

void MainWindow::create_menus()
{
    using namespace commands;
    MainWindow *w = this;
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("&New..."), {QKeySequence::New}, [this] { newDocument(); });
    add(file, QStringLiteral("&Open..."), {QKeySequence::Open}, [this] { openDialog(); });
    QMenu *recent = file->addMenu(QStringLiteral("Open &Recent"));
    // The recent list is refilled each time the submenu is about to show.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fill_recent(recent); });
    // With no document open, currentTab is null, and save and saveAs return false without doing
    // anything.
    add(file, QStringLiteral("&Save"), {QKeySequence::Save}, [this] { save(currentTab()); });
    add(file, QStringLiteral("Save &As..."), {QKeySequence::SaveAs}, [this] { saveAs(currentTab()); });
    add(file, QStringLiteral("Re&vert"), {}, [this] { revert(); });
    add(file, QStringLiteral("&Close"), {QKeySequence::Close}, [this] { closeTab(currentTab()); });
    file->addSeparator();
    add(file, QStringLiteral("&Preferences..."), {QKeySequence::Preferences}, [this] {
        PreferencesDialog dialog(this);
        // Settings change only when the dialog is accepted.
        if (dialog.exec() == QDialog::Accepted) dialog.apply();
    });
    // close() goes through closeEvent, so unsaved documents are asked about before quitting.
    add(file, QStringLiteral("&Quit"), {QKeySequence::Quit}, [this] { close(); });

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The library function itself is the call, and on_doc passes it the current handle.
    QAction *undo = on_doc(w, edit, QStringLiteral("&Undo"), {QKeySequence::Undo}, VELMAUDIO_Undo);
    QAction *redo = on_doc(w, edit, QStringLiteral("&Redo"),
                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, VELMAUDIO_Redo);
    // The menu names the steps; the keys stay live whatever the menu last showed.
    connect(edit, &QMenu::aboutToShow, this, [this, undo, redo] {
        VELMAUDIO doc = currentTab() ? currentTab()->document() : nullptr;
        const char *next = VELMAUDIO_NextUndoLabel(doc), *again = VELMAUDIO_GetRedoLabel(doc);
        // A label such as "Trim" makes the item read "&Undo Trim"; with no label it reads just
        // "&Undo".
        undo->setText(next ? QStringLiteral("&Undo %1").arg(QString::fromUtf8(next)) : QStringLiteral("&Undo"));
        redo->setText(again ? QStringLiteral("&Redo %1").arg(QString::fromUtf8(again)) : QStringLiteral("&Redo"));
    });
    edit->addSeparator();
    add(edit, QStringLiteral("Cu&t"), {QKeySequence::Cut}, [w] { cut(*w); });
    add(edit, QStringLiteral("&Copy"), {QKeySequence::Copy}, [w] { copy(*w); });
    add(edit, QStringLiteral("&Paste"), {QKeySequence::Paste}, [w] { paste(*w); });
    add(edit, QStringLiteral("Paste &Mix"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}, [w] { pasteMix(*w); });
    // Qualified because the local QMenu pointer named edit hides commands::edit here.
    add(edit, QStringLiteral("&Delete"), {QKeySequence::Delete}, [w] { commands::edit(*w, VELMAUDIO_Clear, "Delete"); });
    add(edit, QStringLiteral("T&rim"), {QKeySequence(Qt::CTRL | Qt::Key_T)}, [w] { commands::edit(*w, VELMAUDIO_Trim, "Trim"); });
    add(edit, QStringLiteral("&Silence"), {QKeySequence(Qt::CTRL | Qt::Key_L)},
        [w] { commands::edit(*w, VELMAUDIO_Silence, "Silence"); });
    add(edit, QStringLiteral("&Insert Silence..."), {}, [w] { insertSilence(*w); });
    add(edit, QStringLiteral("Re&verse"), {}, [w] { commands::edit(*w, VELMAUDIO_Reverse, "Reverse"); });
    edit->addSeparator();
    on_doc(w, edit, QStringLiteral("Select &All"), {QKeySequence::SelectAll}, VELMAUDIO_SelectAll);
    on_doc(w, edit, QStringLiteral("Select &None"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, VELMAUDIO_ClearSelection);
    on_doc(w, edit, QStringLiteral("&Invert Selection"), {QKeySequence(Qt::CTRL | Qt::Key_I)}, VELMAUDIO_InvertSelection);

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    on_doc(w, view, QStringLiteral("Zoom &In"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, VELMAUDIO_ZoomIn);
    on_doc(w, view, QStringLiteral("Zoom &Out"), {QKeySequence::ZoomOut}, VELMAUDIO_ZoomOut);
    on_doc(w, view, QStringLiteral("Zoom &Full"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, VELMAUDIO_ZoomFullReset);
    on_doc(w, view, QStringLiteral("Zoom to &Selection"), {QKeySequence(Qt::CTRL | Qt::Key_E)}, VELMAUDIO_ZoomSelection);
    // following_ is stored as well as applied to every tab, so addDocument gives tabs opened later
    // the same setting.
    QAction *follow = add(view, QStringLiteral("&Follow Play Cursor"), {}, [this](bool on) {
        following_ = on;
        for (int i = 0; i < tabs_.count(); ++i) static_cast<DocumentTab *>(tabs_.widget(i))->setFollowPlayCursor(on);
    });
    follow->setCheckable(true);
    // Starts checked, matching the initial value of following_.
    follow->setChecked(true);
    add(view, QStringLiteral("S&pectrogram"), {QKeySequence(Qt::CTRL | Qt::Key_G)}, [w] { toggleSpectrogram(*w); });

    QMenu *process = menuBar()->addMenu(QStringLiteral("&Process"));
    add(process, QStringLiteral("&Gain..."), {}, [w] { gain(*w); });
    add(process, QStringLiteral("&Normalize..."), {}, [w] { normalize(*w); });
    add(process, QStringLiteral("Fade &In"), {}, [w] { effect(*w, "fadein", "Fade In"); });
    add(process, QStringLiteral("Fade &Out"), {}, [w] { effect(*w, "fadeout", "Fade Out"); });
    add(process, QStringLiteral("In&vert"), {}, [w] { effect(*w, "invert", "Invert"); });
    add(process, QStringLiteral("Remove &DC Offset"), {}, [w] { removeDC(*w); });
    // Qualified so the free command is called instead of the member MainWindow::changeFormat.
    add(process, QStringLiteral("&Change Format..."), {}, [w] { commands::changeFormat(*w); });

    QMenu *transport = menuBar()->addMenu(QStringLiteral("&Transport"));
    add(transport, QStringLiteral("&Play / Stop"), {QKeySequence(Qt::Key_Space)},
        [w] { playOrStop(*w, VELMPLAY_MODE_LIMITS | VELMPLAY_FROM_CURSOR); });
    add(transport, QStringLiteral("Play &Selection"), {QKeySequence(Qt::SHIFT | Qt::Key_Space)},
        [w] { playOrStop(*w, VELMPLAY_MODE_SELECTIONS); });
    // One key either resumes or pauses, depending on whether the document is paused now.
    on_doc(w, transport, QStringLiteral("P&ause / Resume"), {QKeySequence(Qt::Key_Pause)},
           [](VELMAUDIO doc) { VELMAUDIO_IsPaused(doc) ? VELMAUDIO_PlayResume(doc) : VELMAUDIO_PlayPause(doc); });
    add(transport, QStringLiteral("S&top"), {}, [this] {
        if (DocumentTab *tab = currentTab()) tab->stop();
    });
    // As with Follow, looping_ keeps the choice for tabs opened later.
    QAction *loop = add(transport, QStringLiteral("&Loop"), {QKeySequence(Qt::CTRL | Qt::Key_R)}, [this](bool on) {
        looping_ = on;
        for (int i = 0; i < tabs_.count(); ++i) static_cast<DocumentTab *>(tabs_.widget(i))->setLooping(on);
    });
    // Left unchecked, matching the initial value of looping_.
    loop->setCheckable(true);
    add(transport, QStringLiteral("&Record / Stop Recording"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
        [w] { record(*w); });
    transport->addSeparator();
    add(transport, QStringLiteral("Cursor to S&tart"), {QKeySequence(Qt::Key_Home)}, [w] { moveCursor(*w, -2); });
    add(transport, QStringLiteral("Cursor to &End"), {QKeySequence(Qt::Key_End)}, [w] { moveCursor(*w, 2); });
    add(transport, QStringLiteral("Cursor &Left"), {QKeySequence(Qt::Key_Left)}, [w] { moveCursor(*w, -1); });
    add(transport, QStringLiteral("Cursor &Right"), {QKeySequence(Qt::Key_Right)}, [w] { moveCursor(*w, 1); });

    QMenu *regions = menuBar()->addMenu(QStringLiteral("&Regions"));
    add(regions, QStringLiteral("&Add from Selection..."), {QKeySequence(Qt::CTRL | Qt::Key_M)}, [w] { addRegion(*w); });
    add(regions, QStringLiteral("&Edit..."), {}, [w] { editRegion(*w); });
    add(regions, QStringLiteral("&Delete"), {}, [w] { deleteRegion(*w); });
    QMenu *tracks = regions->addMenu(QStringLiteral("&Tracks"));
    // The Tracks submenu is rebuilt by fill_tracks every time it is about to show.
    connect(tracks, &QMenu::aboutToShow, this, [w, tracks] { fill_tracks(w, tracks); });
    add(regions, QStringLiteral("&Import..."), {}, [w] { importRegions(*w, false); });
    // Uses the same command as Import, with the flag set to true.
    add(regions, QStringLiteral("&Keep in File..."), {}, [w] { importRegions(*w, true); });
    add(regions, QStringLiteral("E&xport..."), {}, [w] { exportRegions(*w); });
}

} // namespace editor
