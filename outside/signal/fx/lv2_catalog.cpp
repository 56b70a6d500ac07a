/*
 * Keeps one lilv world for the whole process, lists its plug-ins sorted by URI, and exposes them
 * through C calls that fill fixed-size records. Each C entry point takes the catalog's mutex
 * before it touches lilv, so calls from several threads run one at a time. Callers address a
 * plug-in by its index in the sorted list: AUDIOFX_FindPlugin turns a URI into that index, and
 * AUDIOFX_GetPlugin and AUDIOFX_GetPluginPort read a plug-in or one of its ports by it. Port kinds
 * are decided against URI nodes that the constructor makes once.
 */
#include "outside/signal/fx/lv2_catalog.hpp"

#include "outside/signal/audiofx.h"

#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmsig::fx {

// The first call builds the catalog, and C++ runs a function-local static's initialiser only once,
// even when threads reach it together.
Lv2Catalog &Lv2Catalog::get()
{
    // Made once and kept: plug-in libraries may stay loaded until the process ends.
    static Lv2Catalog *catalog = new Lv2Catalog;
    return *catalog;
}

// No lock is taken here: the constructor is private and get() builds the catalog inside its
// one-time static initialiser.
Lv2Catalog::Lv2Catalog() : world_(lilv_world_new())
{
    lilv_world_load_all(world_);
    // These URI nodes are made once and never freed; kind() and optional() test ports against
    // them.
    audio_ = lilv_new_uri(world_, LV2_CORE__AudioPort);
    control_ = lilv_new_uri(world_, LV2_CORE__ControlPort);
    input_ = lilv_new_uri(world_, LV2_CORE__InputPort);
    output_ = lilv_new_uri(world_, LV2_CORE__OutputPort);
    connection_optional_ = lilv_new_uri(world_, LV2_CORE__connectionOptional);
    // The plug-in pointers stay valid for as long as world_ lives, and world_ is never freed here.
    const LilvPlugins *all = lilv_world_get_all_plugins(world_);
    LILV_FOREACH (plugins, i, all)
        plugins_.push_back(lilv_plugins_get(all, i));
    // strcmp orders by byte value, so "urn:x:B" sorts before "urn:x:a" because 'B' (0x42) is less
    // than 'a' (0x61).
    std::sort(plugins_.begin(), plugins_.end(), [](const LilvPlugin *a, const LilvPlugin *b) {
        return std::strcmp(lilv_node_as_uri(lilv_plugin_get_uri(a)), lilv_node_as_uri(lilv_plugin_get_uri(b))) < 0;
    });
}

// A linear scan for an exact string match; it returns null when no plug-in has that URI.
const LilvPlugin *Lv2Catalog::find(std::string_view uri) const
{
    for (const LilvPlugin *plugin : plugins_)
        if (uri == lilv_node_as_uri(lilv_plugin_get_uri(plugin)))
            return plugin;
    return nullptr;
}

// A port counts as audio or control only when it is exactly one of input or output; a port marked
// as both or as neither, and any other port type, ends up as Other.
PortKind Lv2Catalog::kind(const LilvPlugin *plugin, uint32_t index) const
{
    const LilvPort *port = lilv_plugin_get_port_by_index(plugin, index);
    const bool in = lilv_port_is_a(plugin, port, input_);
    const bool out = lilv_port_is_a(plugin, port, output_);
    if (lilv_port_is_a(plugin, port, audio_) && in != out)
        return in ? PortKind::AudioInput : PortKind::AudioOutput;
    if (lilv_port_is_a(plugin, port, control_) && in != out)
        return in ? PortKind::ControlInput : PortKind::ControlOutput;
    return PortKind::Other;
}

// True when the plug-in marks this port connectionOptional, meaning it may be left unconnected.
bool Lv2Catalog::optional(const LilvPlugin *plugin, uint32_t index) const
{
    return lilv_port_has_property(plugin, lilv_plugin_get_port_by_index(plugin, index), connection_optional_);
}

// The text is copied before the node is freed, because the string lilv returns belongs to the
// node.
std::string Lv2Catalog::take_text(LilvNode *node)
{
    std::string text = node ? lilv_node_as_string(node) : "";
    lilv_node_free(node);
    return text;
}

}  // namespace velmsig::fx

namespace {

using velmsig::fx::Lv2Catalog;
using velmsig::fx::PortKind;

// Copies at most AUDIOFX_PLUGIN_TEXT - 1 bytes and always writes the terminator, so `to` must hold
// AUDIOFX_PLUGIN_TEXT bytes; with a limit of 8, "Reverberator" becomes "Reverbe".
void copy_text(char *to, const std::string &text)
{
    const size_t n = std::min(text.size(), size_t(AUDIOFX_PLUGIN_TEXT - 1));
    std::memcpy(to, text.data(), n);
    to[n] = '\0';
}

// A negative or past-the-end index gives null, and the callers turn that into a return value of 0.
const LilvPlugin *plugin_at(Lv2Catalog &catalog, int index)
{
    const auto &plugins = catalog.plugins();
    return index >= 0 && size_t(index) < plugins.size() ? plugins[size_t(index)] : nullptr;
}

int32_t port_kind_code(PortKind kind)
{
    switch (kind) {
    case PortKind::AudioInput: return AUDIOFX_PORT_AUDIO_INPUT;
    case PortKind::AudioOutput: return AUDIOFX_PORT_AUDIO_OUTPUT;
    case PortKind::ControlInput: return AUDIOFX_PORT_CONTROL_INPUT;
    case PortKind::ControlOutput: return AUDIOFX_PORT_CONTROL_OUTPUT;
    case PortKind::Other: break;
    }
    // Other, and any value that is not listed, falls through to here.
    return AUDIOFX_PORT_OTHER;
}

}  // namespace

extern "C" {

int AUDIOFX_CountPlugins(void)
{
    Lv2Catalog &catalog = Lv2Catalog::get();
    std::lock_guard guard(catalog.lock());
    return int(catalog.plugins().size());
}

// Returns the plug-in's position in the sorted list, or -1 for a null or unknown URI; find() and
// std::find make two linear passes.
int AUDIOFX_FindPlugin(const char *uri)
{
    if (!uri)
        return -1;
    Lv2Catalog &catalog = Lv2Catalog::get();
    std::lock_guard guard(catalog.lock());
    const LilvPlugin *plugin = catalog.find(uri);
    const auto &plugins = catalog.plugins();
    return plugin ? int(std::find(plugins.begin(), plugins.end(), plugin) - plugins.begin()) : -1;
}

int AUDIOFX_GetPlugin(int index, AUDIOFX_PLUGIN *out)
{
    if (!out)
        return 0;
    Lv2Catalog &catalog = Lv2Catalog::get();
    std::lock_guard guard(catalog.lock());
    const LilvPlugin *plugin = plugin_at(catalog, index);
    if (!plugin)
        return 0;
    // The record is built locally and copied to *out only on success, and value-initialisation
    // makes the port counters start at zero.
    AUDIOFX_PLUGIN info{};
    copy_text(info.uri, lilv_node_as_uri(lilv_plugin_get_uri(plugin)));
    copy_text(info.name, Lv2Catalog::take_text(lilv_plugin_get_name(plugin)));
    // The class label is a const node that lilv still owns, so unlike the name it is not passed to
    // take_text for freeing.
    const LilvNode *label = lilv_plugin_class_get_label(lilv_plugin_get_class(plugin));
    copy_text(info.category, label ? lilv_node_as_string(label) : "");
    info.numPorts = int32_t(lilv_plugin_get_num_ports(plugin));
    for (uint32_t p = 0; p < uint32_t(info.numPorts); ++p) {
        // Control outputs and Other ports have no counter of their own; they show only in
        // numPorts.
        switch (catalog.kind(plugin, p)) {
        case PortKind::AudioInput: ++info.audioInputs; break;
        case PortKind::AudioOutput: ++info.audioOutputs; break;
        case PortKind::ControlInput: ++info.controlInputs; break;
        default: break;
        }
    }
    info.reportsLatency = lilv_plugin_has_latency(plugin) ? 1 : 0;
    *out = info;
    return 1;
}

int AUDIOFX_GetPluginPort(int index, int port, AUDIOFX_PLUGINPORT *out)
{
    if (!out)
        return 0;
    Lv2Catalog &catalog = Lv2Catalog::get();
    std::lock_guard guard(catalog.lock());
    const LilvPlugin *plugin = plugin_at(catalog, index);
    // The index and the port are both checked against the plug-in before any port lookup, so an
    // out-of-range port returns 0 without touching *out.
    if (!plugin || port < 0 || uint32_t(port) >= lilv_plugin_get_num_ports(plugin))
        return 0;
    const LilvPort *p = lilv_plugin_get_port_by_index(plugin, uint32_t(port));
    AUDIOFX_PLUGINPORT info{};
    copy_text(info.symbol, lilv_node_as_string(lilv_port_get_symbol(plugin, p)));
    copy_text(info.name, Lv2Catalog::take_text(lilv_port_get_name(plugin, p)));
    info.kind = port_kind_code(catalog.kind(plugin, uint32_t(port)));
    // Only the plug-in's one latency port reports 1; every other port reports 0.
    info.reportsLatency = lilv_plugin_has_latency(plugin) && lilv_plugin_get_latency_port_index(plugin) == uint32_t(port);
    // lilv fills the ranges for all ports at once, so each array is sized by the port count and
    // only this port's entries are kept.
    std::vector<float> low(lilv_plugin_get_num_ports(plugin)), high(low.size()), fallback(low.size());
    lilv_plugin_get_port_ranges_float(plugin, low.data(), high.data(), fallback.data());
    info.minimum = low[size_t(port)];
    info.maximum = high[size_t(port)];
    info.defaultValue = fallback[size_t(port)];
    *out = info;
    return 1;
}

}  // extern "C"
