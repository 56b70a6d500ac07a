// The tool's input: a file, or the demo sound when none is named.
#include <cstdio>

#include "apps/velm/demo_sound.hpp"
#include "apps/velm/progress.hpp"
#include "apps/velm/tool.hpp"

namespace velmtool {

VELMAUDIO open_input(const char *file)
{
    if (!file) {
        VELMAUDIO doc = open_demo_sound();
        if (!doc) std::fprintf(stderr, "velm: could not make the demo sound\n");
        return doc;
    }
    VELMAUDIO doc = with_progress([file] { return VELMAUDIO_Open(file, "AUTO"); });
    if (!doc) std::fprintf(stderr, "velm: cannot open '%s': %s\n", file, why(file, false, AUDIOSIGNAL_GetLastError()).c_str());
    return doc;
}

} // namespace velmtool
