// Drawing documents onto offscreen Qt canvases.
#ifndef VELM_TESTS_VIEW_SUPPORT_HPP
#define VELM_TESTS_VIEW_SUPPORT_HPP

#include <QImage>
#include <array>
#include <string>
#include <vector>

#include "core/velmaudio.h"
#include "image_compare.hpp"
#include "render/view/velmdraw.h"
#include "testaudio.hpp"

namespace viewtest {

void ensure_application();

// Interleaved frames of a speech-like sound: voiced bursts with a gliding
// pitch and a few formant-like partials, separated by pauses.
std::vector<float> speech_like(int rate, int channels, double seconds);

// A Qt canvas of the given size; destroyed with the holder.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    VELMCANVAS get() const { return canvas_; }
    // VELMAUDIO_Draw between the host's begin and end of painting.
    int draw(VELMAUDIO doc, _VELMRECT *changed = nullptr);
    QImage output() const;

private:
    VELMCANVAS canvas_;
};

// A rectangle's left, top, right and bottom, to compare in one check.
using Edges = std::array<int, 4>;
inline Edges edges(const _VELMRECT &r) { return {r.left, r.top, r.right, r.bottom}; }

// Opens a WAV file written from frames; null on failure.
VELMAUDIO open_audio(const std::string &path, const std::vector<float> &frames, int rate, int channels);

} // namespace viewtest

#endif
