/*
 * put() and take() share one mutex and one condition variable. Every change notifies all waiters,
 * so both a giver waiting for room and a taker waiting for a block recheck their conditions.
 * Vectors handed back through take() are kept in spare_, and put() reuses them to avoid an
 * allocation per block.
 */
#include "outside/signal/store/block_queue.hpp"

namespace velmsig {

bool BlockQueue::put(const float *samples, size_t count)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || full_.size() < depth_; });
    if (stopped_) return false;
    // An empty block is not queued, but the call still waits for room first.
    if (count == 0) return true;
    std::vector<float> block;
    if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    // The copy runs outside the lock: only this thread holds the block.
    block.assign(samples, samples + count);
    lock.lock();
    full_.push_back(std::move(block));
    changed_.notify_all();
    return true;
}

void BlockQueue::close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

bool BlockQueue::take(std::vector<float> *block)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return closed_ || !full_.empty(); });
    // After close(), blocks already queued are still handed out; false comes only once the queue
    // is empty.
    if (full_.empty()) return false;
    if (block->capacity() > 0) spare_.push_back(std::move(*block));
    *block = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return true;
}

void BlockQueue::stop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

}  // namespace velmsig
