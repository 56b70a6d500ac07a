// Metadata as libsndfile carries it: the SF_STR_* strings.
#pragma once

#include <sndfile.h>

#include <string>
#include <utility>
#include <vector>

#include "outside/signal/audiometadata.h"

namespace velmsig {

// A new metadata object with the file's strings, or null when it has none.
AUDIOMETADATA *metadata_from_sndfile(SNDFILE *file);

// Writes every entry the open file's type can carry; the others are skipped.
void metadata_to_sndfile(SNDFILE *file, const AUDIOMETADATA *meta);

// The same entries as (name, value) comments of a FLAC stream, under the
// names libsndfile reads back; empty for null.
std::vector<std::pair<std::string, std::string>> metadata_to_comments(const AUDIOMETADATA *meta);

}  // namespace velmsig
