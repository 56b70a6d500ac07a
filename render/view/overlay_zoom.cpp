// Zoom overlays: the bars at the zoom limits (handles for the hit test), the
// smart-zoom button and the rubber-band quick box.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "render/view/overlay_internal.hpp"
#include "render/view/velmoverlays.h"
#include "render/pictures/velmresources.h"

using namespace velm::view;

namespace {

// Bar width in columns; the end bar is shifted left by kBarWidth - 1 so that both bars include the
// limit column.
constexpr int kBarWidth = 9;
// Shadow spread in pixels; the saved area is widened by this much on each side of the bar.
constexpr int kBarShadow = 5;

// Arrow glyphs, 3 x 5 premultiplied ARGB, bottom row first.
constexpr uint32_t W = 0xFFFFFFFFu, O = 0;
constexpr std::array<uint32_t, 15> kArrowRight = {W, O, O, W, W, O, W, W, W, W, W, O, W, O, O};
constexpr std::array<uint32_t, 15> kArrowLeft = {O, O, W, O, W, W, W, W, W, O, W, W, O, O, W};

// Copies the whole 3 x 5 glyph, with a source row stride of 3, to (x, y) on the canvas.
void put_arrow(VELMCANVAS canvas, const std::array<uint32_t, 15> &glyph, int x, int y)
{
    VELMCANVAS_PutImage(canvas, x, y, 3, 5, glyph.data(), 3, 5, VELMIMAGEFORMAT_ARGB32_PREMULTIPLIED, 0, 0, 3, 5);
}

// The face of each smart-zoom action (1 to 6).
VELMCANVASIMAGE zoom_face(int action)
{
    // Any action outside 1 to 6 gives no face, and VELMDRAW_DrawZoomButton then draws nothing.
    switch (action) {
    case 1: return Img_ZoomSelection;
    case 2: return Img_ZoomIn;
    case 3: return Img_ZoomOut;
    case 4: return Img_ZoomFull;
    case 5: return Img_ZoomVertIn;
    case 6: return Img_ZoomVertOut;
    default: return nullptr;
    }
}

} // namespace

namespace velm::view {

// A which of 1 draws the begin bar into handle slot 0; any other value draws the end bar into slot
// 1. It returns 1 in every case, including when the bar is off the view.
int draw_zoom_limit_bar(VELMDRAW d, int which)
{
    _VELMRECT &handle = d->overlay.zoomLimitHandles[which == 1 ? 0 : 1];
    // The handle is cleared first, so a bar that ends up outside the view leaves an empty hit
    // rectangle.
    handle = _VELMRECT{};
    const bool begin = which == 1;
    const int64_t limit = begin ? VELMAUDIO_ViewBeginLimit(d->document) : VELMAUDIO_ViewEndLimit(d->document);
    const int column = column_of(&d->mainBase, static_cast<double>(limit));
    // Example: with display.left 100 and column 50, the begin bar starts at 150 and covers
    // 150..158, and the end bar starts at 142 and covers 142..150.
    const int left = d->display.left + column - (begin ? 0 : kBarWidth - 1);
    const int height = std::max(0, d->lanesArea.height - 1);
    // Clipping to the display narrows a bar near the edge; a bar wholly outside gives an empty
    // handle and nothing is drawn.
    handle = intersect(make_rect(left, d->display.top, kBarWidth, height), d->display);
    if (is_empty(handle)) return 1;
    const _VELMRECT &bar = handle;
    VELMCANVAS canvas = d->canvas;
    // The shadow falls inside the view, the outer side may be hit: both are
    // saved.
    const _VELMRECT covered = make_rect(bar.left - kBarShadow, bar.top, bar.width + 2 * kBarShadow, bar.height);
    // The covered area is saved and marked dirty before any drawing, so that the overlay can be
    // restored later.
    VELMCANVAS_SaveOverlayRect(canvas, &covered);
    mark_dirty_rect(d, covered);
    VELMCANVAS_SetDrawArea(canvas, &d->display);
    // In the example, the begin bar has outer 150 and inner 158, and the end bar has outer 150 and
    // inner 142: outer is always the limit column.
    const int outer = begin ? left : left + kBarWidth - 1;
    const int inner = begin ? outer + kBarWidth - 1 : outer - (kBarWidth - 1);
    fill_alpha(canvas, bar, 0xFFFFFFu, 0.4f);
    VELMCANVAS_SetAlphaFactor(canvas, 0.4f);
    draw_hline(canvas, bar.left, bar.right, bar.top);
    draw_hline(canvas, bar.left, bar.right, bar.bottom);
    draw_vline(canvas, outer, bar.top, bar.bottom);
    draw_vline(canvas, inner, bar.top, bar.bottom);
    // The alpha factor is reset to 1 before the shadow is drawn, so the shadow is not faded by the
    // outline's 0.4.
    VELMCANVAS_SetAlphaFactor(canvas, 1.0f);
    VELMCANVAS_SelectShadowColor(canvas, 0);
    VELMCANVAS_ShadowRect(canvas, bar.left, bar.top, bar.width, bar.height, kBarShadow,
                          begin ? 0x66BFF000u : 0x66EFF000u);
    // Arrows in the bar's middle columns: towards the inside at the top and
    // near the bottom, back out just under them.
    const int x = begin ? left + 3 : left + kBarWidth - 6;
    const auto &in = begin ? kArrowRight : kArrowLeft;
    const auto &out = begin ? kArrowLeft : kArrowRight;
    put_arrow(canvas, in, x, bar.top + 17);
    put_arrow(canvas, in, x, bar.bottom - 22);
    put_arrow(canvas, out, x, bar.bottom - 15);
    // Undoes the SetDrawArea call above.
    VELMCANVAS_ClearDrawArea(canvas);
    return 1;
}

} // namespace velm::view

// Returns 0 only when drawer, canvas or state is missing; an empty button rect or an action
// without a face returns 1 with nothing drawn.
int VELMDRAW_DrawZoomButton(VELMDRAW drawer)
{
    if (!drawer || !drawer->canvas || !drawer->state) return 0;
    const _VELMRECT &r = drawer->zoomButton;
    const VELMCANVASIMAGE face = zoom_face(drawer->state->smartZoomAction);
    if (is_empty(r) || !face) return 1;
    VELMCANVAS_SaveOverlayRect(drawer->canvas, &r);
    VELMCANVAS_PasteImageScaled(drawer->canvas, face, r.left, r.top, r.width, r.height);
    mark_dirty_rect(drawer, r);
    return 1;
}

// *out is cleared first, so every failure leaves an empty rect. It returns 1 only when the box
// origin lies in a shown, non-empty lane that is not the navigator.
int VELMDRAW_AdjustQuickBox(VELMDRAW drawer, const VELMQUICKBOX *box, _VELMRECT *out, int area_coordinates)
{
    if (!out) return 0;
    *out = _VELMRECT{};
    if (!drawer || !drawer->laidOut || !box || box->width == 0 || box->height == 0) return 0;
    // The corner opposite the origin: the size is corner - origin + 1, also
    // when dragged up or left.
    const int64_t x2 = static_cast<int64_t>(box->x) + box->width - 1;
    const int64_t y2 = static_cast<int64_t>(box->y) + box->height - 1;
    // Lanes are matched by the origin alone, and the first match wins; the far corner is then
    // clamped into that lane.
    for (int i = 0; i < drawer->laneCount; ++i) {
        const Lane &lane = drawer->lanes[static_cast<size_t>(i)];
        const _VELMRECT &a = lane.area;
        if (!lane.shown || lane.kind == VELMDRAW_LANE_NAVIGATOR || is_empty(a)) continue;
        if (box->x < a.left || box->x > a.right || box->y < a.top || box->y > a.bottom) continue;
        // Example: a lane spanning columns 0..99, with x 90 and width 30, gives x2 119; right is
        // clamped to 99, so the width is 10.
        const int32_t left = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(box->x, x2), a.left, a.right));
        const int32_t right = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(box->x, x2), a.left, a.right));
        const int32_t top = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(box->y, y2), a.top, a.bottom));
        const int32_t bottom = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(box->y, y2), a.top, a.bottom));
        *out = make_rect(left, top, right - left + 1, bottom - top + 1);
        // A nonzero area_coordinates moves the rect to the lane's own origin and keeps its size.
        if (area_coordinates) *out = make_rect(left - a.left, top - a.top, out->width, out->height);
        return 1;
    }
    return 0;
}

// Returns 1 when there is no box to show; 0 only for missing arguments.
int VELMDRAW_ShowQuickBox(VELMDRAW drawer, const VELMQUICKBOX *box)
{
    if (!drawer || !drawer->canvas || !box) return 0;
    _VELMRECT r{};
    if (!VELMDRAW_AdjustQuickBox(drawer, box, &r, 0)) return 1;
    fill_alpha(drawer->canvas, r, 0xFFFFFFu, 0.25f);
    // The black wash is inset one pixel, which leaves a lighter one-pixel border from the white
    // fill.
    fill_alpha(drawer->canvas, make_rect(r.left + 1, r.top + 1, r.width - 2, r.height - 2), 0, 0.15f);
    mark_dirty_rect(drawer, r);
    return 1;
}
