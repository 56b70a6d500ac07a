// The digit read-outs drawn on a real Qt canvas (pictures, cell widths, dim and
// bright cells), and the time display on real documents: read-out, edit mode,
// keys, pointer areas.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "view_support.hpp"
#include "../sound/sound_support.hpp"
#include "core/velmconfig.h"
#include "core/velmnavigation.h"
#include "core/velmqueries.h"
#include "core/velmtimeconv.h"
#include "widgets/display/velmdisplay.h"
#include "widgets/display/velmdrawcommon.h"

namespace {

// Colour words here put red in the low byte, which is how ink_between reads them back: bright ink
// shows mostly red and dim ink mostly blue, so the two can be told apart in a picture.
constexpr uint32_t kBright = 0x0000FFu; // red
constexpr uint32_t kDim = 0xFF0000u;    // blue
constexpr int kLeft = 10;
constexpr int kTop = 6;

// snprintf truncates and always terminates, so the family name fits its array whatever its length.
VELMCONFIGFONT test_font(float size = 20.0f)
{
    VELMCONFIGFONT font{};
    std::snprintf(font.familyName, sizeof font.familyName, "%s", "DejaVu Sans");
    font.size = size;
    font.color = kBright;
    font.inactiveColor = kDim;
    return font;
}

// A black canvas painted by `paint`, returned as an image.
QImage paint(int width, int height, const std::function<void(VELMCANVAS)> &paint)
{
    viewtest::Canvas canvas(width, height);
    QPainter painter;
    VELMCANVAS_BeginDraw(canvas.get(), &painter);
    // The output target is cleared to colour 0 before paint runs, so any ink found later comes
    // from the callback.
    VELMCANVAS_SelectTarget(canvas.get(), VELMCANVASTARGET_OUTPUT);
    VELMCANVAS_SelectColor(canvas.get(), 0);
    VELMCANVAS_FillRect(canvas.get(), 0, 0, width, height, 0);
    paint(canvas.get());
    VELMCANVAS_EndDraw(canvas.get());
    return canvas.output();
}

// Widths measured directly on the canvas with the font selected.
struct Measured {
    int digit, separator, sign, period, small_digit, small_separator;
};

Measured measure(const VELMCONFIGFONT &config)
{
    // The lambda fills m by reference; the drawn image is thrown away.
    Measured m{};
    paint(40, 40, [&](VELMCANVAS canvas) {
        _VELMCANVASFONT font{};
        std::snprintf(font.name, sizeof font.name, "%s", config.familyName);
        font.size = config.size;
        VELMCANVAS_SelectFont(canvas, &font);
        m.digit = VELMCANVAS_TextWidth(canvas, "0");
        m.separator = VELMCANVAS_TextWidth(canvas, ":");
        m.sign = VELMCANVAS_TextWidth(canvas, "-");
        m.period = VELMCANVAS_TextWidth(canvas, ".");
        // Three quarters of the size gives the small digit and separator widths that cell_inks
        // uses from small_from on.
        font.size = config.size * 0.75f;
        VELMCANVAS_SelectFont(canvas, &font);
        m.small_digit = VELMCANVAS_TextWidth(canvas, "0");
        m.small_separator = VELMCANVAS_TextWidth(canvas, ":");
    });
    return m;
}

enum class Ink { None, Dim, Bright, Mixed };

// The colour of the ink in columns [from, to) of the image.
Ink ink_between(const QImage &image, int from, int to)
{
    // The thresholds are strict enough that an anti-aliased pixel with both channels moderate
    // counts as neither; one pixel of each kind anywhere in the range makes Mixed.
    long dim = 0, bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < to; ++x) {
            const QRgb p = image.pixel(x, y);
            bright += qRed(p) > 96 && qBlue(p) < 48;
            dim += qBlue(p) > 96 && qRed(p) < 48;
        }
    if (!dim && !bright) return Ink::None;
    if (dim && bright) return Ink::Mixed;
    return dim ? Ink::Dim : Ink::Bright;
}

// Ink colour of each cell of a text laid out from kLeft, sign cell first.
std::vector<Ink> cell_inks(const QImage &image, const Measured &m, const std::string &text, size_t small_from = std::string::npos)
{
    // Cells are walked left to right with measured widths, and every non-digit, '.' included, gets
    // the separator width, so the text must match the drawn layout character for character.
    std::vector<Ink> inks{ink_between(image, kLeft, kLeft + m.sign)};
    int pen = kLeft + m.sign;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool small = i >= small_from;
        const bool digit = text[i] >= '0' && text[i] <= '9';
        const int cell = small ? (digit ? m.small_digit : m.small_separator) : (digit ? m.digit : m.separator);
        inks.push_back(ink_between(image, pen, pen + cell));
        pen += cell;
    }
    return inks;
}

// "D" dim, "B" bright, "." no ink, "?" both, one letter per cell.
std::string pattern(const std::vector<Ink> &inks)
{
    std::string out;
    for (Ink ink : inks) out += ink == Ink::Dim ? 'D' : ink == Ink::Bright ? 'B' : ink == Ink::None ? '.' : '?';
    return out;
}

const VELMCONFIGFONT kFont = test_font();

QImage time_image(uint32_t options, double seconds)
{
    return paint(260, 40, [&](VELMCANVAS c) { VELMDRAWCOMMON_DrawDisplayTime(c, &kFont, options, kLeft, kTop, seconds); });
}

QImage sample_image(uint32_t options, int64_t sample)
{
    return paint(260, 40, [&](VELMCANVAS c) { VELMDRAWCOMMON_DrawDisplaySample(c, &kFont, options, kLeft, kTop, sample); });
}

QImage frame_image(uint32_t options, int64_t frame, int64_t offset)
{
    return paint(260, 40,
                 [&](VELMCANVAS c) { VELMDRAWCOMMON_DrawDisplayFrame(c, &kFont, options, kLeft, kTop, frame, offset); });
}

// Bounding box of the ink within columns [from, to); empty without ink.
QRect ink_box(const QImage &image, int from = 0, int to = -1)
{
    // Red or blue above 24 counts as ink; the union grows from an empty QRect, so an image without
    // ink yields an empty rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < (to < 0 ? image.width() : to); ++x)
            if (qRed(image.pixel(x, y)) > 24 || qBlue(image.pixel(x, y)) > 24) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(DrawCommonGolden, EveryUnitInItsOptionCombinations)
{
    struct Row {
        int kind; // 0 time, 1 sample, 2 frame
        uint32_t options;
    };
    // Option words are used as given, each row 26 pixels below the last; the whole table is one
    // golden picture checked with the default view tolerance.
    const std::vector<Row> rows = {{0, 0x0}, {0, 0x1}, {0, 0x4}, {0, 0x8}, {0, 0x10}, {0, 0x18}, {0, 0x2},
                                   {1, 0x0}, {1, 0x1}, {1, 0x4}, {1, 0x2}, {2, 0x0}, {2, 0x1}, {2, 0x4}, {2, 0x2}};
    VELMCONFIGFONT font = test_font(16.0f);
    font.color = 0x40F0FFu;
    font.inactiveColor = 0x505050u;
    const QImage image = paint(260, 26 * static_cast<int>(rows.size()) + 4, [&](VELMCANVAS c) {
        int y = 4;
        for (const Row &row : rows) {
            if (row.kind == 0) VELMDRAWCOMMON_DrawDisplayTime(c, &font, row.options, 6, y, 3723.456);
            if (row.kind == 1) VELMDRAWCOMMON_DrawDisplaySample(c, &font, row.options, 6, y, 48000);
            if (row.kind == 2) VELMDRAWCOMMON_DrawDisplayFrame(c, &font, row.options, 6, y, 125, 37);
            y += 26;
        }
    });
    EXPECT_TRUE(velmtest::MatchesGolden(image, "drawcommon_readouts"));
}

TEST(DrawCommonWidth, FollowsTheCellRulesAndHoldsTheInk)
{
    const Measured m = measure(kFont);
    ASSERT_GT(std::min({m.digit, m.separator, m.sign}), 0);
    int time = 0, time_unsigned = 0, sample = 0, sample_unsigned = 0, frame = 0, frame_unsigned = 0;
    int drawn_time = 0, drawn_sample = 0;
    paint(300, 40, [&](VELMCANVAS c) {
        time = VELMDRAWCOMMON_DrawDisplayTimeWidth(c, &kFont, 0);
        time_unsigned = VELMDRAWCOMMON_DrawDisplayTimeWidth(c, &kFont, 0x4);
        sample = VELMDRAWCOMMON_DrawDisplaySampleWidth(c, &kFont, 0x1);
        sample_unsigned = VELMDRAWCOMMON_DrawDisplaySampleWidth(c, &kFont, 0x4);
        frame = VELMDRAWCOMMON_DrawDisplayFrameWidth(c, &kFont, 0);
        frame_unsigned = VELMDRAWCOMMON_DrawDisplayFrameWidth(c, &kFont, 0x6);
        drawn_time = VELMDRAWCOMMON_DrawDisplayTime(c, &kFont, 0x18, 0, 0, 12.5);
        drawn_sample = VELMDRAWCOMMON_DrawDisplaySample(c, &kFont, 0x4, 0, 0, 7);
    });
    // The expected widths are sums of cells: for time, nine digits, three separators and a sign
    // cell; the 0x4 variant drops only the sign, and frames add a period cell to ten digits.
    EXPECT_EQ(time, 9 * m.digit + 3 * m.separator + m.sign);
    EXPECT_EQ(time_unsigned, 9 * m.digit + 3 * m.separator);
    EXPECT_EQ(sample, 10 * m.digit + m.sign);
    EXPECT_EQ(sample_unsigned, 10 * m.digit);
    EXPECT_EQ(frame, 10 * m.digit + m.period + m.sign);
    EXPECT_EQ(frame_unsigned, 10 * m.digit + m.period);
    // The draw calls advance by exactly the announced widths.
    EXPECT_EQ((std::pair{drawn_time, drawn_sample}), (std::pair{time, sample_unsigned}));
    // Full-width values stay inside the announced width.
    const int widths[3] = {time, sample, frame};
    // The largest value each read-out can hold; widths[] pairs each image with the width computed
    // above for it.
    const QImage images[3] = {time_image(0x1, 86399.999), sample_image(0x1, 8888888888), frame_image(0x1, 8888888, 8888)};
    for (int i = 0; i < 3; ++i) {
        const QRect ink = ink_box(images[i]);
        // The index in the message names the read-out: 0 time, 1 sample, 2 frame.
        EXPECT_GE(ink.left(), kLeft) << i;
        EXPECT_LT(ink.right(), kLeft + widths[i]) << i;
    }
}

TEST(DrawCommonDigits, BrightCellsRoundingAndAbsurdValues)
{
    const Measured m = measure(kFont);
    // Remaining time shown blank keeps a dim sign.
    EXPECT_EQ(cell_inks(time_image(0x3, 5.0), m, "00:00:05.000")[0], Ink::Dim);
    // A zero count brightens its last digit only.
    EXPECT_EQ(pattern(cell_inks(sample_image(0, 0), m, "0000000000")), "DDDDDDDDDDB");
    // The sign has its own cell: a negative count draws its magnitude.
    EXPECT_EQ(sample_image(0, -48000), sample_image(0, 48000));
    // Time rounds to the nearest millisecond.
    EXPECT_EQ(time_image(0, 0.0004), time_image(0, 0.0));
    // Worked: 0.0004 s rounds down to 0.000, 0.0005 rounds up to 0.001, and 59.9996 carries into
    // 60.000.
    EXPECT_EQ(time_image(0, 0.0005), time_image(0, 0.001));
    EXPECT_NE(time_image(0, 0.001), time_image(0, 0.0));
    EXPECT_EQ(time_image(0, 59.9996), time_image(0, 60.0));
    // A negative time draws its magnitude, and NaN draws as zero.
    EXPECT_EQ(time_image(0, -1.5), time_image(0, 1.5));
    EXPECT_EQ(time_image(0, std::nan("")), time_image(0, 0.0));
    // Absurd values still draw inside the canvas.
    const QImage huge_time = time_image(0, 1e300);
    const QImage infinite = time_image(0, std::numeric_limits<double>::infinity());
    // Both lie beyond the read-out's range; they must draw the same picture, with its first digit
    // cell bright.
    EXPECT_EQ(huge_time, infinite);
    EXPECT_EQ(ink_between(huge_time, kLeft + m.sign, kLeft + m.sign + m.digit), Ink::Bright);
    // The lowest int64 has no positive int64 counterpart, so its magnitude cannot come from plain
    // negation; the read-out must still draw a bright leading digit.
    const QImage lowest = sample_image(0, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(ink_between(lowest, kLeft + m.sign, kLeft + m.sign + m.digit), Ink::Bright);
}

TEST(DrawCommonArguments, NullCanvasFontAndUnterminatedFamilyName)
{
    // A null canvas or a null font draws nothing and returns width 0.
    EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayTime(nullptr, &kFont, 0, 0, 0, 1.0), 0);
    const QImage image = paint(100, 30, [&](VELMCANVAS c) {
        EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayTime(c, nullptr, 0, 0, 0, 1.0), 0);
    });
    EXPECT_TRUE(ink_box(image).isEmpty());
    // A family name filling its array without an ending NUL is read no further.
    VELMCONFIGFONT cut = test_font();
    // cut holds the same name as the unterminated record, minus its last 'A', and is properly
    // terminated.
    std::memset(cut.familyName, 'A', sizeof cut.familyName - 1);
    cut.familyName[sizeof cut.familyName - 1] = '\0';
    // On the heap, every byte set, so a read past the record is caught.
    auto unterminated = std::make_unique<VELMCONFIGFONT>(cut);
    std::memset(unterminated->familyName, 'A', sizeof unterminated->familyName);
    unterminated->size = 20.1f;
    unterminated->properties = 0x01010101;
    unterminated->color = 0x011010FF;
    unterminated->inactiveColor = 0x01FF1010;
    // Copies the rest of the record from unterminated, so cut differs from it only in the name's
    // final byte.
    std::memcpy(&cut.size, &unterminated->size, sizeof cut - sizeof cut.familyName);
    int widths[2] = {};
    const QImage expected = paint(300, 40, [&](VELMCANVAS c) {
        widths[0] = VELMDRAWCOMMON_DrawDisplaySample(c, &cut, 0, kLeft, kTop, 123456);
    });
    const QImage got = paint(300, 40, [&](VELMCANVAS c) {
        widths[1] = VELMDRAWCOMMON_DrawDisplaySample(c, unterminated.get(), 0, kLeft, kTop, 123456);
    });
    EXPECT_GT(widths[1], 0);
    // Same width and same ink box as the terminated name show the reader stopped at the end of the
    // array.
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(ink_box(got), ink_box(expected));
}

constexpr int kRate = 44100;
constexpr int kWidth = 320, kHeight = 48;

struct EventLog {
    std::vector<uint32_t> seen;
    int answer_before_edit = 1;
    static int Handle(const BLNotifyEvent *event, void *user)
    {
        auto *log = static_cast<EventLog *>(user);
        // Only events in this numeric range are recorded; every other event, and every answer
        // except the one to BEFOREEDIT, gets 1.
        if (event->event >= 0x20048 && event->event <= 0x2004D) {
            log->seen.push_back(event->event);
            // Returning answer_before_edit lets a test veto edit mode by setting it to 0.
            if (event->event == VELMDISPLAY_EVENT_BEFOREEDIT)
                return log->answer_before_edit;
        }
        return 1;
    }
};

// Polls until done() holds, delivering this thread's timer ticks; false when it never did.
template <class Done> bool Settle(Done done)
{
    // processEvents runs queued Qt events before each check, on top of what WaitFor itself does
    // between polls.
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
        // Registered with &log; TearDown removes the same pair before the display goes.
        BLNOTIFY_AddDefaultHandler(EventLog::Handle, &log);
    }
    void TearDown() override
    {
        BLNOTIFY_DelDefaultHandler(EventLog::Handle, &log);
        VELMDISPLAY_Destroy(display);
        // Documents are closed only after the display is destroyed, so it never holds a closed
        // document.
        for (VELMAUDIO doc : docs)
            VELMAUDIO_Close(doc);
    }

    // A two-second stereo document attached to the display, shown in the unit (draw property 5).
    VELMAUDIO Attach(int unit = 1)
    {
        // docN.wav, with N the count so far, gives every attached document its own file.
        const std::string path = dir.file("doc" + std::to_string(docs.size()) + ".wav");
        VELMAUDIO doc = viewtest::open_audio(path, viewtest::speech_like(kRate, 2, 2.0), kRate, 2);
        EXPECT_NE(doc, nullptr);
        if (doc) {
            docs.push_back(doc);
            // Update follows the attach so the display reads the new document before any test
            // checks it.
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
        // The rectangle the draw reports must cover the whole canvas.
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
        // Each key is sent before taken is tested, so every key still goes through after a refused
        // one.
        bool taken = true;
        for (char c : keys)
            taken = VELMDISPLAY_KeyPressed(display, c) && taken;
        return taken;
    }

    void Click(int x, int y)
    {
        // The move precedes the press, so the press lands where the pointer already is, as with a
        // real mouse.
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
    EXPECT_FALSE(VELMDISPLAY_EnterEdit(display)) << "edit mode needs a document";
    EXPECT_FALSE(VELMDISPLAY_MouseWheel(display, 0, 0, 0));
    // A fresh display needs drawing, and drawing it clears the flag.
    EXPECT_TRUE(VELMDISPLAY_RedrawNeeded(display));
    EXPECT_TRUE(velmtest::MatchesGolden(Draw(), "display_nodoc"));
    EXPECT_FALSE(VELMDISPLAY_RedrawNeeded(display));
    EXPECT_FALSE(VELMDISPLAY_Draw(nullptr, display, nullptr));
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
    // Clicking the sign cell turns on remaining time: the position becomes the document length
    // minus the cursor, and a second click restores 30000.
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
    // Scans the label row from the left; the hours label must come first, to the left of the
    // milliseconds label.
    const int ms_x = find(0x2), hms_x = find(0x4);
    ASSERT_GT(ms_x, hms_x);
    ASSERT_GT(hms_x, 0);
    // Each row sets unit from, clicks a label and expects unit to. The milliseconds label steps 1
    // to 0 to 2 to 3 to 5 and back to 0, with 4 going to 3. The hours label turns 0, 2 and 4 into
    // 1, and 1, 3 and 5 into 4.
    const struct {
        int x, from, to;
    } clicks[] = {{ms_x, 1, 0},  {ms_x, 0, 2},  {ms_x, 2, 3},  {ms_x, 3, 5},  {ms_x, 5, 0},  {ms_x, 4, 3},
                  {hms_x, 0, 1}, {hms_x, 2, 1}, {hms_x, 4, 1}, {hms_x, 1, 4}, {hms_x, 3, 4}, {hms_x, 5, 4}};
    for (auto [x, from, to] : clicks) {
        VELMAUDIO_SetDrawProperty(doc, 5, from);
        VELMDISPLAY_Update(display);
        // Drawn again each time so the pointer areas follow the layout of the new unit.
        Draw();
        Click(x, label_y);
        EXPECT_EQ(VELMAUDIO_GetDrawProperty(doc, 5), to) << "from " << from << " at " << x;
    }
}

TEST_F(Display, DoubleClicksAndTheBlinkTimer)
{
    ASSERT_NE(Attach(), nullptr);
    Draw();
    // kWidth - 20 is near the right edge; a primary double click there sends only the format-click
    // event and does not start editing.
    EXPECT_TRUE(VELMDISPLAY_MouseDblClick(display, kWidth - 20, 10, VELMDISPLAY_BUTTON_PRIMARY));
    EXPECT_EQ(log.seen, std::vector<uint32_t>{VELMDISPLAY_EVENT_FORMATCLICK});
    EXPECT_FALSE(VELMDISPLAY_IsEditing(display));
    log.seen.clear();
    EXPECT_FALSE(VELMDISPLAY_MouseDblClick(display, 20, 10, 0)) << "only the primary button";
    EXPECT_TRUE(VELMDISPLAY_MouseDblClick(display, 20, 10, VELMDISPLAY_BUTTON_PRIMARY));
    // A primary double click on the digits sends BEFOREEDIT, then EDITSTARTED, and enters edit
    // mode.
    EXPECT_EQ(log.seen, (std::vector<uint32_t>{VELMDISPLAY_EVENT_BEFOREEDIT, VELMDISPLAY_EVENT_EDITSTARTED}));
    EXPECT_EQ(VELMDISPLAY_GetOptions(display), 0x1Au);
    // A veto keeps it out of edit mode.
    VELMDISPLAY_CancelEdit(display);
    log.seen.clear();
    // Handle now answers 0 to BEFOREEDIT, so no EDITSTARTED follows.
    log.answer_before_edit = 0;
    EXPECT_FALSE(VELMDISPLAY_EnterEdit(display));
    EXPECT_EQ(log.seen, std::vector<uint32_t>{VELMDISPLAY_EVENT_BEFOREEDIT});
    // The blink timer toggles the blank bit in edit mode only.
    log.answer_before_edit = 1;
    ASSERT_TRUE(VELMDISPLAY_EnterEdit(display));
    const uint32_t before = VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_BLANK;
    // Waits for the blank bit to flip at least once, and at least one BLINK event must have
    // arrived.
    ASSERT_TRUE(Settle([&] { return (VELMDISPLAY_GetOptions(display) & VELMDISPLAY_OPTION_BLANK) != before; }));
    EXPECT_NE(std::count(log.seen.begin(), log.seen.end(), VELMDISPLAY_EVENT_BLINK), 0);
    VELMDISPLAY_CancelEdit(display);
    // Destroying in edit mode must leave no timer behind to fire on freed memory.
    ASSERT_TRUE(VELMDISPLAY_EnterEdit(display));
    VELMDISPLAY_Destroy(display);
    display = nullptr;
    log.seen.clear();
    // The counter makes done() hold on the 401st poll, so timers are delivered for that long
    // unless WaitFor gives up first; the result is not needed.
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
    // Order matters: the escape case keeps the 1234 that the newline case applied, and the press
    // case then applies 777.
    for (const auto &end : ends) {
        ASSERT_TRUE(TypeFresh(end.typed));
        if (end.cursor == 1234 && end.key == '\n') {
            // Drawn while still editing, before the newline, so the golden shows the edit read-out
            // with "1234" typed.
            EXPECT_TRUE(velmtest::MatchesGolden(Draw(), "display_edit_sample"));
        }
        log.seen.clear();
        if (end.key) {
            EXPECT_TRUE(VELMDISPLAY_KeyPressed(display, end.key));
        } else {
            // A primary press at 200, 40 inside the display leaves edit mode as newline does,
            // applying the typed 777.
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
    // Ten digits, the leading zero included, are all taken and give 123456789; an eleventh is
    // refused.
    EXPECT_TRUE(TypeFresh("0123456789"));
    EXPECT_EQ(VELMDISPLAY_GetEditValue(display), 123456789);
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '1')) << "an eleventh digit";
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '.'));
    // Backspace drops the last digit: 123456789 becomes 12345678.
    EXPECT_TRUE(VELMDISPLAY_KeyPressed(display, '\b'));
    EXPECT_EQ(VELMDISPLAY_GetEditValue(display), 12345678);
    EXPECT_TRUE(TypeFresh("0"));
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '0')) << "a second leading zero";
    // Frame keys read frames and an offset below the frame length.
    VELMAUDIO_SetDrawProperty(doc, 5, 2);
    VELMDISPLAY_Update(display);
    const int64_t length = VELMAUDIO_ScaleFrameLength(doc);
    ASSERT_GT(length, 1);
    // Each separator is stored as '/', and "12/1" means frame 12 plus offset 1: 12 * length + 1.
    for (char separator : {':', '.', '/', ' '}) {
        EXPECT_TRUE(TypeFresh(std::string("12") + separator + "1"));
        EXPECT_STREQ(VELMDISPLAY_GetEditText(display), "12/1");
        EXPECT_EQ(VELMDISPLAY_GetEditValue(display), 12 * length + 1);
    }
    EXPECT_TRUE(TypeFresh("3/"));
    const std::string too_big = std::to_string(length);
    bool refused = false;
    // Every digit is sent, and refused records whether any was refused; the expectation also
    // accepts a frame length of more than four digits.
    for (char c : too_big) refused = !VELMDISPLAY_KeyPressed(display, c) || refused;
    EXPECT_TRUE(refused || too_big.size() > 4) << "offset " << too_big << " is not below the frame length";
    EXPECT_FALSE(TypeFresh("1/1/")) << "a second separator";
    // Frames past 64 bits are refused, not wrapped; text never grows past its buffer.
    EXPECT_FALSE(TypeFresh(std::string(19, '9')));
    // The nineteen nines above exceed the largest int64, 9223372036854775807, before any scaling
    // by the frame length. Next, 3000 separators follow "1": a second separator is refused, and
    // the text must stay within 1023 characters whatever is pressed.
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
    // Worked: "1.001" is 1 s plus 1 ms, so 44100 + 44100 / 1000 + 1 = 44145, with the integer
    // division dropping the 0.1 sample; every value lands one sample after the typed time.
    const Case cases[] = {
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
        // The 0x18 bits of the options follow the form typed: 0x18 without a colon, 0x8 with
        // minutes and seconds, 0 with hours.
        EXPECT_EQ(VELMDISPLAY_GetOptions(display) & 0x18, c.folds) << c.text;
    }
    // Refused forms: over six digits of seconds, over four digits of minutes, 60 in a minutes or
    // seconds field, over three digits of hours, a fourth field, two periods, a fourth decimal
    // digit, and a letter.
    for (const char *refused : {"1000000", "10000:00", "1:60", "1:00:60", "1:60:00", "1000:00:00", "1:2:3:4",
                                "1.2.3", "1.0001", "1a"}) {
        EXPECT_FALSE(TypeFresh(refused)) << refused;
    }
    EXPECT_TRUE(TypeFresh("12"));
    EXPECT_FALSE(VELMDISPLAY_KeyPressed(display, '/'));
    EXPECT_STREQ(VELMDISPLAY_GetEditText(display), "12") << "a refused key changes nothing";
    // The golden is drawn in edit mode with "12" typed.
    EXPECT_TRUE(velmtest::MatchesGolden(Draw(), "display_edit_time"));
}

} // namespace
