// velm plugins: the installed LV2 plug-ins and their ports.
#include <cmath>
#include <cstdio>

#include "apps/velm/tool.hpp"
#include "outside/signal/audiofx.h"

namespace {

// Maps a port kind to the label shown in the listing; a kind outside the four known ones prints as
// "other" rather than failing.
const char *port_kind(int kind)
{
    switch (kind) {
    case AUDIOFX_PORT_AUDIO_INPUT: return "audio in";
    case AUDIOFX_PORT_AUDIO_OUTPUT: return "audio out";
    case AUDIOFX_PORT_CONTROL_INPUT: return "control in";
    case AUDIOFX_PORT_CONTROL_OUTPUT: return "control out";
    default: return "other";
    }
}

// Prints one plug-in as its URI line, a summary line with name, category and audio channel counts,
// then one indented line per port.
void print_plugin(int index)
{
    AUDIOFX_PLUGIN p{};
    // An index the library cannot describe prints nothing, so a full listing simply skips it.
    if (!AUDIOFX_GetPlugin(index, &p)) return;
    std::printf("%s\n  %s (%s), audio %d in / %d out%s\n", p.uri, p.name, p.category, p.audioInputs,
                p.audioOutputs, p.reportsLatency ? ", reports its latency" : "");
    for (int i = 0; i < p.numPorts; ++i) {
        AUDIOFX_PLUGINPORT port{};
        // A port that cannot be read is left out while the plug-in's other ports are still listed.
        if (!AUDIOFX_GetPluginPort(index, i, &port)) continue;
        std::printf("    %-12s %-20s %s", port_kind(port.kind), port.symbol, port.name);
        // The range and default appear only for control inputs, and only when both bounds are
        // numbers: a NaN in either bound leaves the bracket out.
        if (port.kind == AUDIOFX_PORT_CONTROL_INPUT && !std::isnan(port.minimum) && !std::isnan(port.maximum))
            std::printf(" [%g .. %g, default %g]", port.minimum, port.maximum, port.defaultValue);
        std::printf("%s\n", port.reportsLatency ? " (latency)" : "");
    }
}

} // namespace

namespace velmtool {

int run_plugins(int argc, char **argv)
{
    static const char usage[] =
        "usage: velm plugins [URI]\n"
        "  the installed LV2 plug-ins (or the one with URI) and their ports; run one with\n"
        "  velm edit IN OUT --effect \"lv2[uri=URI,SYMBOL=VALUE,...]\"\n";
    const char *uri = nullptr;
    const char *bad = nullptr;
    // A word starting with '-' is refused, so walk_arguments fails and the usage is shown; any
    // other word goes to uri through word_into.
    const auto option = [&uri](const char *text, const char *) {
        return text[0] == '-' ? Took::Nothing : word_into(&uri, text);
    };
    if (!walk_arguments(argc, argv, option, &bad)) return decline(argc, argv, bad, usage);
    if (uri) {
        // A negative index means no installed plug-in has this URI, and the command ends with
        // status 1.
        const int index = AUDIOFX_FindPlugin(uri);
        if (index < 0) {
            std::fprintf(stderr, "velm: no installed LV2 plug-in '%s'\n", uri);
            return 1;
        }
        print_plugin(index);
        return 0;
    }
    const int count = AUDIOFX_CountPlugins();
    for (int i = 0; i < count; ++i) print_plugin(i);
    // An empty listing still exits 0, after saying that nothing is installed.
    if (count == 0) std::printf("no LV2 plug-ins installed\n");
    return 0;
}

} // namespace velmtool
