// The digit read-outs drawn on a real Qt canvas: pictures, cell widths, dim and bright cells.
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
#include "widgets/display/velmdrawcommon.h"

namespace {

// ink_between counts a pixel as bright when its red channel is high and as dim when its blue
// channel is high, so these two colours must land on different channels in the output image, or
// dim and bright cells could not be told apart.
constexpr uint32_t kBright = 0x0000FFu; // red
constexpr uint32_t kDim = 0xFF0000u;    // blue
// Every helper image draws its read-out from (kLeft, kTop), and cell_inks and the width checks
// measure their column windows from kLeft, so changing it moves every window with it.
constexpr int kLeft = 10;
constexpr int kTop = 6;

VELMCONFIGFONT test_font(float size = 20.0f)
{
    // snprintf always writes a terminating NUL inside familyName and cuts the name if it is too
    // long.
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
    // The output target is filled with colour 0 before `paint` runs, so each image starts black;
    // the ink thresholds below depend on that black background.
    viewtest::Canvas canvas(width, height);
    QPainter painter;
    VELMCANVAS_BeginDraw(canvas.get(), &painter);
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
    // The image is thrown away: a draw is begun only because TextWidth is read from a canvas with
    // a font selected.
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
        // The small widths come from the same family at three quarters of the size; cell_inks uses
        // them for characters from small_from onward.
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
    // A pixel with red above 96 and blue below 48 counts as bright, and the reverse counts as dim;
    // grey or blended edge pixels count as neither, so (200,0,10) is bright and (60,0,60) is
    // ignored.
    long dim = 0, bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < to; ++x) {
            const QRgb p = image.pixel(x, y);
            bright += qRed(p) > 96 && qBlue(p) < 48;
            dim += qBlue(p) > 96 && qRed(p) < 48;
        }
    // One pixel is enough to decide: a single bright pixel in a cell of dim ones makes it Mixed.
    if (!dim && !bright) return Ink::None;
    if (dim && bright) return Ink::Mixed;
    return dim ? Ink::Dim : Ink::Bright;
}

// Ink colour of each cell of a text laid out from kLeft, sign cell first.
std::vector<Ink> cell_inks(const QImage &image, const Measured &m, const std::string &text, size_t small_from = std::string::npos)
{
    // The sign cell, m.sign wide, is always read first, whatever the options, and the cells that
    // follow are taken as packed with no gaps. With sign 7 and digit 11, cell 1 spans columns [17,
    // 28).
    std::vector<Ink> inks{ink_between(image, kLeft, kLeft + m.sign)};
    int pen = kLeft + m.sign;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool small = i >= small_from;
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Every non-digit, including '.', takes the separator width here, never the period width.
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

// Built once, at the default size of 20, and shared by the three image helpers below.
const VELMCONFIGFONT kFont = test_font();

QImage time_image(uint32_t options, double seconds)
{
    // The images are compared with ==, so two draws are equal only if every pixel matches.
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
    // A default QRect is null, and uniting it with a one-pixel rect gives that rect, so the first
    // inked pixel starts the box. The threshold of 24 is lower than the one ink_between uses, so
    // faint edge pixels count too. A negative `to` means the full width.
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
    // Each row is one unit with one option set, drawn 26 pixels below the one before it; the
    // golden picture depends on this order and pitch, so adding, removing or reordering rows
    // changes the expected image.
    const std::vector<Row> rows = {{0, 0x0}, {0, 0x1}, {0, 0x4}, {0, 0x8}, {0, 0x10}, {0, 0x18}, {0, 0x2},
                                   {1, 0x0}, {1, 0x1}, {1, 0x4}, {1, 0x2}, {2, 0x0}, {2, 0x1}, {2, 0x4}, {2, 0x2}};
    VELMCONFIGFONT font = test_font(16.0f);
    font.color = 0x40F0FFu;
    font.inactiveColor = 0x505050u;
    // The height is 26 pixels per row plus a 4-pixel top margin, matching the starting y of 4.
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
    // Zero widths would make every width equality below hold trivially, so the test stops here.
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
    // A time takes 12 cells: 9 digits and 3 non-digits. With digit 11, separator 6 and sign 7, the
    // width is 99 + 18 + 7 = 124. Option 0x4 drops the sign cell.
    EXPECT_EQ(time, 9 * m.digit + 3 * m.separator + m.sign);
    EXPECT_EQ(time_unsigned, 9 * m.digit + 3 * m.separator);
    EXPECT_EQ(sample, 10 * m.digit + m.sign);
    EXPECT_EQ(sample_unsigned, 10 * m.digit);
    EXPECT_EQ(frame, 10 * m.digit + m.period + m.sign);
    EXPECT_EQ(frame_unsigned, 10 * m.digit + m.period);
    // The draw calls advance by exactly the announced widths.
    EXPECT_EQ((std::pair{drawn_time, drawn_sample}), (std::pair{time, sample_unsigned}));
    // Full-width values stay inside the announced width and use most of it.
    const int widths[3] = {time, sample, frame};
    // 86399.999 seconds is 23:59:59.999. With 0x1 the sign cell is bright, so it shows in the ink
    // box.
    const QImage images[3] = {time_image(0x1, 86399.999), sample_image(0x1, 8888888888), frame_image(0x1, 8888888, 8888)};
    for (int i = 0; i < 3; ++i) {
        const QRect ink = ink_box(images[i]);
        EXPECT_GE(ink.left(), kLeft) << i;
        EXPECT_LT(ink.right(), kLeft + widths[i]) << i;
        // The ink must also reach past three quarters of the announced width, so a width that is
        // too large fails as well. For a width of 124 the ink must end beyond column 103.
        EXPECT_GT(ink.right() - kLeft, widths[i] * 3 / 4) << i;
    }
}

TEST(DrawCommonDigits, BrightCellsRoundingAndAbsurdValues)
{
    const Measured m = measure(kFont);
    // Option 0x1 draws the sign cell bright; without it the sign cell is dim.
    EXPECT_EQ(cell_inks(time_image(0x1, 5.0), m, "00:00:05.000")[0], Ink::Bright);
    EXPECT_EQ(cell_inks(time_image(0x0, 5.0), m, "00:00:05.000")[0], Ink::Dim);
    // Remaining time shown blank keeps a dim sign.
    EXPECT_EQ(cell_inks(time_image(0x3, 5.0), m, "00:00:05.000")[0], Ink::Dim);
    // Without the sign cell the first digit starts at x.
    const QImage unsigned_time = time_image(0x5, 5.0);
    // With 0x4 the leading zero falls in the first digit-wide window at kLeft and is dim.
    EXPECT_EQ(ink_between(unsigned_time, kLeft, kLeft + m.digit), Ink::Dim);
    // The ink starts before kLeft + m.sign, so no sign cell is reserved.
    EXPECT_LT(ink_box(unsigned_time).left(), kLeft + m.sign);
    // Samples brighten from the first significant digit.
    EXPECT_EQ(pattern(cell_inks(sample_image(0, 48000), m, "0000048000")), "DDDDDDBBBBB");
    // The units digit is bright even for zero. The pattern has 11 letters, the sign cell plus 10
    // digits; for 48000 the five cells from the 4 onward are bright.
    EXPECT_EQ(pattern(cell_inks(sample_image(0, 0), m, "0000000000")), "DDDDDDDDDDB");
    // Blank draws the zeros whatever the value.
    EXPECT_EQ(sample_image(0x2, 123456), sample_image(0, 0));
    // The sign has its own cell: a negative count draws its magnitude.
    EXPECT_EQ(sample_image(0, -48000), sample_image(0, 48000));
    // Time rounds to the nearest millisecond.
    EXPECT_EQ(time_image(0, 0.0004), time_image(0, 0.0));
    // Half a millisecond rounds up, while 0.0004 rounds down to zero.
    EXPECT_EQ(time_image(0, 0.0005), time_image(0, 0.001));
    EXPECT_NE(time_image(0, 0.001), time_image(0, 0.0));
    // The rounding carries across fields: 59.9996 becomes 00:01:00.000.
    EXPECT_EQ(time_image(0, 59.9996), time_image(0, 60.0));
    // The sign cell stays dim under option 0, so a negative time draws exactly like its magnitude.
    EXPECT_EQ(time_image(0, -1.5), time_image(0, 1.5));
    EXPECT_EQ(time_image(0, std::nan("")), time_image(0, 0.0));
    // Absurd values still draw inside the canvas.
    const QImage huge_time = time_image(0, 1e300);
    const QImage infinite = time_image(0, std::numeric_limits<double>::infinity());
    // A huge finite value and infinity give the same picture, and its leading digit is bright.
    EXPECT_EQ(huge_time, infinite);
    EXPECT_EQ(ink_between(huge_time, kLeft + m.sign, kLeft + m.sign + m.digit), Ink::Bright);
    const QImage lowest = sample_image(0, std::numeric_limits<int64_t>::min());
    // The lowest int64_t has no positive counterpart in int64_t, but it still draws, with a bright
    // leading digit.
    EXPECT_EQ(ink_between(lowest, kLeft + m.sign, kLeft + m.sign + m.digit), Ink::Bright);
}

TEST(DrawCommonArguments, NullCanvasFontAndUnterminatedFamilyName)
{
    // With a null canvas every drawing and width call returns 0.
    EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayTime(nullptr, &kFont, 0, 0, 0, 1.0), 0);
    EXPECT_EQ(VELMDRAWCOMMON_DrawDisplaySample(nullptr, &kFont, 0, 0, 0, 1), 0);
    EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayFrame(nullptr, &kFont, 0, 0, 0, 1, 1), 0);
    EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayTimeWidth(nullptr, &kFont, 0), 0);
    EXPECT_EQ(VELMDRAWCOMMON_DrawDisplaySampleWidth(nullptr, &kFont, 0), 0);
    EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayFrameWidth(nullptr, &kFont, 0), 0);
    const QImage image = paint(100, 30, [&](VELMCANVAS c) {
        EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayTime(c, nullptr, 0, 0, 0, 1.0), 0);
        EXPECT_EQ(VELMDRAWCOMMON_DrawDisplaySample(c, nullptr, 0, 0, 0, 1), 0);
        EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayFrame(c, nullptr, 0, 0, 0, 1, 1), 0);
        EXPECT_EQ(VELMDRAWCOMMON_DrawDisplayFrameWidth(c, nullptr, 0), 0);
    });
    // The null-font calls must leave the canvas black.
    EXPECT_TRUE(ink_box(image).isEmpty());
    // A family name filling its array without an ending NUL is read no further.
    VELMCONFIGFONT cut = test_font();
    // `cut` holds the longest name that still ends in a NUL inside the array.
    std::memset(cut.familyName, 'A', sizeof cut.familyName - 1);
    cut.familyName[sizeof cut.familyName - 1] = '\0';
    // On the heap, every byte set, so a read past the record is caught.
    auto unterminated = std::make_unique<VELMCONFIGFONT>(cut);
    // The heap copy has no NUL anywhere in familyName, so a read beyond the array goes past the
    // name.
    std::memset(unterminated->familyName, 'A', sizeof unterminated->familyName);
    unterminated->size = 20.1f;
    unterminated->properties = 0x01010101;
    unterminated->color = 0x011010FF;
    unterminated->inactiveColor = 0x01FF1010;
    // The fields after familyName are copied into `cut`, so the two records differ only in the
    // last byte of the name. The size arithmetic relies on familyName being the first member.
    std::memcpy(&cut.size, &unterminated->size, sizeof cut - sizeof cut.familyName);
    int widths[2] = {};
    const QImage expected = paint(300, 40, [&](VELMCANVAS c) {
        widths[0] = VELMDRAWCOMMON_DrawDisplaySample(c, &cut, 0, kLeft, kTop, 123456);
    });
    const QImage got = paint(300, 40, [&](VELMCANVAS c) {
        widths[1] = VELMDRAWCOMMON_DrawDisplaySample(c, unterminated.get(), 0, kLeft, kTop, 123456);
    });
    EXPECT_GT(widths[1], 0);
    // Equal widths and ink boxes show that the unterminated name draws like the one ending a byte
    // earlier.
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(ink_box(got), ink_box(expected));
}

} // namespace
