// The LV2 plug-ins installed on the system, found once per process.
#ifndef VELMSIG_LV2_CATALOG_HPP
#define VELMSIG_LV2_CATALOG_HPP

#include <lilv/lilv.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velmsig::fx {

enum class PortKind { AudioInput, AudioOutput, ControlInput, ControlOutput, Other };

// lilv's world is not thread-safe: every use of it holds lock().
class Lv2Catalog {
public:
    // Loads the installed plug-ins on first use.
    static Lv2Catalog &get();

    std::mutex &lock() { return lock_; }
    LilvWorld *world() { return world_; }
    // Sorted by URI, so that indices stay put between calls.
    const std::vector<const LilvPlugin *> &plugins() const { return plugins_; }
    const LilvPlugin *find(std::string_view uri) const;

    PortKind kind(const LilvPlugin *plugin, uint32_t port) const;
    bool optional(const LilvPlugin *plugin, uint32_t port) const;
    // lilv's node text, freed; empty for null.
    static std::string take_text(LilvNode *node);

private:
    Lv2Catalog();

    std::mutex lock_;
    LilvWorld *world_ = nullptr;
    std::vector<const LilvPlugin *> plugins_;
    LilvNode *audio_ = nullptr;
    LilvNode *control_ = nullptr;
    LilvNode *input_ = nullptr;
    LilvNode *output_ = nullptr;
    LilvNode *connection_optional_ = nullptr;
};

}  // namespace velmsig::fx

#endif
