// Converting one file into another through an effect path, a piece at a
// time: nothing is kept but the pieces in flight, whatever the length.
#include <memory>
#include <string>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/file/progress_internal.hpp"
#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

struct PathDeleter {
    void operator()(AUDIOFX *path) const { AUDIOFX_DestroyPath(path); }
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
    bool write_failed = false;
    const auto write = [&](const float *frames, int64_t count) {
        write_failed = !writer->write(frames, count);
        return !write_failed;
    };
    // On any failure the writer goes without touching the target.
    if (!pump_path(path.get(), input.sampleRate, input.numChannels, read, write)) {
        if (read_failed) return AUDIOSIGNAL_CONVERT_BAD_INPUT;
        if (write_failed) return AUDIOSIGNAL_CONVERT_BAD_OUTPUT;
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return AUDIOSIGNAL_CONVERT_BAD_EFFECT;
    }
    if (!writer->commit()) return AUDIOSIGNAL_CONVERT_BAD_OUTPUT;
    progress.finish();
    return AUDIOSIGNAL_CONVERT_DONE;
}

}  // extern "C"
