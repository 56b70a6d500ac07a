// FLAC files written with every core: the samples are cut into pieces of
// whole blocks that encode at once, each with an encoder of its own, and the
// pieces' frames are joined in order, renumbered.
#pragma once

#include <memory>
#include <string>

#include "outside/signal/audiometadata.h"
#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/file/unique_fd_internal.hpp"

namespace velmsig {

// A writer of bits (8, 16 or 24) per sample into the temporary file fd of
// target; null with the last error set when FLAC cannot hold the format.
std::unique_ptr<FileWriter> create_flac_writer(std::string target, std::string temp, UniqueFd fd, int container,
                                               const _audio_format &format, int bits, const AUDIOMETADATA *meta);

}  // namespace velmsig
