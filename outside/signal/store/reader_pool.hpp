// A compressed file read in place by several threads at once: a few readers
// with decoders of their own, each remembering where it stopped.  A pool of
// a lossy file checks every read that had to seek against what the open
// decode recorded.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/store/sample_source.hpp"
#include "outside/signal/store/seek_record.hpp"

namespace velmsig {

class ReaderPool final : public SampleSource {
public:
    // Null when the file offers no second reader (FileReader::another()).
    // checked: the coding's seeks may miss (lossy), so reads after a seek
    // are compared with the record.
    static std::shared_ptr<ReaderPool> open(const FileReader &file, bool checked);

    int channels() const override { return channels_; }
    int64_t frames() const override { return frames_; }
    // A reader that stopped at first goes on without a seek (playback,
    // saving); otherwise an idle one seeks, or a new one joins up to the
    // pool's size; beyond it the caller waits for one.
    int64_t read(int64_t first, float *out, int64_t count) override;
    // What the open decode read (SeekRecord::record); only checked pools
    // keep it.
    void record(int64_t first, int64_t count, const std::vector<Summary> &summaries);

private:
    struct Entry {
        std::unique_ptr<FileReader> reader;
        int64_t next = 0;  // the frame it reads without a seek (a new decoder is at the start)
        bool busy = false;
    };
    ReaderPool(std::unique_ptr<FileReader> first, bool checked);
    Entry *acquire(int64_t first);
    int64_t checked_read(Entry &entry, int64_t first, float *out, int64_t count);
    int64_t read_from_the_start(Entry &entry, int64_t first, float *out, int64_t count);

    const int channels_;
    const int64_t frames_;
    const bool checked_;
    SeekRecord record_;
    std::mutex lock_;
    std::condition_variable idle_;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace velmsig
