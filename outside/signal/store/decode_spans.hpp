// Compressed files decoded in spans on every core where the coding seeks to
// the sample, else in one pass: FLAC, Ogg Vorbis and MP3 into chunks that
// decode them again when read (summaries only), Opus into the block file.
#pragma once

#include <vector>

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/store/segments.hpp"

namespace velmsig {

// Frames of audio a span hands over at a time.
constexpr int64_t kPartFrames = 4 * kChunkFrames;

// Follows a decode as it goes, for a signal shown before its end; called
// from the decoding threads.
class DecodeWatcher {
public:
    virtual ~DecodeWatcher() = default;
    // A part decoded: one sequence per channel from frame at; from_start
    // when it continues the frames decoded from the start of the file
    // (the others are exact only once their spans join).
    virtual void part_decoded(int64_t at, std::vector<SegmentsPtr> part, bool from_start) = 0;
    // The spans did not join: the file is decoded again from its start.
    virtual void decoding_again() = 0;
    // True once the decode should give up (asked between reads).
    virtual bool stopped() const = 0;
};

// Decodes the whole of reader into one sequence per channel (appended to
// result); false on a read error or when the watcher stopped it.  The
// reader's frame count is only a claim: decoding goes on to a short read.
bool scan_decoded(FileReader &reader, std::vector<SegmentsPtr> &result, DecodeWatcher *watcher = nullptr);

}  // namespace velmsig
