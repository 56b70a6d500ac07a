// A compressed file decoded on threads of its own after its signal was
// opened: the parts come out in a queue the signal's owner takes them from.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/store/decode_spans.hpp"

namespace velmsig {

class BackgroundDecode final : DecodeWatcher {
public:
    // A part decoded, or (no channels) the news that decoding starts again
    // from the start of the file.
    struct Part {
        int64_t at = 0;
        std::vector<SegmentsPtr> channels;
        bool from_start = false;
    };
    enum class Outcome { Running, Whole, Failed, Stopped };

    // Starts decoding the whole of reader.
    explicit BackgroundDecode(std::unique_ptr<FileReader> reader);
    ~BackgroundDecode() override;  // stops and waits
    BackgroundDecode(const BackgroundDecode &) = delete;
    BackgroundDecode &operator=(const BackgroundDecode &) = delete;

    // Asks the threads to stop and waits for them.
    void stop();
    // The oldest part not yet taken; false when there is none.
    bool next_part(Part &out);
    // Running while parts may still come; once every part was taken, how it
    // ended, with the whole signal in result when it is Whole.
    Outcome outcome(std::vector<SegmentsPtr> &result);
    // Frames decoded so far (counted again when decoding starts again).
    int64_t decoded() const { return decoded_.load(); }

    // Kept by the signal's owner between takes: the frames from the start
    // that are exact, and the change stamp the last take left.
    int64_t exact_end = 0;
    uint64_t taken_stamp = 0;

private:
    void part_decoded(int64_t at, std::vector<SegmentsPtr> part, bool from_start) override;
    void decoding_again() override;
    bool stopped() const override { return stop_.load(); }
    void run();

    std::unique_ptr<FileReader> reader_;
    std::mutex lock_;  // guards the three below
    std::deque<Part> parts_;
    Outcome outcome_ = Outcome::Running;
    std::vector<SegmentsPtr> result_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> decoded_{0};
    std::thread thread_;
};

}  // namespace velmsig
