#include "outside/signal/store/seek_record.hpp"

#include <algorithm>
#include <cstring>

#include "outside/signal/audiosignal.h"

namespace velmsig {
namespace {

// Calls check(first, n) for every whole step of a piece of length frames
// (its last one may be short) inside [from, stop), until one fails.  Steps
// cut by the read's ends are not what was recorded.
template <class Check>
bool whole_steps(int64_t from, int64_t stop, int64_t length, int64_t step, Check check)
{
    for (int64_t first = from / step * step; first < stop; first += step) {
        const int64_t n = std::min(step, length - first);
        if (first >= from && first + n <= stop && !check(first, n)) return false;
    }
    return true;
}

// Every channel's value equals entry `at` of its recorded field, bit for bit.
template <class Value>
bool recorded(const Value *values, const std::vector<Summary> &summaries, std::vector<Value> Summary::*field, int64_t at)
{
    for (size_t c = 0; c < summaries.size(); ++c)
        if (std::memcmp(&values[c], &(summaries[c].*field)[size_t(at)], sizeof(Value))) return false;
    return true;
}

}  // namespace

void SeekRecord::record(int64_t first, int64_t count, const std::vector<Summary> &summaries)
{
    std::lock_guard<std::mutex> guard(lock_);
    pieces_.try_emplace(first, Piece{count, summaries});  // read unlocked once in, so never replaced
}

const std::pair<const int64_t, SeekRecord::Piece> *SeekRecord::piece_at(int64_t frame) const
{
    std::lock_guard<std::mutex> guard(lock_);
    auto it = pieces_.upper_bound(frame);
    if (it == pieces_.begin()) return nullptr;
    --it;
    return frame < it->first + it->second.count ? &*it : nullptr;
}

int64_t SeekRecord::entry_start(int64_t frame) const
{
    const auto *piece = frame < 0 ? nullptr : piece_at(frame);
    if (!piece) return -1;
    return piece->first + (frame - piece->first) / kSumFrames * kSumFrames;
}

bool SeekRecord::matches(int64_t at, const float *frames, int64_t count) const
{
    int64_t entries = 0;
    for (int64_t pos = at; pos < at + count;) {
        const auto *piece = piece_at(pos);
        if (!piece) return false;
        const int64_t begin = piece->first, length = piece->second.count;
        const std::vector<Summary> &summaries = piece->second.summaries;
        const int64_t from = pos - begin, stop = std::min(at + count, begin + length) - begin;
        const float *base = frames + (begin - at) * channels_;
        const bool extremes_match = whole_steps(from, stop, length, kWindowFrames, [&](int64_t w, int64_t n) {
            MinMax extremes[AUDIOSIGNAL_MAX_CHANNELS];
            scan_frames(base + w * channels_, n, channels_, extremes);
            return recorded(extremes, summaries, &Summary::windows, w / kWindowFrames);
        });
        const bool sums_match = extremes_match && whole_steps(from, stop, length, kSumFrames, [&](int64_t e, int64_t n) {
            Sums sums[AUDIOSIGNAL_MAX_CHANNELS];
            sum_frames(base + e * channels_, n, channels_, sums);
            ++entries;
            return recorded(sums, summaries, &Summary::sums, e / kSumFrames);
        });
        if (!sums_match) return false;
        pos = begin + stop;
    }
    return entries > 0;
}

}  // namespace velmsig
