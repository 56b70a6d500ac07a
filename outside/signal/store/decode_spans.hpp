// Compressed files decoded into the block file: in spans on every core where
// the coding seeks to the sample, else in one pass.
#pragma once

#include <vector>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/store/segments.hpp"

namespace velmsig {

// Decodes the whole of reader into one sequence per channel (appended to
// result); false on a read error.  The reader's frame count is only a claim:
// decoding goes on to a short read.
bool scan_decoded(FileReader &reader, std::vector<SegmentsPtr> &result);

}  // namespace velmsig
