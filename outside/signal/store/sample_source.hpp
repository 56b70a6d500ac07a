// A source of interleaved float frames read in place (an open PCM file).
#pragma once

#include <atomic>
#include <cstdint>

namespace velmsig {

class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Never reused, unlike an address: what a cache of its frames is keyed by.
    uint64_t id() const { return id_; }
    virtual int channels() const = 0;
    virtual int64_t frames() const = 0;
    // Reads count frames from first into out (interleaved); thread-safe.
    // Returns the frames read, or -1 on a read error.
    virtual int64_t read(int64_t first, float *out, int64_t count) = 0;

private:
    static inline std::atomic<uint64_t> next_id_{1};
    const uint64_t id_ = next_id_++;
};

}  // namespace velmsig
