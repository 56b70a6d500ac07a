// Helpers of the tests that use the internal reader interface.
#pragma once

#include "outside/signal/file/audiofile_internal.hpp"
#include "tests/outside/signal/file/file_helpers.hpp"

namespace velmtest {

inline std::vector<float> read_all(velmsig::FileReader &reader, int64_t chunk = 1000) {
    const int channels = reader.format().numChannels;
    std::vector<float> all, part(static_cast<size_t>(chunk * channels));
    for (int64_t at = 0, n; (n = reader.read(at, part.data(), chunk)) > 0; at += n)
        all.insert(all.end(), part.begin(), part.begin() + n * channels);
    return all;
}

}  // namespace velmtest
