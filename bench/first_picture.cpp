// The time from the open of a long compressed file to its first picture
// (the document drawn offscreen at 1920x400), with the decode going on in
// the background, then the time until the decode has brought in every part;
// beside them, the blocking open the command-line tool makes.
//
//   bench_first_picture FILE     (run with QT_QPA_PLATFORM=offscreen)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QThread>
#include <cstdio>

#include "core/velmaudio.h"
#include "core/velmevents.h"
#include "core/velmstate.h"
#include "render/view/velmdraw.h"

namespace {

double ms(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

bool draw(VELMCANVAS canvas, VELMAUDIO doc)
{
    QPainter painter;
    VELMCANVAS_BeginDraw(canvas, &painter);
    const int ok = VELMAUDIO_Draw(canvas, doc, nullptr);
    VELMCANVAS_EndDraw(canvas);
    return ok != 0;
}

int count_part(const BLNotifyEvent *event, void *parts)
{
    *static_cast<int *>(parts) += event->event == VELMEVENT_DECODED_PART;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_first_picture FILE\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    VELMCANVAS canvas = VELMCANVAS_CreateCanvasQT(nullptr, 1920, 400);
    VELMCANVAS_ResizeCanvas(canvas, 1920, 400);

    QElapsedTimer clock;
    clock.start();
    VELMAUDIO doc = VELMAUDIO_OpenEx(argv[1], "AUTO", VELMAUDIO_OPEN_DECODE_IN_BACKGROUND);
    if (!doc || !draw(canvas, doc)) return 1;
    const double first = ms(clock);
    int parts = 0;
    VELMAUDIO_AddEventHandler(doc, count_part, &parts);
    while (VELMAUDIO_GetStatus(doc) & STATUS_DECODING) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    const double decoded = ms(clock);
    if (!draw(canvas, doc)) return 1;
    std::printf("%-34s %7.0f ms\n", "open to first picture", first);
    std::printf("%-34s %7.0f ms  (%d parts, whole picture %.0f ms)\n", "open to the end of the decode", decoded, parts,
                ms(clock));
    VELMAUDIO_Close(doc);

    clock.restart();
    doc = VELMAUDIO_Open(argv[1], "AUTO");
    if (!doc || !draw(canvas, doc)) return 1;
    std::printf("%-34s %7.0f ms\n", "blocking open to whole picture", ms(clock));
    VELMAUDIO_Close(doc);
    VELMCANVAS_DestroyCanvas(canvas);
    return 0;
}
