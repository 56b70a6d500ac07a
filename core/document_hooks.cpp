// The table of document lifecycle hooks.
#include "core/document_hooks.hpp"

namespace velm {

DocumentHooks &document_hooks()
{
    static DocumentHooks hooks;
    return hooks;
}

} // namespace velm
