// The editor's window driven with QTest on the offscreen platform over a
// one-hour 44.1 kHz stereo WAV: the time until the whole waveform is shown,
// the frame times of scrolling, zooming and dragging a selection, and the
// longest pause of the event loop while the document is saved.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "apps/editor/document_tab.hpp"
#include "apps/editor/main_window.hpp"
#include "apps/editor/startup.hpp"
#include "bench/hour_source.hpp"
#include "control/velminput.h"
#include "core/velmnavigation.h"

namespace {

// The number of timed frames per action; the selection drag below moves 8 pixels per frame, so it
// ends at x = 110 + 60 * 8 = 590.
constexpr int kFrames = 60;

double ms(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// times is taken by value, so sorting leaves the caller's vector alone; the median is the element
// at size / 2, e.g. index 30 of 60 sorted times, and the worst is the last one.
void report(const char *what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %7.2f ms   worst %7.2f ms   (%zu frames)\n", what, times[times.size() / 2], times.back(),
                times.size());
}

// Times step followed by a synchronous repaint of the view, kFrames times.
template <class Step> std::vector<double> frames(velm::AudioView &view, Step step)
{
    // Each time covers both the step and the synchronous repaint, so it includes the cost of
    // painting the new state.
    std::vector<double> times;
    for (int i = 0; i < kFrames; ++i) {
        QElapsedTimer clock;
        clock.start();
        step(i);
        view.repaint();
        times.push_back(ms(clock));
    }
    return times;
}

// The longest gap between ticks of a 1 ms timer while work runs.
template <class Work> double longest_stall(Work work)
{
    // work runs synchronously, so ticks are handled only between its event-processing points and
    // after it returns; the 20 ms wait lets those ticks arrive. The final term adds the time since
    // the last tick minus that wait, so a stall that no tick closed still counts.
    QElapsedTimer clock;
    double last = 0.0, longest = 0.0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, ms(clock) - last);
        last = ms(clock);
    });
    clock.start();
    tick.start(1);
    work();
    QTest::qWait(20);
    return std::max(longest, ms(clock) - last - 20.0);
}

} // namespace

int main(int argc, char **argv)
{
    // These variables are set before QApplication is built, so the offscreen platform is used and
    // the editor's data and settings go into the temporary directory.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velm-editor-bench"));
    const QString hour = QString::fromStdString(velmbench::hour_source());
    editor::start_library();
    {
        // The inner block destroys the window and its tabs before stop_library() runs.
        editor::MainWindow window;
        window.resize(1280, 640);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 1;

        QElapsedTimer clock;
        clock.start();
        // openFile returns null on failure; opened covers only the open, and the repaint after it
        // gives the first-paint time printed beside it.
        editor::DocumentTab *tab = window.openFile(hour);
        if (!tab) return 1;
        const double opened = ms(clock);
        tab->view().repaint();
        std::printf("%-28s %7.0f ms  (open %.0f ms, first paint %.0f ms)\n", "open to whole waveform", ms(clock), opened,
                    ms(clock) - opened);

        velm::AudioView &view = tab->view();
        VELMAUDIO doc = tab->document();
        // Scrolling is measured on a one-minute view, so each frame moves the view by a tenth of
        // its length.
        VELMAUDIO_Zoom(doc, 0, velmbench::kRate * 60);
        view.repaint();
        report("scroll (a tenth per frame)", frames(view, [doc](int) { VELMAUDIO_ZoomOffset(doc, VELMAUDIO_ViewLength(doc) / 10); }));
        VELMAUDIO_ZoomFullReset(doc);
        view.repaint();
        // Four zoom-ins follow four zoom-outs, so the view returns to the same zoom every eight
        // frames.
        report("zoom in and out", frames(view, [doc](int i) { i % 8 < 4 ? VELMAUDIO_ZoomIn(doc) : VELMAUDIO_ZoomOut(doc); }));
        VELMAUDIO_ZoomFullReset(doc);
        view.repaint();
        // The drag is pressed a third of the way down the view and released where the last move
        // left it.
        const int y = view.height() / 3;
        QTest::mousePress(&view, Qt::LeftButton, {}, {100, y});
        report("selection drag", frames(view, [&view, y](int i) { QTest::mouseMove(&view, {110 + i * 8, y}); }));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {110 + kFrames * 8, y});

        editor::Saver saver(&window);
        const QString copy = home.filePath(QStringLiteral("hour-copy.wav"));
        QElapsedTimer whole;
        whole.start();
        // ms(whole) is read after longest_stall returns, so the printed save time includes its 20
        // ms wait.
        const double save_stall = longest_stall([&] { saver.saveAs(*tab, copy, QStringLiteral("WAVE")); });
        std::printf("%-28s %7.0f ms  (save took %.0f ms)\n", "longest stall, save as", save_stall, ms(whole));
        whole.restart();
        const double format_stall =
            longest_stall([&] { saver.changeFormat(*tab, AUDIO_InitFormat(48000, 2, 16), nullptr); });
        std::printf("%-28s %7.0f ms  (change took %.0f ms)\n", "longest stall, 48 kHz", format_stall, ms(whole));
    }
    editor::stop_library();
    return 0;
}
