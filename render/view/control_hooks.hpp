// What the renderer asks of the pointer control above it, whose state each
// drawer keeps: clearing it with a new drawer and stopping it with a
// destroyed one, whether a region or a selection border is being dragged,
// and the object under the pointer once a frame is laid out.  Filled when the
// library starts.  Private to the library.
#ifndef VELM_VIEW_CONTROL_HOOKS_HPP
#define VELM_VIEW_CONTROL_HOOKS_HPP

#include "render/view/velmdraw.h"

namespace velm::view {

struct ControlHooks {
    int (*reset)(VELMDRAW drawer) = nullptr;
    int (*stop)(VELMDRAW drawer) = nullptr;
    int (*grabbingRegion)(VELMDRAW drawer) = nullptr;
    int (*slidingSelectionBegin)(VELMDRAW drawer, const VELMSELECTION *selection) = nullptr;
    int (*slidingSelectionEnd)(VELMDRAW drawer, const VELMSELECTION *selection) = nullptr;
    int (*updateMouseOver)(VELMDRAW drawer) = nullptr;
};

// The one table, filled once at start-up.
ControlHooks &control_hooks();

} // namespace velm::view

#endif
