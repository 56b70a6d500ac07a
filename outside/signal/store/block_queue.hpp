// Blocks of samples handed from one thread to another through a queue of
// fixed depth: the giver waits while it is full, so memory stays the same
// however much passes through.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace velmsig {

class BlockQueue {
public:
    explicit BlockQueue(size_t depth) : depth_(depth) {}

    // Copies count samples in as one block, waiting while the queue is full;
    // false once the taker has stopped.
    bool put(const float *samples, size_t count);
    // No more blocks will come: take() returns false once the queue is empty.
    void close();
    // Moves the next block into *block (whose storage the queue keeps for
    // later blocks), waiting for one; false at the end.
    bool take(std::vector<float> *block);
    // The taker gives up: put() fails from now on.
    void stop();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<float>> full_;
    std::vector<std::vector<float>> spare_;
    const size_t depth_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace velmsig
