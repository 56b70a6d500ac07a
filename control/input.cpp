// The document's input entry points: each hands the event to the
// controller of the document's drawer.
#include <cmath>

#include "control/velminput.h"

#include "control/velmcontrol.h"
#include "core/document_internal.hpp"

namespace {

VELMDRAW drawer_of(VELMAUDIO doc)
{
    // A document without a signal also yields a null drawer, so its input reaches the controller
    // the same way as a missing drawer.
    return doc && doc->signal ? doc->renderer : nullptr;
}

// Wheel deltas arrive as numbers: truncated, and kept within a range whose
// sums cannot overflow.
int wheel_delta(double delta)
{
    // NaN and the infinities count as 0.
    if (!std::isfinite(delta)) return 0;
    // 2^24 is exact both as a double and as an int, and the carried remainder adds at most 7, so
    // no sum can overflow.
    constexpr double kLimit = 1 << 24;
    // The clamp runs before the cast, then trunc rounds toward zero: 119.9 gives 119, -7.5 gives
    // -7, and 3.5e9 gives 16777216.
    return static_cast<int>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, delta))));
}

} // namespace

// Each entry only looks up the drawer; positions and flags pass through unchanged.
int VELMAUDIO_MouseMove(VELMAUDIO doc, int x, int y, uint32_t flags) { return VELMCONTROL_MouseMove(drawer_of(doc), x, y, flags); }
int VELMAUDIO_MouseDown(VELMAUDIO doc, int x, int y, uint32_t flags) { return VELMCONTROL_MouseDown(drawer_of(doc), x, y, flags); }
int VELMAUDIO_MouseUp(VELMAUDIO doc, int x, int y, uint32_t flags) { return VELMCONTROL_MouseUp(drawer_of(doc), x, y, flags); }

int VELMAUDIO_MouseDblClick(VELMAUDIO doc, int x, int y, uint32_t flags)
{
    return VELMCONTROL_MouseDblClick(drawer_of(doc), x, y, flags);
}

int VELMAUDIO_MouseWheel(VELMAUDIO doc, int x, int y, double delta, uint32_t flags)
{
    return VELMCONTROL_MouseWheel(drawer_of(doc), x, y, wheel_delta(delta), flags);
}

int VELMAUDIO_MouseHWheel(VELMAUDIO doc, int x, int y, double delta, uint32_t flags)
{
    return VELMCONTROL_MouseHWheel(drawer_of(doc), x, y, wheel_delta(delta), flags);
}

int VELMAUDIO_ZoomGesture(VELMAUDIO doc, int x, int y, double factor)
{
    // factor passes as it is, and the controller returns 0 for values that are not finite.
    return VELMCONTROL_ZoomGesture(drawer_of(doc), x, y, factor);
}

int VELMAUDIO_AccKeyDown(VELMAUDIO doc, uint32_t keys) { return VELMCONTROL_AccKeyDown(drawer_of(doc), keys); }
int VELMAUDIO_AccKeyUp(VELMAUDIO doc, uint32_t keys) { return VELMCONTROL_AccKeyUp(drawer_of(doc), keys); }

uint32_t VELMAUDIO_GetObjectAt(VELMAUDIO doc, int x, int y) { return VELMCONTROL_GetObjectAt(drawer_of(doc), x, y); }
uint32_t VELMAUDIO_GetMouseOverObject(VELMAUDIO doc) { return VELMCONTROL_GetMouseOverObject(drawer_of(doc)); }
