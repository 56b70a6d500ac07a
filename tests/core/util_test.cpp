/*
 * Tests the time and rectangle helpers: formatting milliseconds and sample positions as text with
 * a precision chosen by a reference length, parsing typed times back, and defining, composing and
 * testing rectangles and areas. The local helpers wrap formatting and parsing so each case is one
 * comparison; the large-value cases check that results saturate at the integer limits instead of
 * wrapping.
 */
#include "core/velmutil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Formats into a 64-byte buffer, expects success and returns the text.
std::string ms_text(int64_t ms, int64_t reference)
{
    char buffer[64];
    EXPECT_EQ(VELMUTIL_MsTimeToBuffer(ms, reference, buffer, sizeof buffer), 1);
    return buffer;
}

struct Parsed {
    int h, m, s, ms;
};

// Parses a writable copy, since the parser takes a non-const char pointer; fields start at -1 so
// an output left unset shows up.
Parsed parse(const char *text)
{
    std::string copy(text);
    Parsed p{-1, -1, -1, -1};
    VELMUTIL_DecomposeStringTime(copy.data(), &p.h, &p.m, &p.s, &p.ms);
    return p;
}

} // namespace

TEST(UtilTime, FormattingChoosesThePrecisionAndStaysInItsBuffer)
{
    // 3723004 ms is 1 h, 2 min, 3 s and 4 ms; the one-hour reference brings in the hours.
    EXPECT_EQ(ms_text(3723004, 3600000), "01:02:03.004");
    // Minutes from a reference of exactly one minute, hours from exactly one hour.
    EXPECT_EQ(ms_text(59999, 59999), "59.999");
    EXPECT_EQ(ms_text(60000, 60000), "01:00.000");
    EXPECT_EQ(ms_text(3599999, 3599999), "59:59.999");
    EXPECT_EQ(ms_text(3600000, 3600000), "01:00:00.000");
    char buffer[8] = "xxxxxxx";
    // Size 0 fails and writes nothing; size 5 keeps four characters plus the terminator and leaves
    // byte 5 untouched.
    EXPECT_EQ(VELMUTIL_MsTimeToBuffer(3723004, 3600000, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(VELMUTIL_MsTimeToBuffer(3723004, 3600000, buffer, 5), 1);
    EXPECT_STREQ(buffer, "01:0");
    EXPECT_EQ(buffer[5], 'x');
    char text[64];
    ASSERT_EQ(VELMUTIL_SamplesToTimeString(22050, 22050, 44100, text, sizeof text), 1);
    EXPECT_STREQ(text, "0.500");
    EXPECT_EQ(VELMUTIL_SamplesToTimeString(22050, 22050, 0, text, sizeof text), 0);
    // The longest positions never turn negative.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    ASSERT_TRUE(VELMUTIL_SamplesToTimeString(kMax, kMax, 1, text, sizeof text));
    EXPECT_EQ(std::string(text).find('-'), std::string::npos) << text;
    EXPECT_EQ(ms_text(kMax, kMax).find('-'), std::string::npos) << ms_text(kMax, kMax);
    int h = 0;
    VELMUTIL_DecomposeMsTime(kMax, &h, nullptr, nullptr, nullptr);
    EXPECT_EQ(h, std::numeric_limits<int>::max());
}

TEST(UtilTime, TypedTimesParseEveryFormAndGarbageOrHugeOnesSaturate)
{
    struct Case {
        const char *text;
        int h, m, s, ms;
    };
    // The fraction is padded to three digits, so '.5' and '.25' give 500 and 250 ms, while '.1234'
    // gives 1234 ms carried into 1 s 234 ms; '75' carries into 1 min 15 s; with four fields, as in
    // '9:8:7:6', the first is dropped; text without digits gives zeros.
    const Case cases[] = {
        {"1:02:03.5", 1, 2, 3, 500}, {"75", 0, 1, 15, 0},   {"60", 0, 1, 0, 0},     {"59", 0, 0, 59, 0},
        {"2.25", 0, 0, 2, 250},      {".1234", 0, 0, 1, 234}, {"9:8:7:6", 8, 7, 6, 0}, {"0:60", 0, 1, 0, 0},
        {"abc:def", 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const Parsed p = parse(c.text);
        EXPECT_EQ((std::vector<int>{p.h, p.m, p.s, p.ms}), (std::vector<int>{c.h, c.m, c.s, c.ms})) << c.text;
    }
    // Twenty nines overflow; hours stay non-negative and minutes and seconds below 60.
    const Parsed p = parse("99999999999999999999");
    EXPECT_GE(p.h, 0);
    EXPECT_LT(p.m, 60);
    EXPECT_LT(p.s, 60);
    int h = -1;
    EXPECT_EQ(VELMUTIL_DecomposeStringTime(nullptr, &h, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(h, 0);
    // 3600000 + 120000 + 3000 + 500 ms; below, 1.5 s at 8000 Hz is 12000 samples.
    EXPECT_EQ(VELMUTIL_TimeStringToMs("1:02:03.5"), 3723500);
    EXPECT_EQ(VELMUTIL_TimeStringToSample("0:01.5", 8000), 12000);
    EXPECT_EQ(VELMUTIL_TimeStringToSample("1:00:00", 192000), int64_t(3600) * 192000);
    constexpr int32_t kRate = std::numeric_limits<int32_t>::max();
    // Products past the int64 range saturate to its maximum or minimum, while at 48000 Hz the same
    // hours still fit exactly.
    EXPECT_EQ(VELMUTIL_TimeStringToSample("999999999:00:00", kRate), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(VELMUTIL_TimeStringToSample("-999999999:00:00", kRate), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(VELMUTIL_TimeStringToSample("999999999:00:00", 48000), int64_t(999999999) * 3600 * 48000);
}

TEST(UtilRect, DefineComposeCompareInsideBordersAndDimensions)
{
    _VELMRECT a, b, c;
    // Arguments are left, top, width and height; right is left + width - 1, so 10 + 30 - 1 = 39.
    VELMUTIL_DefineRect(&a, 10, 20, 30, 40);
    EXPECT_EQ(a.right, 39);
    VELMUTIL_DefineRect(&b, 0, 50, 5, 100);
    // a spans columns 10..39 and rows 20..59, b columns 0..4 and rows 50..149, so the union has
    // top 20, width 40 and height 130.
    ASSERT_EQ(VELMUTIL_ComposeRect(&c, &a, &b), &c);
    EXPECT_EQ(c.top, 20);
    EXPECT_EQ(c.width, 40);
    EXPECT_EQ(c.height, 130);
    EXPECT_TRUE(VELMUTIL_CompareRect(&a, &a));
    EXPECT_FALSE(VELMUTIL_CompareRect(&a, &b));
    VELMUTIL_ComposeRect(&a, &a, &b); // the output may be an input
    EXPECT_TRUE(VELMUTIL_CompareRect(&a, &c));
    EXPECT_EQ(VELMUTIL_ExtractRectFromArea(&c, nullptr)->right, -1);
    _VELMRECT r;
    VELMUTIL_DefineRect(&r, 0, 0, 3, 10);
    EXPECT_TRUE(VELMUTIL_IsInsideRect(&r, 2, 9));
    EXPECT_FALSE(VELMUTIL_IsInsideRect(&r, 3, 0));
    // The left edge is tried first: the middle column of a narrow rectangle is on it.
    EXPECT_TRUE(VELMUTIL_IsOverRectBorder(&r, VELMUTIL_BORDER_LEFT | VELMUTIL_BORDER_RIGHT, 1, 5));
    VELMUTIL_DefineRect(&r, 100, 100, 50, 50);
    // In the 100..149 square, x 149 is on the right border but not the left, row 148 counts as
    // bottom, and row 110 is not top.
    EXPECT_TRUE(VELMUTIL_IsOverRectBorder(&r, VELMUTIL_BORDER_RIGHT, 149, 120));
    EXPECT_FALSE(VELMUTIL_IsOverRectBorder(&r, VELMUTIL_BORDER_LEFT, 149, 120));
    EXPECT_TRUE(VELMUTIL_IsOverRectBorder(&r, VELMUTIL_BORDER_BOTTOM, 120, 148));
    EXPECT_FALSE(VELMUTIL_IsOverRectBorder(&r, VELMUTIL_BORDER_TOP, 120, 110));
    VELMAREA narrow{};
    VELMUTIL_DefineRect(&narrow.rect, 0, 0, 30, 30);
    // A 30-wide area reports no left border; at 31 it does.
    EXPECT_FALSE(VELMUTIL_IsOverAreaBorder(&narrow, VELMUTIL_BORDER_LEFT, 0, 5));
    narrow.rect.width = 31;
    EXPECT_TRUE(VELMUTIL_IsOverAreaBorder(&narrow, VELMUTIL_BORDER_LEFT, 0, 5));
    // The positional values read as left, top, width, height, right, bottom: mode 4 below gives
    // bottom 0 + 20 - 1 = 19, and mode 1 gives left 50 - 10 + 1 = 41.
    r = _VELMRECT{5, 5, 0, 0, 4, 9};
    EXPECT_FALSE(VELMUTIL_EvalDimensions(&r, 2)); // right < left
    r = _VELMRECT{0, 0, 10, 20, 0, 0};
    EXPECT_TRUE(VELMUTIL_EvalDimensions(&r, 4));
    EXPECT_EQ(r.bottom, 19);
    r.right = 50;
    EXPECT_TRUE(VELMUTIL_EvalDimensions(&r, 1));
    EXPECT_EQ(r.left, 41);
    EXPECT_FALSE(VELMUTIL_EvalDimensions(&r, 3));
}

namespace {
double twice(double v) { return 2 * v; }
}

TEST(UtilRect, HugeRectanglesSaturateAndCoordinatesRoundTrip)
{
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    _VELMRECT r;
    VELMUTIL_DefineRect(&r, 10, -10, kMax, kMax);
    EXPECT_EQ(r.right, kMax);
    // 10 + kMax - 1 saturates to kMax, while -10 + kMax - 1 fits as kMax - 11.
    EXPECT_EQ(r.bottom, kMax - 11);
    r = _VELMRECT{kMin, 0, 0, 0, kMax, 5};
    // kMin to kMax is wider than int, so the width saturates; rows 0..5 give height 6.
    EXPECT_TRUE(VELMUTIL_EvalDimensions(&r, 2));
    EXPECT_EQ(r.width, kMax);
    EXPECT_EQ(r.height, 6);
    r = _VELMRECT{0, 0, kMax, 2, kMin, 1};
    EXPECT_TRUE(VELMUTIL_EvalDimensions(&r, 1));
    EXPECT_EQ(r.left, kMin);
    _VELMRECT a, b, c;
    VELMUTIL_DefineRect(&a, kMin, 0, 1, 1);
    VELMUTIL_DefineRect(&b, kMax - 1, 0, 1, 1);
    VELMUTIL_ComposeRect(&c, &a, &b);
    EXPECT_EQ(c.width, kMax);
    VELMUTIL_DefineRect(&r, kMin, kMin, 10, 10);
    EXPECT_TRUE(VELMUTIL_IsOverRectBorder(&r, VELMUTIL_BORDER_LEFT, kMin, kMin + 5));
    EXPECT_TRUE(VELMUTIL_IsOverRectBorder(&r, VELMUTIL_BORDER_TOP, kMin + 5, kMin));
    VELMAREA area{};
    VELMUTIL_DefineRect(&area.rect, 0, 0, 200, 100);
    area.yOrigin = 50;   // real 0 in the middle row
    area.yExtent = 2.0;  // -1 .. 1 over the height
    area.xOrigin = 0;
    area.xExtent = 1000; // samples across the width
    // yExtent 2 spreads over 100 rows around row 50, so real 1 is row 0, -1 is row 100 and row 25
    // is 0.5; x scales 1000 samples onto 200 columns.
    EXPECT_EQ(VELMUTIL_ConvertRealYtoDisplayY(&area, 1.0), 0);
    EXPECT_EQ(VELMUTIL_ConvertRealYtoDisplayY(&area, -1.0), 100);
    EXPECT_DOUBLE_EQ(VELMUTIL_ConvertDisplayYtoRealY(&area, 25), 0.5);
    EXPECT_EQ(VELMUTIL_ConvertRealXtoDisplayX(&area, 500.0), 100);
    EXPECT_DOUBLE_EQ(VELMUTIL_ConvertDisplayXtoRealX(&area, 100), 500.0);
    area.realToDisplayX = twice;
    // The callback runs before the scaling: 500 doubles to 1000, which maps to column 200.
    EXPECT_EQ(VELMUTIL_ConvertRealXtoDisplayX(&area, 500.0), 200);
    // A degenerate area maps to its origin instead of dividing by zero.
    area.yExtent = 0.0;
    EXPECT_EQ(VELMUTIL_ConvertRealYtoDisplayY(&area, 1.0), 50);
    area.rect.height = 0;
    EXPECT_DOUBLE_EQ(VELMUTIL_ConvertDisplayYtoRealY(&area, 25), 0.0);
}

