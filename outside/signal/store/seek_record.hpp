// What the open decode of a lossy file read, kept to check reads that had to
// seek: a lossy decoder's seek may land a few samples off or carry state.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "outside/signal/store/chunk.hpp"

namespace velmsig {

class SeekRecord {
public:
    explicit SeekRecord(int channels) : channels_(channels) {}

    // The summaries (one per channel, windows and sums counted from first)
    // of frames [first, first + count) as the open decode read them;
    // thread-safe.
    void record(int64_t first, int64_t count, const std::vector<Summary> &summaries);
    // The start of the entry of sums that holds frame (as recorded), or -1
    // when frame is not recorded.
    int64_t entry_start(int64_t frame) const;
    // True when the count interleaved frames read from at (an entry start)
    // have the recorded extremes in every whole window and the recorded sums
    // in every whole entry, and at least one whole entry was compared.
    bool matches(int64_t at, const float *frames, int64_t count) const;

private:
    struct Piece {
        int64_t count;
        std::vector<Summary> summaries;
    };
    // The piece holding frame, or null.
    const std::pair<const int64_t, Piece> *piece_at(int64_t frame) const;

    const int channels_;
    mutable std::mutex lock_;
    std::map<int64_t, Piece> pieces_;  // by first frame; never changed once recorded
};

}  // namespace velmsig
