/*
 * Support for the view tests: a synthetic speech-like signal, a wrapper around a Qt-backed library
 * canvas, and a helper that writes frames to a file and opens it as a document. Canvas::draw
 * brackets VELMAUDIO_Draw between the canvas's begin and end calls, and output reads the canvas's
 * pixmap back as a QImage for pixel comparison. Every Canvas calls ensure_application before
 * creating its library canvas, so the Qt application exists before any painting.
 */
#include "view_support.hpp"

#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "gui_application.hpp"
#include "testaudio.hpp"

namespace viewtest {

void ensure_application() { MakeGuiApplication(); }

std::vector<float> speech_like(int rate, int channels, double seconds)
{
    const auto frames = static_cast<int64_t>(seconds * rate);
    std::vector<float> out(static_cast<size_t>(frames * channels));
    double phase = 0.0;
    for (int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Syllables of 0.25 s with 0.1 s pauses.
        const double cycle = std::fmod(t, 0.35);
        // Each 0.35 s cycle has a 0.25 s half-sine burst and then 0.1 s of silence; at cycle 0.125
        // the envelope is sin(pi/2) = 1, its peak.
        const double envelope = cycle < 0.25 ? std::sin(M_PI * cycle / 0.25) : 0.0;
        // The pitch glides between 60 and 180 Hz, once every 1/0.7 s.
        const double pitch = 120.0 + 60.0 * std::sin(2.0 * M_PI * 0.7 * t);
        // The phase is accumulated rather than computed from t, so the changing pitch gives a
        // continuous wave with no jumps.
        phase += 2.0 * M_PI * pitch / rate;
        double v = 0.0;
        for (int h = 1; h <= 12; ++h) {
            const double f = h * pitch;
            // The partials are weighted by two bumps centred near 700 Hz and 1800 Hz, on top of a
            // floor of 0.15 that falls off as 1/h.
            const double formant = std::exp(-std::pow((f - 700.0) / 300.0, 2)) + 0.5 * std::exp(-std::pow((f - 1800.0) / 400.0, 2));
            v += (0.15 + formant) / h * std::sin(h * phase);
        }
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i * channels + c)] = static_cast<float>(0.45 * envelope * v * (1.0 - 0.12 * c));
    }
    return out;
}

Canvas::Canvas(int width, int height)
{
    ensure_application();
    canvas_ = VELMCANVAS_CreateCanvasQT(nullptr, width, height);
    // A host sizes its canvas before the first paint.
    VELMCANVAS_ResizeCanvas(canvas_, width, height);
}

Canvas::~Canvas() { VELMCANVAS_DestroyCanvas(canvas_); }

int Canvas::draw(VELMAUDIO doc, _VELMRECT *changed)
{
    QPainter painter;
    VELMCANVAS_BeginDraw(canvas_, &painter);
    const int result = VELMAUDIO_Draw(canvas_, doc, changed);
    VELMCANVAS_EndDraw(canvas_);
    return result;
}

QImage Canvas::output() const
{
    const auto *pixmap = static_cast<const QPixmap *>(VELMCANVAS_GetOutputHandle(canvas_));
    int width = 0, height = 0;
    VELMCANVAS_GetDimension(canvas_, &width, &height);
    // The pixmap is cropped to the canvas's dimensions and converted to RGB32, so images compare
    // pixel by pixel whatever the pixmap's own format; without a pixmap an empty image is
    // returned.
    return pixmap ? pixmap->toImage().copy(0, 0, width, height).convertToFormat(QImage::Format_RGB32) : QImage();
}

VELMAUDIO open_audio(const std::string &path, const std::vector<float> &frames, int rate, int channels)
{
    // On a failed write no open is attempted and the caller gets null, which the fixtures assert
    // against.
    if (!velmtest::write_audio(path, frames, rate, channels)) return nullptr;
    return VELMAUDIO_Open(path.c_str(), "AUTO");
}

} // namespace viewtest
