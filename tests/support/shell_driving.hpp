// For the tests that drive a shell on the Qt widgets: pointer gestures on
// an audio view, and a tone file with the virtual device playing into a file.
#ifndef VELM_TESTS_SHELL_DRIVING_HPP
#define VELM_TESTS_SHELL_DRIVING_HPP

#include <QTest>
#include <string>

#include "control/velminput.h"
#include "qt/audioview.h"
#include "sound/sound_support.hpp"
#include "testaudio.hpp"

namespace velmtest {

// Where a shell test's tone lives, and playback into played at eight times
// the speed through the virtual device while the object lives.
struct PlaybackFiles {
    TempDir dir;
    const std::string file = dir.file("tone.wav");
    const std::string played = dir.file("played.wav");
    soundtest::Setting device{"libvelm.playback.devicename", "Virtual Device"};
    soundtest::Setting speed{"libvelm.sound.virtual.speed", "8"};
    soundtest::Setting output{"libvelm.sound.virtual.playbackfile", played};
};

// A point on a channel's lane at x (outside its channel-select band); -1, -1 when none.
inline QPoint on_channel(const velm::AudioView &view, int x)
{
    for (int y = 0; y < view.height(); ++y) {
        const quint32 code = view.objectAt(QPointF(x, y));
        if (VELMOBJECT_IS(code, VELMOBJECT_CHANNEL) && !VELMOBJECT_IS(code, VELMOBJECT_SELECT_BAND)) return {x, y + 4};
    }
    return {-1, -1};
}

// Presses the left button at from, moves in four steps and releases at to.
inline void drag(velm::AudioView &view, QPoint from, QPoint to)
{
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) QTest::mouseMove(&view, from + (to - from) * i / 4);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
}

} // namespace velmtest

#endif
