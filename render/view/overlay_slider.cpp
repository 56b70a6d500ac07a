// The handles at the ends of the committed selections, recorded in drawing
// order for the controller's hit test.
#include <algorithm>

#include "render/view/control_hooks.hpp"
#include "render/view/overlay_internal.hpp"
#include "render/view/velmoverlays.h"
#include "render/pictures/velmresources.h"

using namespace velm::view;

namespace {

// A border the pointer is sliding is drawn by the drag, not as a handle.
bool sliding(int (*asked)(VELMDRAW, const VELMSELECTION *), VELMDRAW drawer, const VELMSELECTION *s)
{
    // A missing hook means no border is ever treated as sliding.
    return asked && asked(drawer, s);
}

} // namespace

// The count is cleared first, so a hidden overlay records no handles. The walk stops at the first
// empty selection or after 128.
int VELMDRAW_DrawSelectionsSlider(VELMDRAW drawer, int first, int last)
{
    if (!drawer || !drawer->canvas || !drawer->state || !drawer->laidOut) return 0;
    OverlayLayout &layout = drawer->overlay;
    layout.selectionSliderCount = 0;
    if (drawer->state->viewFlags & 0x800000u) return 1;
    const VELMTIMEBASE *base = &drawer->mainBase;
    const ControlHooks &hooks = control_hooks();
    int count = 0;
    for (const VELMSELECTION *s = drawer->state->selections; s && s->begin != s->end && count < kMaxSelectionSliders;
         s = s->next) {
        const int b = column_of_time(drawer, base, s->begin), e = column_of_time(drawer, base, s->end);
        // An end handle is drawn only when the next selection starts right of this end column, so
        // abutting selections share one handle.
        const bool next_after = !s->next || s->next->begin == s->next->end ||
                                column_of_time(drawer, base, s->next->begin) > e;
        SelectionSlider &slider = layout.selectionSliders[static_cast<size_t>(count++)];
        slider = SelectionSlider{s, drawer->display, {}, {}};
        // Begin handles need a column strictly between first and columns; end handles need one
        // within 0..last.
        if (b > first && b < drawer->columns && !sliding(hooks.slidingSelectionBegin, drawer, s))
            slider.begin = handle_rect(drawer, Img_TransparentCursorSlider, drawer->display.left + b);
        if (next_after && e <= last && e >= 0 && !sliding(hooks.slidingSelectionEnd, drawer, s))
            slider.end = handle_rect(drawer, Img_TransparentCursorSlider, drawer->display.left + e);
        paste_handle(drawer, Img_TransparentCursorSlider, slider.begin);
        paste_handle(drawer, Img_TransparentCursorSlider, slider.end);
    }
    layout.selectionSliderCount = count;
    return 1;
}
