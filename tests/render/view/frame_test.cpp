// Frames: partial redraws, the draw entry point's rules and its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "view_support.hpp"

namespace {

// Sample rate of every sound written in this file.
constexpr int kRate = 8000;

// Collects every event code delivered to the document, in order. Event 0x2001E gets answer as its
// result and first runs on_before_draw, which lets a test act in the middle of a draw; every other
// event gets 1.
struct Events {
    std::vector<uint32_t> codes;
    int answer = 1;
    std::function<void()> on_before_draw;
    static int handler(const BLNotifyEvent *event, void *user)
    {
        auto *self = static_cast<Events *>(user);
        self->codes.push_back(event->event);
        if (event->event == 0x2001E && self->on_before_draw) self->on_before_draw();
        return event->event == 0x2001E ? self->answer : 1;
    }
    long count(uint32_t code) const { return std::count(codes.begin(), codes.end(), code); }
};

// While alive, this routes debug messages into lines; the destructor detaches the sink, so only
// one capture should be live at a time.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() { BLDEBUG_SetSink(sink, this); }
    ~LogCapture() { BLDEBUG_SetSink(nullptr, nullptr); }
    static void sink(int, int, const char *message, void *user) { static_cast<LogCapture *>(user)->lines.emplace_back(message); }
    // Matches a whole message exactly, not a substring.
    bool saw(const std::string &text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }
};

class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("speech.wav");
        doc = viewtest::open_audio(path, viewtest::speech_like(kRate, 2, 4.0), kRate, 2);
        ASSERT_NE(doc, nullptr);
        // The handler keeps the address of the events member. TearDown closes the document before
        // the fixture's members are destroyed, so the pointer stays valid for every event.
        VELMAUDIO_AddEventHandler(doc, Events::handler, &events);
    }
    void TearDown() override { VELMAUDIO_Close(doc); }

    velmtest::TempDir dir;
    std::string path;
    VELMAUDIO doc = nullptr;
    Events events;
};

// A document scrolled from one window to another equals a fresh one drawn at the second.
void expect_scroll_matches_full_draw(const std::string &path, uint32_t flags, int64_t from, int64_t to, int64_t length)
{
    // Two separate documents of one file, so drawing one leaves no cached state in the other.
    VELMAUDIO scrolled = VELMAUDIO_Open(path.c_str(), "AUTO");
    VELMAUDIO direct = VELMAUDIO_Open(path.c_str(), "AUTO");
    ASSERT_TRUE(scrolled && direct);
    viewtest::Canvas a(700, 300), b(700, 300);
    for (VELMAUDIO doc : {scrolled, direct}) VELMAUDIO_SetDrawProperty(doc, 2, static_cast<int32_t>(flags));
    ASSERT_TRUE(VELMAUDIO_Zoom(scrolled, from, from + length));
    ASSERT_TRUE(a.draw(scrolled));
    ASSERT_TRUE(VELMAUDIO_Zoom(scrolled, to, to + length));
    _VELMRECT changed{};
    // The second draw reports its changed area, which must span the whole 700-pixel width.
    ASSERT_TRUE(a.draw(scrolled, &changed));
    EXPECT_EQ(changed.width, 700);
    ASSERT_TRUE(VELMAUDIO_Zoom(direct, to, to + length));
    ASSERT_TRUE(b.draw(direct));
    EXPECT_TRUE(velmtest::ImagesMatch(a.output(), b.output(), "scrolled", {0, 0.0}))
        << "flags " << flags << " from " << from << " to " << to;
    VELMAUDIO_Close(scrolled);
    VELMAUDIO_Close(direct);
}

// Waveforms, spectrograms, the navigator, and a transparent view (uncovered columns cleared).
TEST_F(Frame, ScrollingEqualsAFullRedraw)
{
    // Each row gives flags, first window start, second window start and window length. For
    // example, the first row moves 4000..12000 to 4900..12900. Rows cover backward scrolls (9000
    // to 7777) and shifts of a few samples in a 60-sample window.
    const struct {
        uint32_t flags;
        int64_t from, to, length;
    } scrolls[] = {{0x1 | 0xC, 4000, 4900, 8000},
                   {0x1 | 0xC, 9000, 7777, 8000},
                   {0x1, 2000, 2061, 5000},
                   {0x1 | 0xC, 3000, 3003, 60},
                   {0x3 | 0xC | 0x4000, 4000, 5200, 8000},
                   {0x2 | 0xC, 12000, 11000, 6000},
                   {0x1 | 0xC | 0x1000000, 4000, 4900, 8000},
                   {0x1 | 0xC | 0x1000000, 9000, 7777, 8000}};
    for (const auto &s : scrolls) expect_scroll_matches_full_draw(path, s.flags, s.from, s.to, s.length);
}

TEST_F(Frame, RedrawIsNeededUntilDrawnAfterAResizeOrAFreeing)
{
    viewtest::Canvas canvas(500, 200);
    EXPECT_TRUE(VELMAUDIO_RedrawNeeded(canvas.get(), doc));
    // The first draw builds the renderer, so memory use must grow.
    const int64_t before = VELMAUDIO_SizeInMemory(doc);
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_GT(VELMAUDIO_SizeInMemory(doc), before);
    EXPECT_FALSE(VELMAUDIO_RedrawNeeded(canvas.get(), doc));
    EXPECT_FALSE(VELMAUDIO_RedrawNeeded(nullptr, doc));
    ASSERT_TRUE(VELMCANVAS_ResizeCanvas(canvas.get(), 400, 200));
    EXPECT_TRUE(VELMAUDIO_RedrawNeeded(canvas.get(), doc));
    ASSERT_TRUE(canvas.draw(doc));
    VELMSTATE_NotifyChanges(doc, 0);
    EXPECT_TRUE(VELMAUDIO_RedrawNeeded(canvas.get(), doc));
    // Freeing memory drops the renderer: the next draw renders.
    EXPECT_TRUE(VELMAUDIO_FreeMemory(doc));
    EXPECT_TRUE(VELMAUDIO_RedrawNeeded(canvas.get(), doc));
    EXPECT_TRUE(canvas.draw(doc));
}

// A draw with nothing changed reports no pixels and no frame events.
TEST_F(Frame, DrawWithoutChangesTouchesNothing)
{
    viewtest::Canvas canvas(500, 200);
    ASSERT_TRUE(canvas.draw(doc));
    events.codes.clear();
    // Every field is prefilled with a nonzero value, so the sum of 0 proves the draw wrote zeros
    // into all six.
    _VELMRECT changed{1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(canvas.draw(doc, &changed));
    EXPECT_EQ(changed.left + changed.top + changed.width + changed.height + changed.right + changed.bottom, 0);
    EXPECT_EQ(events.count(0x2001E) + events.count(0x2001F), 0);
}

TEST_F(Frame, RecursiveAndLockedDrawsDeclineEditsAreRedrawn)
{
    viewtest::Canvas canvas(500, 200);
    LogCapture log;
    int inner = -1;
    // The hook draws again from inside the outer draw's 0x2001E event. The inner call must answer
    // 0 and log, while the outer draw still completes.
    events.on_before_draw = [&] { inner = VELMAUDIO_Draw(canvas.get(), doc, nullptr); };
    EXPECT_TRUE(canvas.draw(doc));
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(log.saw("VELMAUDIO_Draw: Recursive call to VELMAUDIO_Draw!"));
    EXPECT_FALSE(VELMAUDIO_RedrawNeeded(canvas.get(), doc));
    // Edits are redrawn even when the view stays.
    events.on_before_draw = nullptr;
    VELMAUDIO_SetDrawProperty(doc, 2, 0x1 | 0xC);
    ASSERT_TRUE(canvas.draw(doc));
    const QImage before = canvas.output();
    AUDIOSIGNAL_PIPE *pipe = AUDIOSIGNAL_CreatePipe(VELMAUDIO_GetAudioSignal(doc), 0);
    // 4000 stereo frames take 2 * 4000 floats. The view window stays put, yet the picture must
    // change.
    const std::vector<float> loud(2 * 4000, 0.95f);
    ASSERT_EQ(AUDIOSIGNAL_AppendToPipe(pipe, loud.data(), 4000), 4000);
    AUDIOSIGNAL_ClosePipe(pipe);
    VELMSTATE_NotifyChanges(doc, 0);
    ASSERT_TRUE(canvas.draw(doc));
    EXPECT_GT(velmtest::CountDifferences(before, canvas.output()), 1000);
    // A draw declines while a writer holds the signal; the change stays pending.
    ASSERT_TRUE(canvas.draw(doc));
    AUDIOSIGNAL *signal = VELMAUDIO_GetAudioSignal(doc);
    AUDIOSIGNAL_PIPE *held = AUDIOSIGNAL_CreatePipe(signal, 0);
    ASSERT_NE(held, nullptr);
    // A long append, 400000 stereo frames, widens the time the writer holds the signal. The same
    // pipe is reused, so each attempt appends again.
    const std::vector<float> block(2 * 400000, 0.25f);
    // Appends hold the signal for writing; draw until one draw meets one.
    bool declined = false;
    // Up to 40 writer threads are tried in turn. The main thread keeps marking changes and drawing
    // until the writer ends or one draw answers 0 with the exact lock message as its newest log
    // line.
    for (int attempt = 0; attempt < 40 && !declined; ++attempt) {
        std::atomic<bool> done{false};
        std::thread writer([&] {
            AUDIOSIGNAL_AppendToPipe(held, block.data(), 400000);
            done = true;
        });
        while (!done && !declined) {
            VELMSTATE_NotifyChanges(doc, 0);
            const size_t before = log.lines.size();
            const int drawn = canvas.draw(doc);
            declined = !drawn && log.lines.size() > before &&
                       log.lines.back() == "VELMAUDIO_Draw: Audio Signal Object locked ... re-scheduling draw!";
        }
        // The join happens before the next attempt and before the pipe is closed, so no append
        // outlives the pipe.
        writer.join();
    }
    AUDIOSIGNAL_ClosePipe(held);
    ASSERT_TRUE(declined);
    // The declined draw left its change pending, and once the writer is gone the draw succeeds.
    EXPECT_TRUE(VELMAUDIO_RedrawNeeded(canvas.get(), doc));
    EXPECT_TRUE(canvas.draw(doc));
}

// Spectrogram columns wider than a transform: 20 ms bursts of 2 kHz every 200 ms, a sweep.
class WideColumns : public ::testing::Test {
protected:
    // Averaging is a global setting changed by draw(), so it is reset for later tests.
    void TearDown() override { BLSETTINGS_ChangeEx(nullptr, "libvelm.spectral.average=0"); }
    // Samples sound(t) at kRate into a mono file, plus a deterministic term of amplitude 1e-3. For
    // example, 600 seconds gives 4,800,000 frames. Each call overwrites the same sound.wav.
    std::string write(double seconds, double (*sound)(double t))
    {
        std::vector<float> frames(static_cast<size_t>(seconds * kRate));
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = static_cast<float>(sound(static_cast<double>(i) / kRate) + 1e-3 * std::sin(i * i * 0.61803));
        EXPECT_TRUE(velmtest::write_audio(dir.file("sound.wav"), frames, kRate, 1));
        return dir.file("sound.wav");
    }
    // The spectrogram lane of the whole sound, or of from .. to, in grey levels.
    QImage draw(const std::string &path, bool average, int64_t from = 0, int64_t to = 0)
    {
        BLSETTINGS_ChangeEx(nullptr, "libvelm.spectral.average=%d", average ? 1 : 0);
        VELMAUDIO doc = VELMAUDIO_Open(path.c_str(), "AUTO");
        viewtest::Canvas canvas(700, 300);
        _VELMRECT lane{};
        // The chain short-circuits: with to == 0 no zoom happens and the whole sound is shown. The
        // lane rectangle is read only after a successful draw.
        EXPECT_TRUE(VELMAUDIO_SetDrawProperty(doc, 2, 0x2 | 0xC) && (to == 0 || VELMAUDIO_Zoom(doc, from, to)) &&
                    canvas.draw(doc) && VELMAUDIO_GetDrawAreaRect(doc, 1, &lane));
        VELMAUDIO_Close(doc);
        return canvas.output().copy(lane.left, lane.top, lane.width, lane.height).convertToFormat(QImage::Format_Grayscale8);
    }
    velmtest::TempDir dir;
};

TEST_F(WideColumns, BurstsShowInEveryColumnOnlyWhenAveraged)
{
    const std::string path =
        write(600.0, [](double t) { return std::fmod(t, 0.2) < 0.02 ? 0.5 * std::sin(2 * M_PI * 2000 * t) : 0.0; });
    // Averaged, the bursts show in every column of the tone's row (the last starts at the sound's end).
    const QImage lane = draw(path, true);
    for (int x = 0; x + 1 < lane.width(); ++x) EXPECT_GE(qGray(lane.pixel(x, lane.height() / 2)), 128) << x;
    // Narrow columns are unchanged, and scrolling equals a full redraw.
    EXPECT_EQ(velmtest::CountDifferences(draw(path, false, 0, 8000), draw(path, true, 0, 8000)), 0);
    // Averaging is left on, because expect_scroll_matches_full_draw opens its own documents and
    // reads the setting; TearDown resets it.
    BLSETTINGS_ChangeEx(nullptr, "libvelm.spectral.average=1");
    expect_scroll_matches_full_draw(path, 0x2 | 0xC, 100000, 160000, 1000000);
    expect_scroll_matches_full_draw(path, 0x3 | 0xC | 0x4000, 900000, 870000, 1000000);
}

} // namespace
