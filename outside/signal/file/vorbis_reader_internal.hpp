// Ogg Vorbis files decoded by libavcodec: the faster decoder for the one
// lossy type long recordings come in most.
#pragma once

#include <cstdint>
#include <memory>

#include "outside/signal/file/audiofile_internal.hpp"

namespace velmsig {

// True when the file `fd` starts with the first page of a Vorbis stream.
bool is_ogg_vorbis(int fd);

// A reader of its own descriptor (a duplicate of `fd`, `size` bytes), or
// null, with no error set, when the file is not one Vorbis stream alone or
// its headers do not decode: libsndfile then reads it or says why not.
std::unique_ptr<FileReader> open_vorbis_reader(int fd, int64_t size);

}  // namespace velmsig
