/*
 * Builds a fake canvas back-end whose slots each append a line such as "MoveTo(3,4)" to the
 * current Recorder's calls and answer 1, or 0 or null when the slot's name is in failing. The
 * slots are captureless lambdas, so they reach the Recorder through one global pointer: the most
 * recently constructed Recorder receives every call, and destroying any Recorder clears the
 * pointer. A few slots keep state. ResizeCanvas stores the visible size that GetDimension returns,
 * and SetAlphaFactor swaps the stored factor. MakeCanvas creates a canvas through the table and
 * then empties the log.
 */
#include "render/canvas/recording_backend.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace velm::test {
namespace {

// Record reads this without a check, so a slot may only be called while a Recorder exists.
Recorder *g_current = nullptr;

std::string Format(int value) { return std::to_string(value); }

std::string Format(int64_t value) { return std::to_string(value); }

// The float is promoted to double for %g, so 0.5f prints "0.5" and 1.0f prints "1".
std::string Format(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Overloads are chosen by argument type, so uint32_t colours print as hex (0xFF00FF gives
// "0xFF00FF") while int coordinates print as decimal.
std::string Format(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Strings are quoted, so a null pointer ("null") can be told apart from the text "null".
std::string Format(const char *text) { return text ? std::string("\"") + text + "\"" : "null"; }

// Only left, top, width and height are printed, for example "{1,2,3,4}".
std::string Format(const _VELMRECT *rect)
{
    return "{" + Format(rect->left) + "," + Format(rect->top) + "," + Format(rect->width) + "," +
           Format(rect->height) + "}";
}

// Any image handed to a recorded slot must point at a FakeImage, because its name field is read
// directly.
std::string Format(VELMCANVASIMAGE image) { return reinterpret_cast<FakeImage *>(image)->name; }

// Only the address of the built-in CE2K map is recognised; any other map prints as "map".
std::string Format(const VELMCOLORMAP *map) { return map == &VELMCOLORMAP_CE2K ? "CE2K" : "map"; }

std::string Format(const _VELMCANVASFONT *font) { return font->name; }

// This catch-all prints only whether a pointer is set, never its target.
std::string Format(const void *pointer) { return pointer ? "ptr" : "null"; }

// The fold expression prepends a comma to each argument, and substr(1) drops the first one. For
// example, Describe("MoveTo", 3, 4) builds ",3,4" and returns "MoveTo(3,4)", while a call with no
// arguments gives "MoveTo()".
template <typename... Args>
std::string Describe(const char *name, Args... args)
{
    std::string text;
    ((text += ",", text += Format(args)), ...);
    return std::string(name) + "(" + (text.empty() ? text : text.substr(1)) + ")";
}

// Records the call and answers 1 (0 when the slot is set to fail).
template <typename Result, typename... Args>
Result Record(const char *name, Args... args)
{
    // For pointer results, the Recorder's own address serves as a non-null dummy handle, so the
    // canvas layer sees success.
    Recorder *r = g_current;
    r->calls.push_back(Describe(name, args...));
    const bool fails = r->failing.count(name) != 0;
    if constexpr (std::is_pointer_v<Result>) {
        return fails ? nullptr : reinterpret_cast<Result>(r);
    } else {
        return fails ? Result(0) : Result(1);
    }
}

// ResultOf takes the return type from a slot's function-pointer type, so each RECORD lambda
// returns exactly what its slot declares.
template <typename Slot>
struct ResultOf;
template <typename R, typename... A>
struct ResultOf<R (*)(A...)> {
    using type = R;
};

// A slot that records its arguments after the back-end data.
#define RECORD(slot)                                                                               \
    ops.slot = [](_VELMCANVASDATA *, auto... args) -> ResultOf<decltype(_VELMCANVASOPS::slot)>::type {         \
        return Record<ResultOf<decltype(_VELMCANVASOPS::slot)>::type>(#slot, args...);                         \
    }
// A slot without a back-end data argument.
#define RECORD_NODATA(slot)                                                                        \
    ops.slot = [](auto... args) -> ResultOf<decltype(_VELMCANVASOPS::slot)>::type {                            \
        return Record<ResultOf<decltype(_VELMCANVASOPS::slot)>::type>(#slot, args...);                         \
    }

} // namespace

Recorder::Recorder()
{
    g_current = this;
    // The void argument is whatever the caller passed to VELMCANVAS_CreateCanvas, which MakeCanvas
    // sets to nullptr. Only the size is recorded.
    ops.CreateCanvas = [](void *, int width, int height) {
        return Record<_VELMCANVASDATA *>("CreateCanvas", width, height);
    };
    RECORD(GetOutputHandle);
    RECORD(GetDrawObject);
    RECORD(SetDrawObject);
    RECORD(SelectTarget);
    RECORD(BeginDraw);
    RECORD(EndDraw);
    RECORD(UseLowProfile);
    // The size is stored before recording, so a resize still changes GetDimension even when
    // "ResizeCanvas" is in failing and the call answers 0.
    ops.ResizeCanvas = [](_VELMCANVASDATA *, int width, int height) {
        g_current->visible_width = width;
        g_current->visible_height = height;
        return Record<int>("ResizeCanvas", width, height);
    };
    RECORD(DestroyCanvas);
    RECORD(CopyCanvas);
    RECORD(InitPath);
    RECORD(ClosePath);
    RECORD(Clear);
    RECORD(ProtectDrawArea);
    RECORD(SetDrawArea);
    RECORD(ClearDrawArea);
    // The sizes are written before recording, and the log shows "GetDimension()" with no
    // arguments.
    ops.GetDimension = [](_VELMCANVASDATA *, int *width, int *height) {
        *width = g_current->visible_width;
        *height = g_current->visible_height;
        return Record<int>("GetDimension");
    };
    ops.GetMaxDimension = [](_VELMCANVASDATA *, int *width, int *height) {
        *width = 4000;
        *height = 3000;
        return Record<int>("GetMaxDimension");
    };
    RECORD(DrawPoint);
    RECORD(MoveTo);
    RECORD(LineTo);
    // The coordinate arrays are not recorded, only the point count and the fill colour in hex.
    ops.DrawPolygon = [](_VELMCANVASDATA *, const int *, const int *, int count, uint32_t fill) {
        return Record<int>("DrawPolygon", count, fill);
    };
    ops.DrawPolyline = [](_VELMCANVASDATA *, const int *, const int *, int count) {
        return Record<int>("DrawPolyline", count);
    };
    RECORD(DrawLine);
    RECORD(TextOut);
    RECORD(TextOutVertical);
    RECORD(SaveOverlay);
    RECORD(GetOverlayRect);
    RECORD(RestoreOverlay);
    RECORD(CreateImage);
    RECORD(CopyImage);
    RECORD(PasteImage);
    RECORD(PasteImageScaled);
    RECORD_NODATA(DestroyImage);
    // The width comes from the FakeImage whether or not the slot is set to fail.
    ops.ImageWidth = [](VELMCANVASIMAGE image) {
        Record<int>("ImageWidth", image);
        return reinterpret_cast<FakeImage *>(image)->width;
    };
    ops.ImageHeight = [](VELMCANVASIMAGE image) {
        Record<int>("ImageHeight", image);
        return reinterpret_cast<FakeImage *>(image)->height;
    };
    // The pixel pointer is left out of the record, and every size and offset is kept.
    ops.PutImage = [](_VELMCANVASDATA *, int x, int y, int width, int height, const void *, int image_width,
                      int image_height, int format, int source_x, int source_y, int source_width,
                      int source_height) {
        return Record<int>("PutImage", x, y, width, height, image_width, image_height, format, source_x, source_y,
                           source_width, source_height);
    };
    RECORD(FillRect);
    RECORD(BorderRect);
    RECORD(FillHorzGradientRect);
    RECORD(FillVertGradientRect);
    RECORD(ShadowRect);
    RECORD(SelectColor);
    RECORD(SelectColorMap);
    RECORD(SelectShadowColor);
    RECORD(SelectFont);
    RECORD(SelectFontColor);
    RECORD(SelectGradient);
    // The previous factor is returned, starting at 1. Setting 0.5 and then 0.25 returns 1 and then
    // 0.5; failing has no effect here.
    ops.SetAlphaFactor = [](_VELMCANVASDATA *, float factor) {
        Record<int>("SetAlphaFactor", factor);
        const float previous = g_current->alpha_factor;
        g_current->alpha_factor = factor;
        return previous;
    };
    RECORD(MoveBlock);
    RECORD(MoveBlock2);
    // The text must not be null, because strlen reads it. For example, "abc" measures 18.
    ops.TextWidth = [](_VELMCANVASDATA *, const char *text) {
        Record<int>("TextWidth", text);
        return 6 * static_cast<int>(std::strlen(text));
    };
    ops.TextHeight = [](_VELMCANVASDATA *, const char *text) {
        Record<int>("TextHeight", text);
        return 10;
    };
    RECORD(DrawAlphaRect);
    RECORD(DrawImage);
    // Only the data length is recorded. The handle returned is the Recorder's address, not a
    // FakeImage.
    ops.LoadImage = [](const void *, int64_t length) { return Record<VELMCANVASIMAGE>("LoadImage", length); };
}

Recorder::~Recorder() { g_current = nullptr; }

Recorder *Recorder::Current() { return g_current; }

// The visible size is set here, so GetDimension matches the requested size even if creation never
// resized. The log is cleared even when creation fails.
VELMCANVAS Recorder::MakeCanvas(int width, int height)
{
    VELMCANVAS canvas = VELMCANVAS_CreateCanvas(&ops, nullptr, width, height);
    if (canvas) {
        visible_width = width;
        visible_height = height;
    }
    calls.clear();
    return canvas;
}

// This is a prefix match, so "Fill" also catches FillHorzGradientRect; pass "FillRect(" to select
// that one slot. A call shorter than the prefix never matches.
std::vector<std::string> Recorder::CallsOf(const std::string &prefix) const
{
    std::vector<std::string> found;
    for (const std::string &call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
}

} // namespace velm::test
