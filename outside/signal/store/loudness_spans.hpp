// Loudness of ranges measured in spans at once, whatever the frames come
// from: a signal's channels or a file read as it is measured.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "outside/signal/audiosignal.h"

namespace velmsig {

// Where a span's frames come from; each span owns its readers, so one need
// not be thread-safe.
class PlaneReader {
public:
    virtual ~PlaneReader() = default;
    // Reads n frames (at most kChunkFrames) from at, channel c into planes[c].
    virtual bool read(int64_t at, int64_t n, float *const *planes) = 0;
};

using PlaneReaders = std::function<std::unique_ptr<PlaneReader>()>;

// Measures the ranges (clamped to length) of `channels` channels together,
// as one programme.  False on a read failure; throws std::runtime_error for
// no channels or no rate.
bool measure_loudness(const PlaneReaders &readers, int channels, int rate, int64_t length,
                      const AUDIOSIGNAL_STATSRANGE *ranges, int count, AUDIOSIGNAL_LOUDNESS *out);

}  // namespace velmsig
