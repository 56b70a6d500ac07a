#include "outside/signal/store/decode_spans.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include "outside/signal/file/progress_internal.hpp"
#include "outside/signal/store/reader_pool.hpp"
#include "outside/signal/store/store_config.hpp"

namespace velmsig {
namespace {

// A span shorter than this is not worth a decoder of its own.
constexpr int64_t kMinSpanFrames = 1 << 18;
// Frames a span decodes past its end, to be compared with the start of the
// next span: a seek that did not land on the same samples shows there.
constexpr int64_t kJoinFrames = 16384;
constexpr int64_t kToTheEnd = std::numeric_limits<int64_t>::max();

struct Span {
    int64_t begin = 0;
    int64_t end = kToTheEnd;  // the last span reads on to a short read
    int64_t decoded = 0;
    bool failed = false;
    std::vector<std::vector<SegmentsPtr>> parts;  // one sequence per channel each, in order
    std::vector<SegmentsBuilder> builders;        // the part being decoded
    std::vector<float> head;  // its first kJoinFrames frames (interleaved), after a seek
    std::vector<float> tail;  // kJoinFrames frames past its end
};

// Bytes a decoded sample takes in the block file: lossless sources of up to
// 24 bits keep integers, lossy ones floats.
int sample_bytes_of(const _audio_format &format)
{
    const int coding = format.audioFormatKind, bits = format.bitsPerSample;
    const bool lossy = coding == AUDIO_FORMAT_VORBIS || coding == AUDIO_FORMAT_OPUS || coding == AUDIO_FORMAT_MP3;
    if (lossy || bits <= 0 || bits > 24) return int(sizeof(float));
    return bits <= 16 ? 2 : 3;
}

// Appends up to n frames read at `at` to one builder per channel: chunks
// that read them again from in_place when it is set, else copies in the
// block file.  Returns the frames read, -1 on a read error.
int64_t decode_piece(FileReader &reader, const std::shared_ptr<ReaderPool> &in_place, int64_t at, int64_t n,
                     std::vector<float> &frames, std::vector<float> &samples, std::vector<SegmentsBuilder> &builders)
{
    const size_t channels = builders.size();
    const int sample_bytes = sample_bytes_of(reader.format());
    const int64_t got = reader.read(at, frames.data(), n);
    if (got > 0 && in_place) {
        std::vector<Summary> summaries = summaries_for(int(channels), got);
        summarize_frames(frames.data(), got, int(channels), 0, summaries);
        in_place->record(at, got, summaries);
        for (size_t c = 0; c < channels; ++c)
            builders[c].append({make_source_chunk(in_place, int(c), at, got, std::move(summaries[c])), 0, got});
        return got;
    }
    for (size_t c = 0; c < channels && got > 0; ++c) {
        for (int64_t i = 0; i < got; ++i) samples[size_t(i)] = frames[size_t(i) * channels + c];
        builders[c].append_samples(samples.data(), got, Placement::BlockFile, sample_bytes);
    }
    return got;
}

// Closes the part being decoded from frame at and hands it to the watcher.
void close_part(Span &span, int64_t at, DecodeWatcher *watcher)
{
    if (span.builders.empty() || span.builders[0].length() == 0) return;
    std::vector<SegmentsPtr> part;
    for (SegmentsBuilder &builder : span.builders) part.push_back(builder.build());
    if (watcher) watcher->part_decoded(at, part, span.begin == 0);
    span.parts.push_back(std::move(part));
}

// Decodes one span in parts; the thread that has a progress report tells
// every span's frames decoded so far.
void decode_span(FileReader &reader, const std::shared_ptr<ReaderPool> &in_place, Span &span,
                 std::atomic<int64_t> &decoded, ProgressReport *progress, DecodeWatcher *watcher)
{
    const size_t channels = size_t(reader.format().numChannels);
    std::vector<float> frames(static_cast<size_t>(kChunkFrames) * channels);
    std::vector<float> samples(static_cast<size_t>(kChunkFrames));
    span.builders.resize(channels);
    int64_t part_begin = span.begin;
    bool short_read = false;
    for (int64_t at = span.begin; at < span.end && !short_read;) {
        const int64_t want = std::min(kChunkFrames, span.end - at);
        const int64_t got = watcher && watcher->stopped() ? -1 : decode_piece(reader, in_place, at, want, frames, samples, span.builders);
        if (got < 0) {
            close_part(span, part_begin, watcher);  // what decoded before the failure stays shown
            span.failed = true;
            return;
        }
        if (at == span.begin && span.begin > 0)
            span.head.assign(frames.begin(), frames.begin() + std::min(got, kJoinFrames) * int64_t(channels));
        at += got;
        span.decoded = at - span.begin;
        const int64_t total = decoded += got;
        if (progress) progress->advance(total);
        short_read = got < want;
        if (at - part_begin >= kPartFrames || short_read || at == span.end) {
            close_part(span, part_begin, watcher);
            part_begin = at;
        }
    }
    if (short_read) return;
    span.tail.resize(size_t(kJoinFrames) * channels);
    const int64_t got = reader.read(span.end, span.tail.data(), kJoinFrames);
    if (got < 0) span.failed = true;
    span.tail.resize(size_t(std::max<int64_t>(got, 0)) * channels);
}

// One sequence per channel: the parts of the spans end to end.
void join_parts(const std::vector<Span> &spans, size_t channels, std::vector<SegmentsPtr> &result)
{
    for (size_t c = 0; c < channels; ++c) {
        SegmentsBuilder joined;
        for (const Span &span : spans)
            for (const std::vector<SegmentsPtr> &part : span.parts) joined.append_range(*part[c], 0, part[c]->length());
        result.push_back(joined.build());
    }
}

// The spans join sample-exact when each but the last was decoded whole and
// the frames each decoded past its end equal those the next decoded first.
bool joined_exactly(const std::vector<Span> &spans)
{
    for (size_t k = 0; k < spans.size(); ++k) {
        const Span &span = spans[k];
        if (span.failed) return false;
        if (k + 1 == spans.size()) break;
        const Span &next = spans[k + 1];
        if (span.decoded != span.end - span.begin || span.tail.size() != next.head.size() ||
            std::memcmp(span.tail.data(), next.head.data(), span.tail.size() * sizeof(float)) != 0)
            return false;
    }
    return true;
}

// Opus decoders carry state a seek does not restore to the sample, so its
// spans would not join exactly.
bool seeks_exactly(const FileReader &reader)
{
    return reader.format().audioFormatKind != AUDIO_FORMAT_OPUS;
}

// Chunks that need no decoded copy and decode again when read.  FLAC frames
// carry their sample numbers and decode alone, so a seek lands on the very
// sample; Ogg Vorbis and MP3 seeks may not, so their reads after a seek are
// checked.  Null for Opus, or when no second reader is offered.
std::shared_ptr<ReaderPool> in_place_source(const FileReader &reader)
{
    const int coding = reader.format().audioFormatKind;
    if (coding != AUDIO_FORMAT_FLAC && coding != AUDIO_FORMAT_VORBIS && coding != AUDIO_FORMAT_MP3) return nullptr;
    return ReaderPool::open(reader, coding != AUDIO_FORMAT_FLAC);
}

bool scan_in_one_pass(FileReader &reader, const std::shared_ptr<ReaderPool> &in_place,
                      std::vector<SegmentsPtr> &result, ProgressReport &progress, DecodeWatcher *watcher)
{
    std::vector<Span> spans(1);
    std::atomic<int64_t> decoded{0};
    decode_span(reader, in_place, spans[0], decoded, &progress, watcher);
    if (spans[0].failed) return false;
    join_parts(spans, size_t(reader.format().numChannels), result);
    progress.finish();
    return true;
}

}  // namespace

bool scan_decoded(FileReader &reader, std::vector<SegmentsPtr> &result, DecodeWatcher *watcher)
{
    ProgressReport progress(reader.frames());
    const int64_t count = std::min<int64_t>(decode_spans(), reader.frames() / kMinSpanFrames);
    const std::shared_ptr<ReaderPool> in_place = in_place_source(reader);
    if (count < 2 || !seeks_exactly(reader)) return scan_in_one_pass(reader, in_place, result, progress, watcher);
    std::vector<std::unique_ptr<FileReader>> readers;
    for (int64_t k = 1; k < count; ++k) {
        readers.push_back(reader.another());
        if (!readers.back()) return scan_in_one_pass(reader, in_place, result, progress, watcher);
    }
    std::vector<Span> spans(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        spans[size_t(k)].begin = reader.frames() * k / count;
        if (k + 1 < count) spans[size_t(k)].end = reader.frames() * (k + 1) / count;
    }
    std::atomic<int64_t> decoded{0};
    {
        std::vector<std::jthread> threads;
        for (size_t k = 1; k < spans.size(); ++k)
            threads.emplace_back([&, k] { decode_span(*readers[k - 1], in_place, spans[k], decoded, nullptr, watcher); });
        decode_span(reader, in_place, spans[0], decoded, &progress, watcher);
    }
    if (watcher && watcher->stopped()) return false;
    const Span &first = spans[0];
    if (!first.failed && first.decoded < first.end - first.begin) {
        spans.resize(1);  // the stream is shorter than claimed: the first span holds all of it
    } else if (!joined_exactly(spans)) {
        spans.clear();  // gives their blocks back before decoding again
        if (watcher) watcher->decoding_again();
        // Seeks that missed their sample cannot serve reads in place either.
        return scan_in_one_pass(reader, nullptr, result, progress, watcher);
    }
    join_parts(spans, size_t(reader.format().numChannels), result);
    progress.finish();
    return true;
}

}  // namespace velmsig
