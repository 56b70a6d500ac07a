// The time display on real documents: read-out, edit mode, keys, pointer areas.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "view_support.hpp"
#include "../sound/sound_support.hpp"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "core/velmtimeconv.h"
#include "widgets/display/velmdisplay.h"

namespace {

constexpr int kRate = 44100;
constexpr int kWidth = 320, kHeight = 48;

struct EventLog {
    std::vector<uint32_t> seen;
    int answer_before_edit = 1;
    static int Handle(const BLNotifyEvent *event, void *user)
    {
        auto *log = static_cast<EventLog *>(user);
        if (event->event >= 0x20048 && event->event <= 0x2004D) {
            log->seen.push_back(event->event);
            if (event->event == VELMDISPLAY_EVENT_BEFOREEDIT)
                return log->answer_before_edit;
        }
        return 1;
    }
};

// Polls until done() holds, delivering this thread's timer ticks; false when it never did.
template <class Done> bool Settle(Done done)
{
    return soundtest::WaitFor([&] {
        QCoreApplication::processEvents();
        return done();
    });
}

class Display : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewtest::ensure_application();
        display = VELMDISPLAY_Create();
        ASSERT_NE(display, nullptr);
        BLNOTIFY_AddDefaultHandler(EventLog::Handle, &log);
    }
    void TearDown() override
    {
        BLNOTIFY_DelDefaultHandler(EventLog::Handle, &log);
        VELMDISPLAY_Destroy(display);
        for (VELMAUDIO doc : docs)
            VELMAUDIO_Close(doc);
    }

    // A two-second stereo document attached to the display, shown in the unit (draw property 5).
    VELMAUDIO Attach(int unit = 1)
    {
        const std::string path = dir.file("doc" + std::to_string(docs.size()) + ".wav");
        VELMAUDIO doc = viewtest::open_audio(path, viewtest::speech_like(kRate, 2, 2.0), kRate, 2);
        EXPECT_NE(doc, nullptr);
        if (doc) {
            docs.push_back(doc);
            VELMAUDIO_SetDrawProperty(doc, 5, unit);
            VELMDISPLAY_SetVelmAudio(display, doc);
            VELMDISPLAY_Update(display);
        }
        return doc;
    }

    QImage Draw()
    {
        viewtest::Canvas canvas(kWidth, kHeight);
        QPainter painter;
        VELMCANVAS_BeginDraw(canvas.get(), &painter);
        _VELMRECT out{};
        EXPECT_TRUE(VELMDISPLAY_Draw(canvas.get(), display, &out));
        VELMCANVAS_EndDraw(canvas.get());
        int width = 0, height = 0;
        VELMCANVAS_GetDimension(canvas.get(), &width, &height);
        EXPECT_EQ((std::pair{out.width, out.height}), (std::pair{width, height}));
        return canvas.output();
    }

    // Types a text from a fresh edit mode; whether every key was taken.
    bool TypeFresh(const std::string &keys)
    {
        VELMDISPLAY_CancelEdit(display);
        EXPECT_TRUE(VELMDISPLAY_EnterEdit(display));
        bool taken = true;
        for (char c : keys)
            taken = VELMDISPLAY_KeyPressed(display, c) && taken;
        return taken;
    }

    void Click(int x, int y)
    {
        VELMDISPLAY_MouseMove(display, x, y, 0);
        VELMDISPLAY_MouseDown(display, x, y, VELMDISPLAY_BUTTON_PRIMARY);
        VELMDISPLAY_MouseUp(display, x, y, 0);
    }

    velmtest::TempDir dir;
    VELMDISPLAY display = nullptr;
    std::vector<VELMAUDIO> docs;
    EventLog log;
};

TEST_F(Display, WithoutDocumentOrHandle)
{
    EXPECT_EQ((std::pair{VELMDISPLAY_GetPosition(display), VELMDISPLAY_GetUnit(display)}), (std::pair{int64_t{0}, 1}));
    EXPECT_TRUE(VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_BLANK);
    EXPECT_FALSE(VELMDISPLAY_EnterEdit(display)) << "edit mode needs a document";
    EXPECT_FALSE(VELMDISPLAY_MouseWheel(display, 0, 0, 0));
    EXPECT_TRUE(VELMDISPLAY_RedrawNeeded(display));
    EXPECT_TRUE(velmtest::MatchesGolden(Draw(), "display_nodoc"));
    EXPECT_FALSE(VELMDISPLAY_RedrawNeeded(display));
    EXPECT_FALSE(VELMDISPLAY_Destroy(nullptr));
    EXPECT_FALSE(VELMDISPLAY_Update(nullptr));
    EXPECT_FALSE(VELMDISPLAY_EnterEdit(nullptr));
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(nullptr, '1'));
    EXPECT_FALSE(VELMDISPLAY_Draw(nullptr, display, nullptr));
    EXPECT_FALSE(VELMDISPLAY_MouseDown(nullptr, 1, 1, VELMDISPLAY_BUTTON_PRIMARY));
    // A detached display leaves edit mode and falls back to the empty read-out.
    VELMAUDIO doc = Attach();
    ASSERT_NE(doc, nullptr);
    VELMAUDIO_SetCursorPosition(doc, 500);
    ASSERT_TRUE(VELMDISPLAY_EnterEdit(display));
    VELMDISPLAY_SetVelmAudio(display, nullptr);
    EXPECT_FALSE(VELMDISPLAY_IsEditing(display)) << "detaching leaves edit mode";
    VELMDISPLAY_Update(display);
    EXPECT_EQ(VELMDISPLAY_GetPosition(display), 0);
    EXPECT_TRUE(VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_BLANK);
}

TEST_F(Display, CursorRemainingTimeUnitsAndLabelClicks)
{
    VELMAUDIO doc = Attach();
    ASSERT_NE(doc, nullptr);
    VELMAUDIO_SetCursorPosition(doc, 30000);
    VELMDISPLAY_Update(display);
    EXPECT_EQ(VELMDISPLAY_GetPosition(display), 30000);
    EXPECT_FALSE(VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_BLANK);
    EXPECT_TRUE(VELMDISPLAY_RedrawNeeded(display));
    std::vector<QImage> units; // time, samples, frames
    for (int unit : {1, 0, 2}) {
        VELMAUDIO_SetDrawProperty(doc, 5, unit);
        VELMDISPLAY_Update(display);
        EXPECT_TRUE(VELMDISPLAY_RedrawNeeded(display)) << "a unit change needs a redraw";
        units.push_back(Draw());
    }
    EXPECT_TRUE(velmtest::MatchesGolden(velmtest::StackImages(units), "display_units"));

    VELMDISPLAY_MouseMove(display, 0, 0, 0);
    Draw(); // lays out the pointer areas
    VELMDISPLAY_MouseMove(display, 7, 10, 0);
    ASSERT_EQ(VELMDISPLAY_GetPointerArea(display), 0x8u) << "the sign cell";
    Click(7, 10);
    EXPECT_TRUE(VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_REMAINING);
    EXPECT_EQ(VELMDISPLAY_GetPosition(display), VELMAUDIO_NumSamples(doc) - 30000);
    VELMAUDIO_SetDrawProperty(doc, 5, 1);
    VELMDISPLAY_Update(display);
    EXPECT_TRUE(velmtest::MatchesGolden(Draw(), "display_remaining"));
    Click(7, 10);
    EXPECT_EQ(VELMDISPLAY_GetPosition(display), 30000);
    // The milliseconds label steps through the units, the hours label picks time.
    Draw();
    const int label_y = 2 + 26 + 4;
    auto find = [&](uint32_t mask) { // the first point of the label row over the area
        for (int x = 0; x < kWidth; ++x) {
            VELMDISPLAY_MouseMove(display, x, label_y, 0);
            if (VELMDISPLAY_GetPointerArea(display) & mask) return x;
        }
        return -1;
    };
    const int ms_x = find(0x2), hms_x = find(0x4);
    ASSERT_GT(ms_x, hms_x);
    ASSERT_GT(hms_x, 0);
    const struct {
        int x, from, to;
    } clicks[] = {{ms_x, 1, 0},  {ms_x, 0, 2},  {ms_x, 2, 3},  {ms_x, 3, 5},  {ms_x, 5, 0},  {ms_x, 4, 3},
                  {hms_x, 0, 1}, {hms_x, 2, 1}, {hms_x, 4, 1}, {hms_x, 1, 4}, {hms_x, 3, 4}, {hms_x, 5, 4}};
    for (auto [x, from, to] : clicks) {
        VELMAUDIO_SetDrawProperty(doc, 5, from);
        VELMDISPLAY_Update(display);
        Draw();
        Click(x, label_y);
        EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 5), to) << "from " << from << " at " << x;
    }
}

TEST_F(Display, DoubleClicksAndTheBlinkTimer)
{
    ASSERT_NE(Attach(), nullptr);
    Draw();
    EXPECT_TRUE(VELMDISPLAY_MouseDblClick(display, kWidth - 20, 10, VELMDISPLAY_BUTTON_PRIMARY));
    EXPECT_EQ(log.seen, std::vector<uint32_t>{VELMDISPLAY_EVENT_FORMATCLICK});
    EXPECT_FALSE(VELMDISPLAY_IsEditing(display));
    log.seen.clear();
    EXPECT_FALSE(VELMDISPLAY_MouseDblClick(display, 20, 10, 0)) << "only the primary button";
    EXPECT_TRUE(VELMDISPLAY_MouseDblClick(display, 20, 10, VELMDISPLAY_BUTTON_PRIMARY));
    EXPECT_TRUE(VELMDISPLAY_IsEditing(display));
    EXPECT_EQ(log.seen, (std::vector<uint32_t>{VELMDISPLAY_EVENT_BEFOREEDIT, VELMDISPLAY_EVENT_EDITSTARTED}));
    EXPECT_EQ(VELMDISPLAY_GetOptions(display), 0x1Au);
    // A veto keeps it out of edit mode.
    VELMDISPLAY_CancelEdit(display);
    log.seen.clear();
    log.answer_before_edit = 0;
    EXPECT_FALSE(VELMDISPLAY_EnterEdit(display));
    EXPECT_FALSE(VELMDISPLAY_IsEditing(display));
    EXPECT_EQ(log.seen, std::vector<uint32_t>{VELMDISPLAY_EVENT_BEFOREEDIT});
    // The blink timer toggles the blank bit in edit mode only.
    log.answer_before_edit = 1;
    ASSERT_TRUE(VELMDISPLAY_EnterEdit(display));
    const uint32_t before = VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_BLANK;
    ASSERT_TRUE(Settle([&] { return (VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_BLANK) != before; }));
    EXPECT_NE(std::count(log.seen.begin(), log.seen.end(), VELMDISPLAY_EVENT_BLINK), 0);
    VELMDISPLAY_CancelEdit(display);
    // Destroying in edit mode must leave no timer behind to fire on freed memory.
    ASSERT_TRUE(VELMDISPLAY_EnterEdit(display));
    VELMDISPLAY_Destroy(display);
    display = nullptr;
    log.seen.clear();
    Settle([n = 0]() mutable { return ++n > 400; });
    EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), VELMDISPLAY_EVENT_BLINK), 0);
}

// Newline and a press apply the typed text, escape keeps the cursor; one event each.
TEST_F(Display, NewlineEscapeAndAPressLeaveEditMode)
{
    VELMAUDIO doc = Attach(0);
    ASSERT_NE(doc, nullptr);
    Draw();
    const struct {
        const char *typed;
        int key; // 0: a press instead
        int64_t cursor;
    } ends[] = {{"1234", '\n', 1234}, {"99", 27, 1234}, {"777", 0, 777}};
    for (const auto &end : ends) {
        ASSERT_TRUE(TypeFresh(end.typed));
        if (end.cursor == 1234 && end.key == '\n') {
            EXPECT_TRUE(velmtest::MatchesGolden(Draw(), "display_edit_sample"));
        }
        log.seen.clear();
        if (end.key) {
            EXPECT_TRUE(VELMDISPLAY_KeyPressed(display, end.key));
        } else {
            VELMDISPLAY_MouseDown(display, 200, 40, VELMDISPLAY_BUTTON_PRIMARY);
        }
        EXPECT_FALSE(VELMDISPLAY_IsEditing(display)) << end.typed;
        EXPECT_EQ(VELMAUDIO_GetCursorPosition(doc), end.cursor) << end.typed;
        EXPECT_EQ(log.seen, std::vector<uint32_t>{VELMDISPLAY_EVENT_EDITENDED}) << end.typed;
    }
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '1')) << "keys are ignored outside edit mode";
}

TEST_F(Display, SampleAndFrameKeys)
{
    VELMAUDIO doc = Attach(0);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(TypeFresh("0123456789"));
    EXPECT_EQ(VELMDISPLAY_GetEditValue(display), 123456789);
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '1')) << "an eleventh digit";
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '.'));
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, 'a'));
    EXPECT_STREQ(VELMDISPLAY_GetEditText(display), "0123456789");
    EXPECT_TRUE(VELMDISPLAY_KeyPressed(display, '\b'));
    EXPECT_EQ(VELMDISPLAY_GetEditValue(display), 12345678);
    EXPECT_TRUE(TypeFresh("0"));
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '0')) << "a second leading zero";
    EXPECT_STREQ(VELMDISPLAY_GetEditText(display), "0");
    // Frame keys read frames and an offset below the frame length.
    VELMAUDIO_SetDrawProperty(doc, 5, 2);
    VELMDISPLAY_Update(display);
    const int64_t length = VELMAUDIO_ScaleFrameLength(doc);
    ASSERT_GT(length, 1);
    for (char separator : {':', '.', '/', ' '}) {
        EXPECT_TRUE(TypeFresh(std::string("12") + separator + "1"));
        EXPECT_STREQ(VELMDISPLAY_GetEditText(display), "12/1");
        EXPECT_EQ(VELMDISPLAY_GetEditValue(display), 12 * length + 1);
    }
    EXPECT_TRUE(TypeFresh("3/"));
    const std::string too_big = std::to_string(length);
    bool refused = false;
    for (char c : too_big) refused = !VELMDISPLAY_KeyPressed(display, c) || refused;
    EXPECT_TRUE(refused || too_big.size() > 4) << "offset " << too_big << " is not below the frame length";
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, 'x'));
    EXPECT_FALSE(TypeFresh("1/1/")) << "a second separator";
    // Frames past 64 bits are refused, not wrapped; text never grows past its buffer.
    EXPECT_FALSE(TypeFresh(std::string(19, '9')));
    EXPECT_GE(VELMDISPLAY_GetEditValue(display), 0);
    TypeFresh("1");
    for (int i = 0; i < 3000; ++i) VELMDISPLAY_KeyPressed(display, '/');
    EXPECT_LE(std::string(VELMDISPLAY_GetEditText(display)).size(), 1023u);
}

TEST_F(Display, TimeKeysLandOneSampleAfterTheTypedTime)
{
    VELMAUDIO doc = Attach(1);
    ASSERT_NE(doc, nullptr);
    struct Case {
        const char *text;
        int64_t value;
        uint32_t folds;
    };
    const Case cases[] = {
        {"1.5", 1 * kRate + 500 * kRate / 1000 + 1, 0x18},
        {"1.001", kRate + 1 * kRate / 1000 + 1, 0x18},
        {"999999", 999999LL * kRate + 1, 0x18},
        {"2:03.25", 123LL * kRate + 250 * kRate / 1000 + 1, 0x8},
        {"9999:59", (9999LL * 60 + 59) * kRate + 1, 0x8},
        {"1:02:03.004", 3723LL * kRate + 4 * kRate / 1000 + 1, 0},
        {"999:59:59", (999LL * 3600 + 59 * 60 + 59) * kRate + 1, 0},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(TypeFresh(c.text)) << c.text;
        EXPECT_EQ(VELMDISPLAY_GetEditValue(display), c.value) << c.text;
        EXPECT_EQ(VELMDISPLAY_GetOptions(display) & 0x18, c.folds) << c.text;
    }
    for (const char *refused : {"1000000", "10000:00", "1:60", "1:00:60", "1:60:00", "1000:00:00", "1:2:3:4",
                                "1.2.3", "1.0001", "1a"}) {
        EXPECT_FALSE(TypeFresh(refused)) << refused;
    }
    EXPECT_TRUE(TypeFresh("12"));
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '/'));
    EXPECT_STREQ(VELMDISPLAY_GetEditText(display), "12") << "a refused key changes nothing";
    EXPECT_EQ(VELMDISPLAY_GetEditValue(display), 12LL * kRate + 1);
    EXPECT_TRUE(velmtest::MatchesGolden(Draw(), "display_edit_time"));
}

} // namespace
