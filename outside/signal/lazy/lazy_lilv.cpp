// lilv, opened when plug-ins are first looked for (see outside/base/lazylib_internal.h).
// lilv.h marks its calls visible; velmsignal.map keeps these inside the library.
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

#include <lilv/lilv.h>

// Every wrapper here forwards its arguments unchanged to the function of the same name in the lilv
// library, and returns that function's result.
#define LAZY(fn) VELM_LAZY(VELM_SONAME_LILV, fn)

// Freeing an instance and instantiating one (further down) are the only instance calls forwarded.
void lilv_instance_free(LilvInstance *a) { LAZY(lilv_instance_free)(a); }
// The node calls below create URI nodes, read node text, and walk and free node collections.
LilvNode *lilv_new_uri(LilvWorld *a, const char *b) { return LAZY(lilv_new_uri)(a, b); }
const char *lilv_node_as_string(const LilvNode *a) { return LAZY(lilv_node_as_string)(a); }
const char *lilv_node_as_uri(const LilvNode *a) { return LAZY(lilv_node_as_uri)(a); }
void lilv_node_free(LilvNode *a) { LAZY(lilv_node_free)(a); }
LilvIter *lilv_nodes_begin(const LilvNodes *a) { return LAZY(lilv_nodes_begin)(a); }
void lilv_nodes_free(LilvNodes *a) { LAZY(lilv_nodes_free)(a); }
const LilvNode *lilv_nodes_get(const LilvNodes *a, LilvIter *b) { return LAZY(lilv_nodes_get)(a, b); }
bool lilv_nodes_is_end(const LilvNodes *a, LilvIter *b) { return LAZY(lilv_nodes_is_end)(a, b); }
LilvIter *lilv_nodes_next(const LilvNodes *a, LilvIter *b) { return LAZY(lilv_nodes_next)(a, b); }
// These plug-in queries serve the catalog: class label, name, URI, port count, port ranges,
// latency and required features.
const LilvNode *lilv_plugin_class_get_label(const LilvPluginClass *a) { return LAZY(lilv_plugin_class_get_label)(a); }
const LilvPluginClass *lilv_plugin_get_class(const LilvPlugin *a) { return LAZY(lilv_plugin_get_class)(a); }
uint32_t lilv_plugin_get_latency_port_index(const LilvPlugin *a) { return LAZY(lilv_plugin_get_latency_port_index)(a); }
LilvNode *lilv_plugin_get_name(const LilvPlugin *a) { return LAZY(lilv_plugin_get_name)(a); }
uint32_t lilv_plugin_get_num_ports(const LilvPlugin *a) { return LAZY(lilv_plugin_get_num_ports)(a); }
const LilvPort *lilv_plugin_get_port_by_index(const LilvPlugin *a, uint32_t b) { return LAZY(lilv_plugin_get_port_by_index)(a, b); }
void lilv_plugin_get_port_ranges_float(const LilvPlugin *a, float *b, float *c, float *d) { LAZY(lilv_plugin_get_port_ranges_float)(a, b, c, d); }
LilvNodes *lilv_plugin_get_required_features(const LilvPlugin *a) { return LAZY(lilv_plugin_get_required_features)(a); }
const LilvNode *lilv_plugin_get_uri(const LilvPlugin *a) { return LAZY(lilv_plugin_get_uri)(a); }
bool lilv_plugin_has_feature(const LilvPlugin *a, const LilvNode *b) { return LAZY(lilv_plugin_has_feature)(a, b); }
bool lilv_plugin_has_latency(const LilvPlugin *a) { return LAZY(lilv_plugin_has_latency)(a); }
// The sample rate is passed as a double, and the feature list as a const array of pointers that
// the header declares.
LilvInstance *lilv_plugin_instantiate(const LilvPlugin *a, double b, const LV2_Feature *const *c) { return LAZY(lilv_plugin_instantiate)(a, b, c); }
// LILV_FOREACH over a plug-in collection expands to the begin, is_end, next and get calls below,
// so the catalog's loop goes through these wrappers.
LilvIter *lilv_plugins_begin(const LilvPlugins *a) { return LAZY(lilv_plugins_begin)(a); }
const LilvPlugin *lilv_plugins_get(const LilvPlugins *a, LilvIter *b) { return LAZY(lilv_plugins_get)(a, b); }
bool lilv_plugins_is_end(const LilvPlugins *a, LilvIter *b) { return LAZY(lilv_plugins_is_end)(a, b); }
LilvIter *lilv_plugins_next(const LilvPlugins *a, LilvIter *b) { return LAZY(lilv_plugins_next)(a, b); }
// The port name comes back as an owned LilvNode, while the symbol is a const node that lilv keeps.
LilvNode *lilv_port_get_name(const LilvPlugin *a, const LilvPort *b) { return LAZY(lilv_port_get_name)(a, b); }
const LilvNode *lilv_port_get_symbol(const LilvPlugin *a, const LilvPort *b) { return LAZY(lilv_port_get_symbol)(a, b); }
bool lilv_port_has_property(const LilvPlugin *a, const LilvPort *b, const LilvNode *c) { return LAZY(lilv_port_has_property)(a, b, c); }
bool lilv_port_is_a(const LilvPlugin *a, const LilvPort *b, const LilvNode *c) { return LAZY(lilv_port_is_a)(a, b, c); }
// Making the world, loading everything installed, and listing all plug-ins are the three world
// calls that the catalog's constructor makes.
const LilvPlugins *lilv_world_get_all_plugins(const LilvWorld *a) { return LAZY(lilv_world_get_all_plugins)(a); }
void lilv_world_load_all(LilvWorld *a) { LAZY(lilv_world_load_all)(a); }
LilvWorld *lilv_world_new(void) { return LAZY(lilv_world_new)(); }
