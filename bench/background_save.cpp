// Saves one hour of 44.1 kHz stereo in the background while a Qt event loop
// runs a 1 ms timer, and reports the longest gap between two of its ticks
// (the loop's worst stall) and the save's time beside a blocking save's.
// The same loop left idle for three seconds first shows what the machine's
// own load costs.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/hour_source.hpp"
#include "core/velmaudio.h"
#include "core/velmbackground.h"

namespace {

// Holds the outcome of the background save; result starts at -2, which differs from the success
// value 1 checked after the loop, so a loop that ends without the finished event is reported as a
// failure.
struct Run {
    int result = -2;
    static int handler(const BLNotifyEvent *event, void *user)
    {
        // Every event other than the finished one is ignored, and the handler returns 1 in both
        // cases; the finished event's data1 holds the save's int32 result, and quitting makes the
        // second app.exec() return.
        if (event->event != VELMEVENT_BACKGROUND_FINISHED) return 1;
        static_cast<Run *>(user)->result = *static_cast<const int32_t *>(event->data1);
        QCoreApplication::quit();
        return 1;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const std::string source = velmbench::hour_source();
    const auto target = [](const char *name) {
        return (std::filesystem::temp_directory_path() / name).string();
    };
    VELMAUDIO doc = VELMAUDIO_Open(source.c_str(), "AUTO");
    if (!doc) {
        std::fprintf(stderr, "cannot open %s\n", source.c_str());
        return 1;
    }
    Run run;
    VELMAUDIO_AddEventHandler(doc, Run::handler, &run);

    QElapsedTimer clock;
    // All three values are nanoseconds since clock started; worst_at is the time of the tick that
    // opened the longest gap, not the one that closed it.
    qint64 last = 0, worst = 0, worst_at = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    // Each tick measures the gap since the previous tick, e.g. ticks at 4 ms and 27 ms record
    // worst = 23 ms with worst_at = 4 ms.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (now - last > worst) {
            worst = now - last;
            worst_at = last;
        }
        last = now;
    });
    clock.start();
    tick.start();
    // The first app.exec() runs the ticking loop idle for three seconds, and its worst gap is kept
    // as the baseline before the save.
    QTimer::singleShot(3000, &app, &QCoreApplication::quit);
    app.exec();
    const qint64 idle_worst = worst;

    const std::string background = target("velm-bench-background-save.wav");
    // A zero-delay single shot starts the save only once the second app.exec() is running; it
    // first clears the idle figures and restarts clock, and setting last to 0 matches the
    // restarted clock.
    QTimer::singleShot(0, [&] {
        worst = worst_at = 0;
        clock.restart();
        last = 0;
        if (!VELMAUDIO_StartSaveAs(doc, background.c_str(), "WAVE")) QCoreApplication::exit(1);
    });
    // exec() returns 1 only when StartSaveAs refused; otherwise the handler ends the loop, and
    // only a result of 1 counts as success.
    if (app.exec() != 0 || run.result != 1) {
        std::fprintf(stderr, "the background save failed (%d)\n", run.result);
        return 1;
    }
    const double background_s = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    tick.stop();

    const std::string blocking = target("velm-bench-blocking-save.wav");
    clock.restart();
    // The blocking save runs with no event loop, so only its duration is measured; its result
    // decides the exit status.
    const int saved = VELMAUDIO_SaveAs(doc, blocking.c_str(), "WAVE");
    const double blocking_s = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("one hour of 44.1 kHz stereo, 16-bit WAVE\n");
    std::printf("background save: %.2f s, longest event-loop stall %.1f ms from %.2f s (goal < 20 ms)\n",
                background_s, static_cast<double>(worst) / 1e6, static_cast<double>(worst_at) / 1e9);
    std::printf("idle event loop: longest stall %.1f ms over 3 s (the machine's own noise)\n",
                static_cast<double>(idle_worst) / 1e6);
    std::printf("blocking save:   %.2f s%s\n", blocking_s, saved ? "" : " (failed)");
    VELMAUDIO_Close(doc);
    std::filesystem::remove(background);
    std::filesystem::remove(blocking);
    return saved ? 0 : 1;
}
