#include "outside/signal/store/reader_pool.hpp"

#include <algorithm>

namespace velmsig {
namespace {

// Drawing, playback, saving and statistics at once, without a decoder each
// for every thread that ever reads.
constexpr size_t kPoolReaders = 4;
// A checked read that had to seek starts this far before its frames: a
// lossy decoder may give wrong samples for a while after a seek (it lacks
// the previous block), and only the last kCheckedFrames before the read and
// the read itself are compared, enough windows to show a seek a sample off.
// On a mismatch it seeks again from kSecondLead before.
constexpr int64_t kCheckLead = 6 * kSumFrames;
constexpr int64_t kCheckedFrames = 2 * kSumFrames;
constexpr int64_t kSecondLead = 1 << 18;

}  // namespace

std::shared_ptr<ReaderPool> ReaderPool::open(const FileReader &file, bool checked)
{
    std::unique_ptr<FileReader> first = file.another();
    if (!first) return nullptr;
    return std::shared_ptr<ReaderPool>(new ReaderPool(std::move(first), checked));
}

ReaderPool::ReaderPool(std::unique_ptr<FileReader> first, bool checked)
    : channels_(first->format().numChannels), frames_(first->frames()), checked_(checked), record_(channels_)
{
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->reader = std::move(first);
}

ReaderPool::Entry *ReaderPool::acquire(int64_t first)
{
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        Entry *match = nullptr, *spare = nullptr;
        for (const std::unique_ptr<Entry> &entry : entries_) {
            if (entry->busy) continue;
            if (entry->next == first) {
                match = entry.get();
                break;
            }
            if (!spare) spare = entry.get();
        }
        // Rather another decoder than moving one a sequential reader may come back to.
        if (!match && entries_.size() < kPoolReaders) {
            if (std::unique_ptr<FileReader> reader = entries_.front()->reader->another()) {
                entries_.push_back(std::make_unique<Entry>());
                entries_.back()->reader = std::move(reader);
                match = entries_.back().get();
            }
        }
        if (!match) match = spare;
        if (match) {
            match->busy = true;
            return match;
        }
        idle_.wait(guard);
    }
}

void ReaderPool::record(int64_t first, int64_t count, const std::vector<Summary> &summaries)
{
    if (checked_) record_.record(first, count, summaries);
}

int64_t ReaderPool::checked_read(Entry &entry, int64_t first, float *out, int64_t count)
{
    const int64_t checked = record_.entry_start(first - kCheckedFrames);
    for (const int64_t lead : {kCheckLead, kSecondLead}) {
        const int64_t at = record_.entry_start(first - lead);
        if (at <= 0 || checked < 0) break;  // near the start a decoder of its own needs no seek
        const int64_t skip = first - at, unchecked = checked - at;
        std::vector<float> frames(size_t(skip + count) * size_t(channels_));
        const int64_t got = entry.reader->read(at, frames.data(), skip + count);
        if (got > unchecked && record_.matches(checked, frames.data() + unchecked * channels_, got - unchecked)) {
            const int64_t handed = std::max<int64_t>(got - skip, 0);
            std::copy_n(frames.begin() + skip * channels_, handed * channels_, out);
            return handed;
        }
    }
    return read_from_the_start(entry, first, out, count);
}

// Slow but exact: a new decoder reads on from the file's start, as the open
// decode did, without a seek.
int64_t ReaderPool::read_from_the_start(Entry &entry, int64_t first, float *out, int64_t count)
{
    std::unique_ptr<FileReader> fresh = entry.reader->another();
    if (!fresh) return -1;
    {
        // acquire() may be asking the first entry's reader for another.
        std::lock_guard<std::mutex> guard(lock_);
        entry.reader.swap(fresh);
    }
    std::vector<float> passed(size_t(kChunkFrames) * size_t(channels_));
    for (int64_t at = 0; at < first;) {
        const int64_t n = std::min(kChunkFrames, first - at), got = entry.reader->read(at, passed.data(), n);
        if (got < n) return got < 0 ? -1 : 0;
        at += got;
    }
    return entry.reader->read(first, out, count);
}

int64_t ReaderPool::read(int64_t first, float *out, int64_t count)
{
    Entry *entry = acquire(first);
    const int64_t got = checked_ && entry->next != first ? checked_read(*entry, first, out, count)
                                                          : entry->reader->read(first, out, count);
    {
        std::lock_guard<std::mutex> guard(lock_);
        entry->next = got < 0 ? -1 : first + got;
        entry->busy = false;
    }
    idle_.notify_one();
    return got;
}

}  // namespace velmsig
