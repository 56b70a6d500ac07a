// The example editor driven through its widgets as a user would: drag,
// keys, playback to the virtual device and saving, checked on the samples;
// and the view's repaint and pointer-shape behaviour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "control/velminput.h"
#include "core/velmbackground.h"
#include "edit/velmselection.h"
#include "qt/graphview.h"
#include "shell.hpp"
#include "sound/sound_support.hpp"
#include "shell_driving.hpp"

namespace {

// Sample rate of the generated file; kFrames is tied to it, so the idle test's kFrames / 4 and
// kFrames / 2 fall at frames 2000 and 4000.
constexpr int kRate = 8000;
// Counted in frames, not floats: the interleaved two-channel buffers compared below hold 2 *
// kFrames = 16000 values.
constexpr int64_t kFrames = kRate; // one second of stereo

// Counts the paint events that reach the widget it is installed on. Returning false passes every
// event on to that widget, so watching does not change what gets painted.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// file, played and dir come from velmtest::PlaybackFiles. Each test builds a fresh Shell on the
// file written in SetUp.
class QtShell : public ::testing::Test, protected velmtest::PlaybackFiles {
protected:
    static void SetUpTestSuite()
    {
        // argc and argv are static because QApplication keeps references to them for its whole
        // life. The application is made once and never deleted, so it outlives every test in the
        // suite.
        static int argc = 1;
        static char name[] = "test_qt_widgets";
        static char *argv[] = {name, nullptr};
        static auto *application = new QApplication(argc, argv);
        (void)application;
        VELMPLAY_Initialize();
    }

    void SetUp() override
    {
        ASSERT_TRUE(velmtest::write_audio(file, velmtest::sine(kRate, 2, kFrames, 300.0, 0.5), kRate, 2));
        // Reading the file back, rather than keeping the generated floats, lets later checks
        // demand exact equality, because the document loads these same stored values.
        original = velmtest::read_audio(file); // as stored: 16-bit
        shell = std::make_unique<Shell>(QString::fromStdString(file));
        ASSERT_NE(shell->document(), nullptr);
        shell->resize(640, 320);
        shell->show();
        // Points from OnChannel and the paint counts only make sense once the window is exposed.
        // The short wait lets startup events drain.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        QTest::qWait(100);
    }

    std::vector<float> Samples() const
    {
        VELMAUDIO doc = shell->document();
        // Two floats per frame, matching the interleaved layout of original, so the two vectors
        // compare directly.
        std::vector<float> out(static_cast<size_t>(VELMAUDIO_NumSamples(doc) * 2));
        AUDIOSIGNAL_GetMaskedSamples(VELMAUDIO_GetAudioSignal(doc), 0x3, 0, out.data(), VELMAUDIO_NumSamples(doc));
        return out;
    }

    QPoint OnChannel(int x) const { return velmtest::on_channel(view(), x); }
    void Drag(QPoint from, QPoint to) { velmtest::drag(view(), from, to); }

    velm::AudioView &view() const { return shell->view(); }

    std::vector<float> original;
    std::unique_ptr<Shell> shell;
};

TEST_F(QtShell, SelectsCutsUndoesPlaysAndSaves)
{
    QSignalSpy cursor(&view().events(), &velm::DocumentEvents::cursorMoved);
    const QPoint from = OnChannel(200), to = OnChannel(400);
    // A negative y means no channel lies at that x, and every later drag would miss.
    ASSERT_GE(from.y(), 0);
    Drag(from, to);
    VELMAUDIO doc = shell->document();
    ASSERT_TRUE(VELMAUDIO_HasSelection(doc));
    EXPECT_GE(cursor.count(), 1);
    const int64_t begin = VELMAUDIO_SelectionBegin(doc), end = VELMAUDIO_SelectionEnd(doc);
    ASSERT_LT(begin, end);
    QTest::qWait(100);
    // The wait lets the time widget catch up with the cursor moved by the drag before the two are
    // compared.
    EXPECT_EQ(shell->time().position(), VELMAUDIO_GetCursorPosition(doc));
    EXPECT_EQ(shell->time().height(), shell->time().sizeHint().height());

    QTest::keyClick(&view(), Qt::Key_X, Qt::ControlModifier);
    std::vector<float> cut = original;
    // Frames begin to end are removed as floats 2*begin to 2*end. For a selection of 1000..3000
    // this erases floats 2000 through 5999.
    cut.erase(cut.begin() + begin * 2, cut.begin() + end * 2);
    EXPECT_EQ(Samples(), cut);
    // Undo restores the full signal, so the playback below must reproduce original exactly.
    QTest::keyClick(&view(), Qt::Key_Z, Qt::ControlModifier);

    QTest::keyClick(&view(), Qt::Key_Space);
    // WaitFor polls the predicate. The qWait inside keeps the Qt loop running so the end of
    // playback can be delivered and the document's player can become null.
    EXPECT_TRUE(soundtest::WaitFor([&] {
        QTest::qWait(5);
        return VELMAUDIO_Player(doc) == nullptr;
    }));
    // The device's last period is padded with silence.
    const std::vector<float> heard = velmtest::read_audio(played);
    ASSERT_GE(heard.size(), original.size());
    // Only the first original.size() floats are compared, which skips the padding at the end.
    EXPECT_EQ(std::vector<float>(heard.begin(), heard.begin() + static_cast<long>(original.size())), original);

    // The same two points select the same range again, so after cutting, the document must have
    // the length of cut.
    Drag(from, to);
    QTest::keyClick(&view(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&view(), Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S writes back to file, so reading the file must give the document's current samples.
    EXPECT_EQ(velmtest::read_audio(file), Samples());
    EXPECT_EQ(Samples().size(), cut.size());
}

// Background work reports through the shell's Qt loop, as Qt signals.
TEST_F(QtShell, SavesInTheBackgroundThroughTheEventLoop)
{
    QSignalSpy finished(&view().events(), &velm::DocumentEvents::backgroundFinished);
    const std::string copy = dir.file("copy.wav");
    // Saving to a separate path leaves file untouched. Completion is awaited through the signal
    // rather than through the call's return.
    ASSERT_TRUE(VELMAUDIO_StartSaveAs(shell->document(), copy.c_str(), "WAVE"));
    // wait runs the event loop for up to ten seconds, and that loop is what delivers the
    // background result.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 1);
    // The shell's document is unmodified here, so the copy must equal the stored samples.
    EXPECT_EQ(velmtest::read_audio(copy), original);
}

// A refused close leaves the handle its reference, so it can close later.
TEST_F(QtShell, RefusedCloseKeepsTheHandlesReference)
{
    velm::Document doc = velm::Document::open(QString::fromStdString(file));
    // Reverse runs only if the selection succeeded. It leaves the document modified, so closing it
    // raises the modified-close event.
    ASSERT_TRUE(VELMAUDIO_SelectAudio(doc.get(), 0, 100) && VELMAUDIO_Reverse(doc.get(), "Reverse"));
    velm::DocumentEvents events(doc.get());
    // The handler refuses only VELMEVENT_CLOSE_MODIFIED and allows every other event.
    QObject::connect(&events, &velm::DocumentEvents::aboutToHappen,
                     [](quint32 code, void *, void *, bool *allow) { *allow = code != VELMEVENT_CLOSE_MODIFIED; });
    velm::Document shared(VELMAUDIO_Reference(doc.get()));
    EXPECT_TRUE(shared.close()); // another reference: no question
    // close must be refused. reset is evaluated only because close returned false, and it must be
    // refused too.
    EXPECT_FALSE(doc.close() || doc.reset());
    EXPECT_TRUE(VELMAUDIO_GetStatus(doc.get()) & STATUS_MODIFIED);
    // Detaching removes the refusing handler, so the next close goes through and clears the
    // handle.
    events.detach();
    EXPECT_TRUE(doc.close() && !doc.get());
}

TEST_F(QtShell, IdleViewPaintsNothingAndPointerFollowsObjects)
{
    VELMAUDIO doc = shell->document();
    // With 8000 frames this selects 2000 to 4000, giving the scan below a selection-begin handle
    // to find.
    VELMAUDIO_SelectAudio(doc, kFrames / 4, kFrames / 2);
    QTest::qWait(100);
    PaintCounter counter;
    // The filter is installed only after the selection has settled, so paints caused by selecting
    // are not counted.
    view().installEventFilter(&counter);
    QTest::qWait(1000);
    EXPECT_EQ(counter.paints, 0);

    QPoint edge(-1, -1);
    // Scans row by row. Both loop conditions test edge.y(), so the scan stops at the first
    // matching pixel.
    for (int y = 0; y < view().height() && edge.y() < 0; ++y)
        for (int x = 0; x < view().width() && edge.y() < 0; ++x)
            if (VELMOBJECT_IS(view().objectAt(QPointF(x, y)), VELMOBJECT_SELECTION_BEGIN)) edge = {x, y};
    ASSERT_GE(edge.y(), 0) << "no selection handle drawn";
    QTest::mouseMove(&view(), edge);
    EXPECT_EQ(view().cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(&view(), OnChannel(100));
    EXPECT_EQ(view().cursor().shape(), Qt::IBeamCursor);
    // The filter is still installed, so zooming in must produce at least one paint.
    VELMAUDIO_ZoomIn(doc);
    QTest::qWait(50);
    EXPECT_GE(counter.paints, 1);
}

TEST_F(QtShell, GraphViewZoomsToADraggedBox)
{
    velm::GraphView view;
    VELMGRAPH graph = view.graph();
    // 100 real values at x = 0..99 with y = sin(0.1 i), which spans about 1.6 periods.
    const int id = VELMGRAPH_CreateDataSet(graph, VELMGRAPH_KIND_REAL, 100);
    std::vector<float> y(100);
    for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<float>(std::sin(0.1 * static_cast<double>(i)));
    ASSERT_TRUE(VELMGRAPH_SetRealData(graph, id, 0.0, 99.0, y.data(), 100));
    VELMGRAPH_SetAutoScale(graph, 0, 1);
    VELMGRAPH_SetAutoScale(graph, 1, 1);
    VELMGRAPH_ResetZoom(graph);
    view.resize(view.sizeHint());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::qWait(50);
    // state is read again at the end, so it reflects the view after the drag.
    const VELMGRAPHSTATE *state = VELMGRAPH_GetState(graph);
    const double width = state->viewXMax - state->viewXMin;
    const QPoint centre = view.rect().center();
    QSignalSpy pressed(&view, &velm::GraphView::pressed);
    // An 80 by 40 box centred on the view, pressed, moved and released with the left button.
    QTest::mousePress(&view, Qt::LeftButton, {}, centre - QPoint(40, 20));
    QTest::mouseMove(&view, centre + QPoint(40, 20));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, centre + QPoint(40, 20));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].toInt(), VELMGRAPH_OVER_PLOT);
    // Zooming to the box must narrow the visible x range below its width before the drag.
    EXPECT_LT(state->viewXMax - state->viewXMin, width);
}

} // namespace
