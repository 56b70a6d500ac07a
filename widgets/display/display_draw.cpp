// Drawing the display: gradients, the digit read-out in the current unit,
// the unit labels and the signal's rate and channel layout.
#include <algorithm>
#include <cstdio>

#include "core/velmtimeconv.h"
#include "widgets/display/display_internal.hpp"
#include "render/pictures/velmdrawcommon.h"

namespace {

// The digit box is 6 pixels in and 2 down, 26 tall, with a 10-pixel label row under it. 2 + 26 +
// 10 = 38, the box height stated in the header.
constexpr int kDigitLeft = 6, kDigitTop = 2, kDigitHeight = 26, kLabelHeight = 10;

// Right and bottom are inclusive: rect(6, 2, 100, 26) has right 105 and bottom 27.
_VELMRECT rect(int left, int top, int width, int height)
{
    return _VELMRECT{left, top, width, height, left + width - 1, top + height - 1};
}

void select_font(VELMCANVAS canvas, const VELMCONFIGFONT &config, uint32_t colour)
{
    _VELMCANVASFONT font{};
    // The precision limits the read to the size of familyName, even when it holds no terminator.
    // snprintf cuts the result to fit font.name and terminates it.
    std::snprintf(font.name, sizeof font.name, "%.*s", static_cast<int>(sizeof config.familyName), config.familyName);
    font.size = config.size;
    font.style = static_cast<uint32_t>(config.properties);
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_SelectFontColor(canvas, colour);
}

void label(VELMCANVAS canvas, const VELMCONFIGFONT &font, const _VELMRECT &cell, const char *text, bool bright,
           bool right_aligned = false)
{
    select_font(canvas, font, bright ? font.color : font.inactiveColor);
    const int width = VELMCANVAS_TextWidth(canvas, text);
    // Right alignment puts the text's end on the cell's right edge. Centring splits the leftover
    // width: a cell 30 wide with text 20 wide gives x = left + 5.
    const int x = right_aligned ? cell.left + cell.width - width : cell.left + (cell.width - width) / 2;
    VELMCANVAS_TextOut(canvas, x, cell.top, text);
}

void draw_labels(VELMCANVAS canvas, const _VELMDISPLAY *d)
{
    const Layout &l = d->layout;
    const VELMCONFIGFONT &font = d->config.infoFont;
    const int y = l.labels.top;
    // Each label takes its column from a digit cell and its row from the labels band.
    auto under = [&](const _VELMRECT &cell) { return rect(cell.left, y, cell.width, kLabelHeight); };
    const int unit = d->now.unit;
    const uint32_t options = d->now.options;
    const bool time = !display_is_sample_unit(unit) && !display_is_frame_unit(unit);
    // Frame units show only "frame", centred under the samples field, and "smpl", right-aligned.
    // The early return keeps the time labels off.
    if (display_is_frame_unit(unit)) {
        label(canvas, font, under(l.samples), "f r a m e", true);
        label(canvas, font, under(l.millis), "s m p l", true, true);
        return;
    }
    // 0x18 is NOHOURS | NOMINUTES. "hr" dims when either bit is set and "min" only with NOMINUTES.
    // In sample units all three time labels dim, and "smpl" stays bright in every unit.
    label(canvas, font, under(l.hours), "h r", time && !(options & 0x18));
    label(canvas, font, under(l.minutes), "m i n", time && !(options & 0x10));
    label(canvas, font, under(l.seconds), "s e c", time);
    label(canvas, font, under(l.millis), "s m p l", true, true);
}

void draw_digits(VELMCANVAS canvas, const _VELMDISPLAY *d)
{
    const Shown &s = d->now;
    // In edit mode the typed value is drawn in the edit font in place of the position.
    const VELMCONFIGFONT &font = s.editing ? d->config.editFont : d->config.mainFont;
    const int64_t position = s.editing ? s.edit_value : s.position;
    const int x = d->layout.digits.left, y = d->layout.digits.top;
    if (display_is_sample_unit(s.unit)) {
        VELMDRAWCOMMON_DrawDisplaySample(canvas, &font, s.options, x, y, position);
    } else if (display_is_frame_unit(s.unit)) {
        // A zero length, or one without a document, gives frame 0 and offset 0. Otherwise position
        // 1000 with length 441 gives frame 2 and offset 118.
        const int64_t length = display_has_doc(d) ? VELMAUDIO_ScaleFrameLength(d->doc) : 0;
        const int64_t frame = length > 0 ? position / length : 0;
        const int64_t offset = length > 0 ? position % length : 0;
        VELMDRAWCOMMON_DrawDisplayFrame(canvas, &font, s.options, x, y, frame, offset);
    } else {
        // Without a document the seconds come from the shown rate: position 16000 at 8000 Hz gives
        // 2.0.
        const double seconds = display_has_doc(d) ? VELMAUDIO_SampleToTime(d->doc, position)
                                                  : static_cast<double>(position) / s.rate;
        VELMDRAWCOMMON_DrawDisplayTime(canvas, &font, s.options, x, y, seconds);
    }
}

void draw_format(VELMCANVAS canvas, const _VELMDISPLAY *d)
{
    const VELMCONFIGFONT &font = d->config.audioFormatFont;
    const int right = d->layout.widget.width - 8;
    char text[32];
    // The lambda reads the text buffer at call time, so each snprintf must come before its call.
    // Both lines end at right, at y 4 and y 15.
    auto right_text = [&](int y) {
        select_font(canvas, font, font.color);
        VELMCANVAS_TextOut(canvas, right - VELMCANVAS_TextWidth(canvas, text), y, text);
    };
    std::snprintf(text, sizeof text, "%d Hz", static_cast<int>(d->now.rate));
    right_text(4);
    // 1 shows "mono", 2 shows "stereo", and any other count shows "N channels".
    if (d->now.channels == 1)
        std::snprintf(text, sizeof text, "mono");
    else if (d->now.channels == 2)
        std::snprintf(text, sizeof text, "stereo");
    else
        std::snprintf(text, sizeof text, "%d channels", static_cast<int>(d->now.channels));
    right_text(15);
}

} // namespace

// Widths of "0", ":" and "-" in the main font drive every cell. Both Draw and GetPreferredSize
// call this before they read the layout.
void display_layout(VELMCANVAS canvas, _VELMDISPLAY *d, int width, int height)
{
    select_font(canvas, d->config.mainFont, d->config.mainFont.color);
    const int digit = VELMCANVAS_TextWidth(canvas, "0");
    const int colon = VELMCANVAS_TextWidth(canvas, ":");
    const int sign = VELMCANVAS_TextWidth(canvas, "-");
    Layout &l = d->layout;
    l.widget = rect(0, 0, width, height);
    l.digits = rect(kDigitLeft, kDigitTop, sign + 2 + 10 * digit, kDigitHeight);
    int x = kDigitLeft;
    l.sign = rect(x, kDigitTop, sign, kDigitHeight);
    x += sign;
    // Each cell advances x past its digits, one colon and a 1-pixel gap. With digit 10, colon 4
    // and sign 6, hours starts at 12, minutes at 37, seconds at 62 and milliseconds at 87 (30
    // wide).
    auto cell = [&](int cells) {
        const _VELMRECT r = rect(x, kDigitTop, cells * digit, kDigitHeight);
        x += cells * digit + colon + 1;
        return r;
    };
    l.hours = cell(2);
    l.minutes = cell(2);
    l.seconds = cell(2);
    l.millis = cell(3);
    // The samples field spans the ten digit widths right of the sign and reaches down over the
    // label row.
    l.samples = rect(kDigitLeft + sign, kDigitTop, 10 * digit, kDigitHeight + kLabelHeight);
    l.labels = rect(kDigitLeft, kDigitTop + kDigitHeight, l.digits.width, kLabelHeight);
    const int format_left = l.digits.left + l.digits.width + 8;
    // The format area starts 8 pixels right of the digits and stops 10 short of the widget's edge.
    // At width 0, as in GetPreferredSize, only its left edge is meaningful.
    l.format = rect(format_left, 0, width - 10 - format_left, height);
}

int VELMDISPLAY_Draw(VELMCANVAS canvas, VELMDISPLAY display, _VELMRECT *out)
{
    if (!canvas || !display)
        return 0;
    int width = 0, height = 0;
    VELMCANVAS_GetDimension(canvas, &width, &height);
    VELMCANVAS_SelectTarget(canvas, VELMCANVASTARGET_OUTPUT);
    display_layout(canvas, display, width, height);
    VELMCANVAS_Clear(canvas);
    const uint32_t *g = display->now.status ? display->config.gradientOn : display->config.gradientOff;
    VELMCANVAS_SelectGradient(canvas, g[0], g[1]);
    // Two vertical gradients meet at the middle colour g[1]. The lower half takes height - height
    // / 2 rows, so a height of 37 splits into 18 and 19.
    VELMCANVAS_FillVertGradientRect(canvas, 0, 0, width, height / 2, 0);
    VELMCANVAS_SelectGradient(canvas, g[1], g[2]);
    VELMCANVAS_FillVertGradientRect(canvas, 0, height / 2, width, height - height / 2, 0);
    draw_digits(canvas, display);
    draw_labels(canvas, display);
    draw_format(canvas, display);
    // Records the shown values as drawn and marks the first draw done.
    display->drawn = display->now;
    display->ever_drawn = true;
    if (out)
        *out = display->layout.widget;
    return 1;
}

int VELMDISPLAY_GetPreferredSize(VELMCANVAS canvas, VELMDISPLAY display, int *width, int *height)
{
    if (!canvas || !display || !width || !height || !VELMCANVAS_SelectTarget(canvas, VELMCANVASTARGET_OUTPUT))
        return 0;
    // Laid out at 0 x 0: only the font-measured left-side positions are used below.
    display_layout(canvas, display, 0, 0);
    const VELMCONFIGFONT &font = display->config.audioFormatFont;
    select_font(canvas, font, font.color);
    // The widest texts of the format area: a high rate and a channel count.
    const int format = std::max(VELMCANVAS_TextWidth(canvas, "192000 Hz"), VELMCANVAS_TextWidth(canvas, "8 channels"));
    *width = display->layout.format.left + format + 10;
    *height = std::max(kDigitTop + kDigitHeight + kLabelHeight, 15 + VELMCANVAS_TextHeight(canvas, "8")) + 4;
    return 1;
}
