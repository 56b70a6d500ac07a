/*
 * Reads the store's settings from the base services registry, each default written into the key
 * text, and turns them into a cache folder, a memory budget in bytes and two counts of parallel
 * spans that share one helper.
 */
#include "outside/signal/store/store_config.hpp"

#include <algorithm>
#include <thread>

#include "outside/base/blbase.h"

namespace velmsig {

std::string cache_folder()
{
    const char *folder = BLSETTINGS_GetStringEx(nullptr, "audiosignal.cache.folder=[/tmp]");
    return folder && *folder ? folder : "/tmp";
}

int64_t memory_budget_bytes()
{
    const int megabytes = BLSETTINGS_GetIntEx(nullptr, "audiosignal.cache.memorylimit=[512]");
    // Megabytes become bytes by a shift of 20, so the default 512 gives 536870912; a negative
    // setting gives a budget of 0.
    return megabytes < 0 ? 0 : int64_t(megabytes) << 20;
}

namespace {

// A count of parallel spans: the setting, or one per core when it is 0.
int spans_setting(const char *key_and_default)
{
    const int spans = BLSETTINGS_GetIntEx(nullptr, key_and_default);
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // A setting of 0 or below falls back to the core count, and either is clamped to 1..16, so a
    // setting of 40 gives 16.
    return std::clamp(spans > 0 ? spans : cores, 1, 16);
}

}  // namespace

int decode_spans()
{
    return spans_setting("audiosignal.decode.spans=[0]");
}

int loudness_spans()
{
    return spans_setting("audiosignal.loudness.spans=[0]");
}

}  // namespace velmsig
