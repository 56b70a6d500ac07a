/*
 * Decodes a file with scan_decoded on a thread started by the constructor. The decoder reports
 * parts and restarts through the watcher hooks, which queue them under lock_. The owner takes them
 * with next_part() and then polls outcome(). outcome() stays Running until the queue is empty and
 * run() has stored its result, so the final signal comes only after every earlier part. stop()
 * sets the flag the decoder polls through stopped() and joins the thread.
 */
#include "outside/signal/store/background_decode.hpp"

namespace velmsig {

BackgroundDecode::BackgroundDecode(std::unique_ptr<FileReader> reader) : reader_(std::move(reader))
{
    thread_ = std::thread([this] { run(); });
}

BackgroundDecode::~BackgroundDecode()
{
    stop();
}

void BackgroundDecode::stop()
{
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

void BackgroundDecode::run()
{
    std::vector<SegmentsPtr> result;
    const bool whole = scan_decoded(*reader_, result, this);
    reader_.reset();  // the file is closed as soon as it is read
    std::lock_guard<std::mutex> guard(lock_);
    // A whole decode counts as Whole even if stop was asked. Otherwise a requested stop is
    // Stopped, and anything else is Failed.
    outcome_ = whole ? Outcome::Whole : stop_.load() ? Outcome::Stopped : Outcome::Failed;
    result_ = std::move(result);
}

void BackgroundDecode::part_decoded(int64_t at, std::vector<SegmentsPtr> part, bool from_start)
{
    decoded_ += part.empty() ? 0 : part[0]->length();
    std::lock_guard<std::mutex> guard(lock_);
    parts_.push_back({at, std::move(part), from_start});
}

void BackgroundDecode::decoding_again()
{
    decoded_.store(0);
    std::lock_guard<std::mutex> guard(lock_);
    // An empty part with from_start set tells the taker to drop what it took before.
    parts_.push_back({0, {}, true});
}

bool BackgroundDecode::next_part(Part &out)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (parts_.empty()) return false;
    out = std::move(parts_.front());
    parts_.pop_front();
    return true;
}

BackgroundDecode::Outcome BackgroundDecode::outcome(std::vector<SegmentsPtr> &result)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!parts_.empty() || outcome_ == Outcome::Running) return Outcome::Running;
    result = result_;
    return outcome_;
}

}  // namespace velmsig
