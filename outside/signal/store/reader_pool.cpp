#include "outside/signal/store/reader_pool.hpp"

namespace velmsig {
namespace {

// Drawing, playback, saving and statistics at once, without a decoder each
// for every thread that ever reads.
constexpr size_t kPoolReaders = 4;

}  // namespace

std::shared_ptr<ReaderPool> ReaderPool::open(const FileReader &file)
{
    std::unique_ptr<FileReader> first = file.another();
    if (!first) return nullptr;
    return std::shared_ptr<ReaderPool>(new ReaderPool(std::move(first)));
}

ReaderPool::ReaderPool(std::unique_ptr<FileReader> first)
    : channels_(first->format().numChannels), frames_(first->frames())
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

int64_t ReaderPool::read(int64_t first, float *out, int64_t count)
{
    Entry *entry = acquire(first);
    const int64_t got = entry->reader->read(first, out, count);
    {
        std::lock_guard<std::mutex> guard(lock_);
        entry->next = got < 0 ? -1 : first + got;
        entry->busy = false;
    }
    idle_.notify_one();
    return got;
}

}  // namespace velmsig
