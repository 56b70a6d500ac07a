// The table of what the renderer asks of the pointer control.
#include "render/view/control_hooks.hpp"

namespace velm::view {

ControlHooks &control_hooks()
{
    static ControlHooks hooks;
    return hooks;
}

} // namespace velm::view
