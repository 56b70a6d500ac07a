// The editor's window driven through its menus, keys and mouse: edits
// checked on the samples, playback into the virtual device, saving, the
// questions before closing, a file that does not open, and recovery after
// the editor was killed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "apps/editor/commands.hpp"
#include "apps/editor/document_tab.hpp"
#include "apps/editor/main_window.hpp"
#include "apps/editor/save_as_dialog.hpp"
#include "apps/editor/startup.hpp"
#include "core/velmqueries.h"
#include "edit/velmcustomtrack.h"
#include "edit/velmedit.h"
#include "edit/velmregion.h"
#include "edit/velmselection.h"
#include "sound/sound_support.hpp"
#include "core/velmnavigation.h"
#include "sound/velmplay.h"
#include "sound/velmrecord.h"
#include "shell_driving.hpp"

namespace {

// Eight thousand frames per second and one second of frames, so every test tone lasts 1 s and
// frame counts below can be read as fractions of kRate.
constexpr int kRate = 8000;
constexpr int64_t kFrames = kRate;

// Answers every modal dialog that opens while it lives: message boxes with
// button, other dialogs with accept; counts them and keeps the last text.
class Answerer : public QObject {
public:
    // A 20 ms timer polls for a modal widget: modal dialogs run their own event loop, so the test
    // code that opened one is blocked until this timer, which that loop still runs, closes it.
    explicit Answerer(QMessageBox::StandardButton button) : button_(button)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) return;
            ++count;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                text = box->text();
                box->button(button_)->click();
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->accept();
            }
        });
        timer_.start(20);
    }
    int count = 0;
    QString text;

private:
    QMessageBox::StandardButton button_;
    QTimer timer_;
};

// The user's folders of the editor, in a temporary folder of their own.
velmtest::TempDir &home()
{
    // Function-local static, so one folder serves every test in the process and settings written
    // by one test (the ini) are still there for the next.
    static velmtest::TempDir dir;
    return dir;
}

// The application and the library, once per process, with the user's
// folders in a temporary folder.
void StartOnce()
{
    // QApplication may exist only once per process, so the guard keeps later test suites from
    // building a second one.
    static bool started = false;
    if (started) return;
    started = true;
    {
        // The killed editor keeps the folders of the test that started it.
        if (!qEnvironmentVariableIsSet("VELM_EDITOR_CHILD")) {
            qputenv("XDG_DATA_HOME", QByteArray::fromStdString(home().file("data")));
            qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home().file("config")));
        }
        // argc and argv are static because QApplication keeps referring to them for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "test_editor";
        static char *argv[] = {name, nullptr};
        // Never deleted: the application outlives every test of the process.
        static auto *application = new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("velm-editor"));
        (void)application;
        editor::start_library();
    }
}

class Editor : public ::testing::Test, protected velmtest::PlaybackFiles {
protected:
    static void SetUpTestSuite() { StartOnce(); }

    // The tone is read back from the file rather than taken from sine(), so later exact
    // comparisons use the values the file actually stores.
    void SetUp() override
    {
        ASSERT_TRUE(velmtest::write_audio(file, velmtest::sine(kRate, 2, kFrames, 300.0, 0.5), kRate, 2));
        original = velmtest::read_audio(file);
        // A fresh window per test; the unique_ptr destroys it, with its tabs, when the fixture
        // ends.
        window = std::make_unique<editor::MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    editor::DocumentTab &Open()
    {
        editor::DocumentTab *tab = window->openFile(QString::fromStdString(file));
        EXPECT_NE(tab, nullptr);
        // Lets the window handle the events the open produced before the test goes on.
        QTest::qWait(100);
        return *tab;
    }

    // Triggers the menu command of that title ("&" left out).
    void Command(const QString &title)
    {
        // Searches every top-level menu's actions and triggers only the first whose text matches
        // once the accelerator marks are removed.
        for (QAction *menu : window->menuBar()->actions())
            for (QAction *action : menu->menu()->actions())
                if (action->text().remove('&') == title) return action->trigger();
        ADD_FAILURE() << "no command " << title.toStdString();
    }

    static std::vector<float> Samples(VELMAUDIO doc)
    {
        // Interleaved buffer of frames times channels; the read fills it from frame 0 for the
        // document's full length.
        std::vector<float> out(static_cast<size_t>(VELMAUDIO_NumSamples(doc) * VELMAUDIO_NumChannels(doc)));
        AUDIOSIGNAL_GetMaskedSamples(VELMAUDIO_GetAudioSignal(doc), 0x3, 0, out.data(), VELMAUDIO_NumSamples(doc));
        return out;
    }

    static void Drag(velm::AudioView &view, int x0, int x1)
    {
        const QPoint from = velmtest::on_channel(view, x0);
        // on_channel answers a negative y when x lies on no channel lane, and a drag there would
        // select nothing.
        ASSERT_GE(from.y(), 0) << "no channel lane";
        velmtest::drag(view, from, {x1, from.y()});
    }

    // Lets the window run until done() holds; false when it never did.
    template <class Done> static bool Within(Done done)
    {
        // Each poll also runs the event loop for 5 ms, so the player's update timer and the
        // dialogs keep working while the test waits.
        return soundtest::WaitFor([&] {
            QTest::qWait(5);
            return done();
        });
    }

    static std::vector<float> Range(const std::vector<float> &frames, int64_t begin, int64_t end)
    {
        // Stereo frames are interleaved, so frame f starts at index 2f: begin 3, end 5 gives the
        // elements at indices 6 to 9.
        return {frames.begin() + begin * 2, frames.begin() + end * 2};
    }

    std::vector<float> original;
    std::unique_ptr<editor::MainWindow> window;
};

TEST_F(Editor, EditsPlaysAndSavesThroughTheWindow)
{
    editor::DocumentTab &tab = Open();
    VELMAUDIO doc = tab.document();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("tone.wav[*] \u2014 velm editor"));
    Drag(tab.view(), 200, 400);
    ASSERT_TRUE(VELMAUDIO_HasSelection(doc));
    const int64_t begin = VELMAUDIO_SelectionBegin(doc), end = VELMAUDIO_SelectionEnd(doc);
    ASSERT_LT(begin, end);

    // Play the selection into the virtual device: it hears exactly those samples.
    QTest::keyClick(&tab.view(), Qt::Key_Space, Qt::ShiftModifier);
    // The document's player is released once playback ends, so its absence means the virtual
    // device has written everything it heard.
    ASSERT_TRUE(Within([&] { return VELMAUDIO_Player(doc) == nullptr; }));
    const std::vector<float> heard = velmtest::read_audio(played);
    // The device may have written more than the selection, so only its first end - begin frames
    // are compared.
    ASSERT_GE(heard.size(), static_cast<size_t>((end - begin) * 2));
    EXPECT_EQ(Range(heard, 0, end - begin), Range(original, begin, end));

    // Cut, undo, then paste at the start.
    QTest::keyClick(&tab.view(), Qt::Key_X, Qt::ControlModifier);
    std::vector<float> cut = original;
    // Builds the expected document by removing the same interleaved range the cut removed.
    cut.erase(cut.begin() + begin * 2, cut.begin() + end * 2);
    EXPECT_EQ(Samples(doc), cut);
    EXPECT_TRUE(window->isWindowModified());
    QTest::keyClick(&tab.view(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&tab.view(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&tab.view(), Qt::Key_Home);
    // The clipboard still holds the cut frames after the undo, so the paste at the start gives
    // those frames followed by the whole original.
    QTest::keyClick(&tab.view(), Qt::Key_V, Qt::ControlModifier);
    std::vector<float> pasted = Range(original, begin, end);
    pasted.insert(pasted.end(), original.begin(), original.end());

    // An effect over a selection, and a region from it.
    VELMAUDIO_SelectAudio(doc, 0, end - begin);
    Command(QStringLiteral("Invert"));
    for (size_t i = 0; i < static_cast<size_t>((end - begin) * 2); ++i) pasted[i] = -pasted[i];
    {
        Answerer accept(QMessageBox::Ok);
        Command(QStringLiteral("Add from Selection..."));
        // Exactly one dialog, the region's, opened and was accepted.
        EXPECT_EQ(accept.count, 1);
    }
    AUDIOREGION *region = nullptr;
    EXPECT_EQ(VELMAUDIO_GetVisibleRegions(doc, 0, VELMAUDIO_NumSamples(doc), 0xFFFFu, 0, nullptr, &region, 1), 1);
    EXPECT_STREQ(VELMAUDIO_GetRegionLabel(doc, region), "Region 1");
    EXPECT_EQ(VELMAUDIO_GetRegionEndSample(doc, region), end - begin);
    // Importing the same regions again adds them without binding the document to their file.
    const QString labels = QString::fromStdString(dir.file("regions.txt"));
    // Saves the regions as a labels file, then imports that file into the same document, which
    // doubles them to two.
    ASSERT_TRUE(VELMAUDIO_SaveRegionsAs(doc, labels.toLocal8Bit().constData(), "LABELS"));
    ASSERT_TRUE(editor::commands::importRegions(*window, labels, false));
    EXPECT_EQ(VELMAUDIO_CountVisibleRegions(doc, 0, VELMAUDIO_NumSamples(doc), 0xFFFFu, 0, nullptr), 2);
    EXPECT_FALSE(VELMAUDIO_GetState(doc)->status & STATUS_HAS_REGIONS_FILE);
    // A track of the user's own takes the next region; shown, renamed and deleted with it.
    ASSERT_TRUE(editor::commands::newTrack(*window, QStringLiteral("Take 2")));
    // The window's current region track is the one just made, so the next region added goes onto
    // it.
    const QByteArray track = tab.regionTrack().toUtf8();
    {
        Answerer accept(QMessageBox::Ok);
        Command(QStringLiteral("Add from Selection..."));
    }
    AUDIOREGION *take = VELMAUDIO_GetFirstRegion(doc, track.constData());
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(VELMAUDIO_GetRegionTrackId(doc, take), VELMAUDIO_FindCustomTrackId(doc, track.constData()));
    // Hidden through Regions > Tracks: the last item of a track is its Shown switch.
    QMenu *tracks = nullptr;
    for (QMenu *menu : window->findChildren<QMenu *>())
        if (menu->title() == QStringLiteral("&Tracks")) tracks = menu;
    ASSERT_NE(tracks, nullptr);
    // The Tracks menu fills its items when it is about to show, so the signal is emitted by hand
    // before its actions are searched.
    emit tracks->aboutToShow();
    QAction *shown = nullptr;
    for (QAction *action : tracks->actions())
        if (action->text() == QStringLiteral("Take 2")) shown = action;
    ASSERT_TRUE(shown && shown->isChecked());
    shown->trigger();
    EXPECT_FALSE(VELMAUDIO_VisibleCustomTrack(doc, track.constData()));
    editor::commands::showTrack(*window, tab.regionTrack(), true);
    EXPECT_TRUE(VELMAUDIO_VisibleCustomTrack(doc, track.constData()));
    ASSERT_TRUE(editor::commands::renameTrack(*window, QStringLiteral("Take 3")));
    EXPECT_STREQ(VELMAUDIO_CustomTrackLabel(doc, track.constData()), "Take 3");
    {
        Answerer yes(QMessageBox::Yes);
        EXPECT_TRUE(editor::commands::deleteTrack(*window));
        EXPECT_EQ(yes.count, 1);
    }
    EXPECT_FALSE(VELMAUDIO_ExistCustomTrack(doc, track.constData()));
    // The count is back to two, so the region on the deleted track went with it.
    EXPECT_EQ(VELMAUDIO_CountVisibleRegions(doc, 0, VELMAUDIO_NumSamples(doc), 0xFFFFu, 0, nullptr), 2);

    // Save in place; the file holds what the document shows.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(&tab.view(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(tab.modified());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(velmtest::read_audio(file), Samples(doc));
    VELMAUDIO reopened = VELMAUDIO_Open(file.c_str(), "AUTO");
    // Compared with the expectation built independently above, not with the document, so a save
    // that only copied the document's state would still be checked against the edits.
    EXPECT_EQ(Samples(reopened), pasted);
    VELMAUDIO_Close(reopened);
}

TEST_F(Editor, RecordingKeepsWhatALostDeviceGave)
{
    const std::string source = dir.file("voice.wav");
    ASSERT_TRUE(velmtest::write_audio(source, velmtest::sine(kRate, 2, kFrames / 2, 700.0, 0.3), kRate, 2));
    const std::vector<float> voice = velmtest::read_audio(source);
    VELMAUDIO doc = Open().document();
    // Recording inserts at the cursor, here frame 2000 of 8000.
    VELMAUDIO_SetCursorPosition(doc, kFrames / 4);
    // A device that vanishes after 1000 frames: one message box names it, the frames stay.
    soundtest::Plugged test_device{"libvelm.sound.testdevice", "1"};
    soundtest::Setting test_file{"libvelm.sound.test.capturefile", source}, vanish{"libvelm.sound.test.vanishafter", "1000"},
        test_device_name{"libvelm.record.devicename", "Audio IO Test Device"};
    Answerer ok(QMessageBox::Ok);
    Command(QStringLiteral("Record / Stop Recording"));
    ASSERT_TRUE(Within([&] { return ok.count > 0 && !VELMAUDIO_IsRecording(doc); }));
    // Keeps running a little longer so that a second message box about the same loss would be
    // counted.
    QTest::qWait(100);
    EXPECT_EQ(ok.count, 1);
    EXPECT_TRUE(ok.text.contains(QStringLiteral("\"Audio IO Test Device\""))) << ok.text.toStdString();
    // The document grows by exactly the 1000 frames captured before the loss: 8000 + 1000.
    ASSERT_EQ(VELMAUDIO_NumSamples(doc), kFrames + 1000);
    // The captured frames sit at the cursor, frames 2000 to 3000, and equal the first 1000 of the
    // source.
    EXPECT_EQ(Range(Samples(doc), kFrames / 4, kFrames / 4 + 1000), Range(voice, 0, 1000));
}

// A channel's button off: that channel falls silent after the player's 50 ms
// fade while the other plays as stored.
TEST_F(Editor, AChannelButtonMutesItsChannel)
{
    editor::DocumentTab &tab = Open();
    // Button 1 is the second channel, the right one of the stereo tone.
    QTest::mouseClick(tab.channelButton(1), Qt::LeftButton);
    EXPECT_FALSE(tab.channelPlays(1));
    Command(QStringLiteral("Play / Stop"));
    ASSERT_TRUE(Within([&] { return VELMAUDIO_Player(tab.document()) == nullptr; }));
    const std::vector<float> heard = velmtest::read_audio(played);
    ASSERT_GE(heard.size(), original.size());
    for (size_t i = 0; i < static_cast<size_t>(kFrames); ++i) {
        ASSERT_EQ(heard[2 * i], original[2 * i]) << i;
        // kRate / 20 is 400 frames, 50 ms; frames before that may still be fading out and are not
        // checked on the right channel.
        if (i >= kRate / 20) {
            ASSERT_EQ(heard[2 * i + 1], 0.0f) << i;
        }
    }
}

// Open Recent lists the file opened before and opens it again; the device
// chosen in Preferences is kept in the ini and plays the next time.
TEST_F(Editor, OpensRecentFilesAndPlaysOnTheDeviceChosenInPreferences)
{
    // Opening and closing the file puts it into the recent list without leaving a tab.
    window->closeTab(&Open());
    for (QMenu *menu : window->menuBar()->findChildren<QMenu *>())
        if (menu->title() == QStringLiteral("Open &Recent")) emit menu->aboutToShow();
    for (QAction *action : window->menuBar()->findChildren<QAction *>())
        if (action->text() == QString::fromStdString(file)) action->trigger();
    ASSERT_EQ(window->tabs().count(), 1);
    soundtest::Plugged test_device{"libvelm.sound.testdevice", "1"};
    soundtest::Setting test_file{"libvelm.sound.test.playbackfile", dir.file("heard.wav")};
    // Queued before Command because the Preferences dialog is modal and blocks Command; after 100
    // ms the timer picks the test device in the first combo box and accepts.
    QTimer::singleShot(100, [] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *playback = dialog ? dialog->findChild<QComboBox *>() : nullptr;
        if (playback) playback->setCurrentIndex(playback->findData(QStringLiteral("Audio IO Test Device")));
        if (dialog) dialog->accept();
    });
    Command(QStringLiteral("Preferences..."));
    // The ini lies under the XDG_CONFIG_HOME that StartOnce pointed at the test's own folder.
    QFile ini(QString::fromStdString(home().file("config/velm-editor/velm-editor.ini")));
    EXPECT_TRUE(ini.open(QIODevice::ReadOnly) && ini.readAll().contains("devicename=Audio IO Test Device"));
    Command(QStringLiteral("Play / Stop"));
    ASSERT_TRUE(Within([&] { return VELMAUDIO_Player(window->currentTab()->document()) == nullptr; }));
    // The whole document was played, so the device's file must hold the original exactly.
    EXPECT_EQ(velmtest::read_audio(dir.file("heard.wav")), original);
}

TEST_F(Editor, SavesAsTheChosenTypeAndSaysWhenItCannot)
{
    editor::DocumentTab &tab = Open();
    const QString flac = QString::fromStdString(dir.file("tone.flac"));
    editor::SaveAsDialog options(flac);
    // The dialog derives its format text from the .flac extension.
    EXPECT_EQ(options.formatText(), QStringLiteral("FLAC[nbits=16]"));
    editor::Saver saver(window.get());
    {
        Answerer ok(QMessageBox::Ok);
        // The folder does not exist, so the save fails and a single error box is shown.
        EXPECT_FALSE(saver.saveAs(tab, QStringLiteral("/nonexistent-folder/tone.flac"), options.formatText()));
        EXPECT_EQ(ok.count, 1);
    }
    // A failed Save As leaves the tab bound to its previous file.
    EXPECT_EQ(tab.filePath(), QString::fromStdString(file));
}

TEST_F(Editor, RemovesDCAndChangesTheFormatInTheBackgroundAsOneUndoStepEach)
{
    editor::DocumentTab &tab = Open();
    VELMAUDIO doc = tab.document();
    VELMAUDIO_SelectAudio(doc, 0, 10); // a third of a period: far from zero mean
    Command(QStringLiteral("Remove DC Offset"));
    EXPECT_NEAR(VELMAUDIO_GetChannelSamplesSum(doc, 0), 0.0, 1e-4);
    // Only the selection is changed; every frame after it keeps its value.
    EXPECT_EQ(Range(Samples(doc), 10, kFrames), Range(original, 10, kFrames));
    QTest::keyClick(&tab.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Samples(doc), original);
    // Resamples to 16000 Hz mono; the frame count roughly doubles, within two frames.
    ASSERT_TRUE(window->changeFormat(tab, AUDIO_InitFormat(2 * kRate, 1, 16), nullptr));
    EXPECT_EQ(VELMAUDIO_SampleRate(doc), 2 * kRate);
    EXPECT_EQ(VELMAUDIO_NumChannels(doc), 1);
    EXPECT_NEAR(static_cast<double>(VELMAUDIO_NumSamples(doc)), 2.0 * kFrames, 2.0);
    // One undo restores rate, channel count and samples together, so the format change was one
    // step.
    QTest::keyClick(&tab.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Samples(doc), original);
}

TEST_F(Editor, RevertsMakesNewAndAsksBeforeClosing)
{
    editor::DocumentTab &tab = Open();
    VELMAUDIO_SelectAll(tab.document());
    // Silencing everything makes the document modified, so closing must ask.
    Command(QStringLiteral("Silence"));
    {
        Answerer cancel(QMessageBox::Cancel);
        // Cancel keeps the tab open, and the question names the file.
        EXPECT_FALSE(window->closeTab(&tab));
        EXPECT_EQ(cancel.count, 1);
        EXPECT_TRUE(cancel.text.contains(QStringLiteral("tone.wav")));
    }
    EXPECT_EQ(window->tabs().count(), 1);
    {
        Answerer yes(QMessageBox::Yes);
        Command(QStringLiteral("Revert"));
        EXPECT_EQ(yes.count, 1);
    }
    EXPECT_EQ(Samples(tab.document()), original);
    EXPECT_FALSE(tab.modified());
    {
        // The New dialog is accepted with its defaults, which give 44100 Hz.
        Answerer accept(QMessageBox::Ok);
        Command(QStringLiteral("New..."));
    }
    ASSERT_EQ(window->tabs().count(), 2);
    EXPECT_EQ(VELMAUDIO_SampleRate(window->currentTab()->document()), 44100);
    VELMAUDIO_AppendSilence(window->currentTab()->document(), 100, nullptr);
    // Both tabs are modified now, so closing the window asks once for each.
    VELMAUDIO_Silence(tab.document(), nullptr);
    Answerer discard(QMessageBox::Discard);
    window->close(); // asks for each, and writes nothing
    EXPECT_EQ(discard.count, 2);
    EXPECT_EQ(window->tabs().count(), 0);
    EXPECT_EQ(velmtest::read_audio(file), original);
}

TEST_F(Editor, AFileThatDoesNotOpenSaysSoOnce)
{
    Open();
    const std::string bad = dir.file("noise.wav");
    // Creates an empty file with a wav name, which cannot open as audio.
    ASSERT_TRUE(QFile(QString::fromStdString(bad)).open(QIODevice::WriteOnly));
    Answerer ok(QMessageBox::Ok);
    EXPECT_EQ(window->openFile(QString::fromStdString(bad)), nullptr);
    QTest::qWait(100);
    EXPECT_EQ(ok.count, 1);
    EXPECT_TRUE(ok.text.contains(QStringLiteral("noise.wav"))) << ok.text.toStdString();
    EXPECT_EQ(window->tabs().count(), 1);
}

// The editor that is killed: run by the recovery case below.
TEST(EditorChild, EditsAndWaitsToBeKilled)
{
    const QByteArray path = qgetenv("VELM_EDITOR_CHILD");
    // The variable is set only when the recovery case starts this binary, so a normal run skips
    // this case.
    if (path.isEmpty()) GTEST_SKIP() << "started by RecoversAfterAKilledProcess only";
    StartOnce();
    BLSETTINGS_ChangeEx(nullptr, "editor.recovery.interval=50");
    editor::MainWindow window;
    editor::DocumentTab *tab = window.openFile(QString::fromLocal8Bit(path));
    ASSERT_NE(tab, nullptr);
    VELMAUDIO_SelectAudio(tab->document(), 0, kFrames / 2);
    VELMAUDIO_Silence(tab->document(), "Silence");
    // Each recovery write prints a line that the parent reads on the child's stdout.
    QObject::connect(&window.recovery(), &editor::Recovery::written, [] { fputs("written\n", stdout), fflush(stdout); });
    // Waits long enough for the parent to kill it; the case is never meant to finish.
    QTest::qWait(60000);
}

TEST_F(Editor, RecoversAfterAKilledProcess)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELM_EDITOR_CHILD"), QString::fromStdString(file));
    child.setProcessEnvironment(environment);
    // Runs this same test binary, filtered to the child case, with the tone file's path in its
    // environment.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EditorChild.*")});
    ASSERT_TRUE(soundtest::WaitFor([&] {
        child.waitForReadyRead(100);
        return child.readAll().contains("written");
    }));
    // Killed only after a recovery write has happened, so recovery data exists on disk.
    child.kill();
    child.waitForFinished();

    Answerer yes(QMessageBox::Yes);
    // Yes accepts the offer; one document is recovered.
    EXPECT_EQ(window->offerRecovery(), 1);
    editor::DocumentTab *tab = window->currentTab();
    ASSERT_NE(tab, nullptr);
    std::vector<float> silenced = original;
    // The child silenced the first kFrames / 2 stereo frames, which are kFrames interleaved
    // values.
    std::fill(silenced.begin(), silenced.begin() + kFrames, 0.0f);
    EXPECT_EQ(Samples(tab->document()), silenced);
    EXPECT_TRUE(tab->modified());
    EXPECT_EQ(tab->suggestedPath(), QString::fromStdString(file));
    // A second offer finds nothing, so the recovered data is not offered again.
    EXPECT_EQ(window->offerRecovery(), 0); // offered once only
}

} // namespace
