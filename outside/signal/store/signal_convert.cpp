// Converting one file into another through an effect path, a piece at a
// time: nothing is kept but the pieces in flight, whatever the length.
// Reading and the effect path run on the calling thread, encoding and
// writing on a second one, so that two cores share the work.
#include <cerrno>
#include <memory>
#include <string>
#include <thread>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/file/progress_internal.hpp"
#include "outside/signal/store/block_queue.hpp"
#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

struct PathDeleter {
    void operator()(AUDIOFX *path) const { AUDIOFX_DestroyPath(path); }
};

// Pieces waiting for the writer: enough to ride out an uneven encoder,
// few enough that memory stays small.
constexpr size_t kPiecesInFlight = 4;

// Writes the blocks of a queue on a thread of its own until the queue ends
// or a write fails; the failure's error code and errno are kept for the
// caller, whose messages say why (a full disk, a size limit).
class WritingThread {
public:
    WritingThread(FileWriter &writer, int channels) : thread_([this, &writer, channels] { run(writer, channels); }) {}
    ~WritingThread() { finish(); }

    BlockQueue &queue() { return queue_; }
    // Waits for every block to be written; after a failed write, gives its
    // errno to the calling thread and returns its error, else 0.
    int finish()
    {
        queue_.close();
        if (thread_.joinable()) thread_.join();
        if (error_) errno = errno_;
        return error_;
    }

private:
    void run(FileWriter &writer, int channels)
    {
        std::vector<float> block;
        while (queue_.take(&block)) {
            if (!writer.write(block.data(), int64_t(block.size()) / channels)) {
                errno_ = errno;
                const int error = AUDIOSIGNAL_GetLastError();
                error_ = error != AUDIO_ERROR_NONE ? error : AUDIO_ERROR_WRITE;
                queue_.stop();
                return;
            }
        }
    }

    BlockQueue queue_{kPiecesInFlight};
    int error_ = 0;
    int errno_ = 0;
    std::thread thread_;  // last: starts once the members it uses exist
};

}  // namespace

extern "C" {

int AUDIOSIGNAL_ConvertFile(const char *file_name, const char *format_text, const char *out_name,
                            const char *out_format, const char *effect)
{
    if (!out_name) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return AUDIOSIGNAL_CONVERT_BAD_OUTPUT;
    }
    std::unique_ptr<FileReader> reader = open_signal_reader(file_name, format_text);
    if (!reader) return AUDIOSIGNAL_CONVERT_BAD_INPUT;
    const AUDIO_FORMAT input = reader->format();
    // Without an effect the frames pass through a format stage that changes nothing.
    const std::string script = effect && *effect ? effect : "fmtconv";
    std::unique_ptr<AUDIOFX, PathDeleter> path(
        AUDIOFX_CreatePathEx(input, reader->frames(), kChunkFrames, "%s", script.c_str()));
    const AUDIO_FORMAT output = AUDIOFX_GetOutputFormat(path.get());
    if (!path || !valid_format(&output)) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return AUDIOSIGNAL_CONVERT_BAD_EFFECT;
    }
    std::unique_ptr<FileWriter> writer =
        create_writer(out_name, output, out_format && *out_format ? out_format : "AUTO", reader->metadata());
    if (!writer) return AUDIOSIGNAL_CONVERT_BAD_OUTPUT;

    // The frame count of a compressed file is only a claim: reading goes on
    // to the first short read.
    ProgressReport progress(reader->frames());
    int64_t at = 0;
    bool ended = false, read_failed = false;
    const auto read = [&](float *frames) -> int64_t {
        if (ended) return 0;
        progress.advance(at);
        const int64_t n = reader->read(at, frames, kChunkFrames);
        if (n < 0) read_failed = true;
        ended = n < kChunkFrames;
        at += n > 0 ? n : 0;
        return n;
    };
    WritingThread writing(*writer, output.numChannels);
    const auto write = [&](const float *frames, int64_t count) {
        return writing.queue().put(frames, size_t(count) * size_t(output.numChannels));
    };
    const bool pumped = pump_path(path.get(), input.sampleRate, input.numChannels, read, write);
    // On any failure the writer goes without touching the target.
    if (const int write_error = writing.finish()) {
        const int system_error = errno;
        set_last_error(write_error);
        errno = system_error;
        return AUDIOSIGNAL_CONVERT_BAD_OUTPUT;
    }
    if (!pumped) {
        if (read_failed) return AUDIOSIGNAL_CONVERT_BAD_INPUT;
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return AUDIOSIGNAL_CONVERT_BAD_EFFECT;
    }
    if (!writer->commit()) return AUDIOSIGNAL_CONVERT_BAD_OUTPUT;
    progress.finish();
    return AUDIOSIGNAL_CONVERT_DONE;
}

}  // extern "C"
