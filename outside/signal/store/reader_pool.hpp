// A compressed file read in place by several threads at once: a few readers
// with decoders of their own, each remembering where it stopped.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/store/sample_source.hpp"

namespace velmsig {

class ReaderPool final : public SampleSource {
public:
    // Null when the file offers no second reader (FileReader::another()).
    static std::shared_ptr<ReaderPool> open(const FileReader &file);

    int channels() const override { return channels_; }
    int64_t frames() const override { return frames_; }
    // A reader that stopped at first goes on without a seek (playback,
    // saving); otherwise an idle one seeks, or a new one joins up to the
    // pool's size; beyond it the caller waits for one.
    int64_t read(int64_t first, float *out, int64_t count) override;

private:
    struct Entry {
        std::unique_ptr<FileReader> reader;
        int64_t next = -1;  // the frame it reads without a seek
        bool busy = false;
    };
    explicit ReaderPool(std::unique_ptr<FileReader> first);
    Entry *acquire(int64_t first);

    const int channels_;
    const int64_t frames_;
    std::mutex lock_;
    std::condition_variable idle_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace velmsig
