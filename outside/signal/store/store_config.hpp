// Settings the store reads from the base services registry.
#pragma once

#include <cstdint>
#include <string>

namespace velmsig {

// "audiosignal.cache.folder": where the block file is made (default /tmp).
std::string cache_folder();
// "audiosignal.cache.memorylimit": megabytes of new and edited samples kept
// in memory before they go to the block file (default 512).
int64_t memory_budget_bytes();
// "audiosignal.decode.spans": how many spans of a compressed file decode at
// once (default 0: one per core, at most 16).
int decode_spans();
// "audiosignal.loudness.spans": how many spans of a long range the loudness
// measurement reads at once (default 0: one per core, at most 16).
int loudness_spans();

}  // namespace velmsig
