// Measuring a file without opening it as a signal: a PCM file is read once,
// its extremes, sums and loudness taken from the same frames.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "outside/signal/file/audiofile_internal.hpp"
#include "outside/signal/store/chunk.hpp"
#include "outside/signal/store/loudness_spans.hpp"
#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

// What the spans' readers find in [begin, end): each channel's extremes and
// the sums of every entry of kSumFrames (counted from the file's start)
// that lies whole inside, so that they add up in the order an open signal's
// chunks add them.
class Tally {
public:
    Tally(int channels, int64_t frames, int64_t begin, int64_t end)
        : channels_(channels), frames_(frames), begin_(begin), end_(end),
          entries_(size_t((frames + kSumFrames - 1) / kSumFrames) * size_t(channels)),
          claimed_(new std::atomic<bool>[size_t((frames + kSumFrames - 1) / kSumFrames)]())
    {
        std::fill(extremes_, extremes_ + channels, MinMax::empty());
    }

    // Takes in n interleaved frames read from the file at `at` (a whole
    // number of entries from an entry's start, or the file's end).
    void add(const float *frames, int64_t at, int64_t n)
    {
        const int64_t from = std::max(at, begin_), to = std::min(at + n, end_);
        if (from < to) {
            MinMax found[AUDIOSIGNAL_MAX_CHANNELS];
            scan_frames(frames + (from - at) * channels_, to - from, channels_, found);
            std::lock_guard<std::mutex> guard(lock_);
            for (int c = 0; c < channels_; ++c) extremes_[c].add(found[c]);
        }
        for (int64_t e = at / kSumFrames; e * kSumFrames < at + n; ++e) {
            if (!whole_inside(e) || claimed_[size_t(e)].exchange(true)) continue;
            const int64_t start = e * kSumFrames;
            sum_frames(frames + (start - at) * channels_, std::min(kSumFrames, frames_ - start), channels_,
                       &entries_[size_t(e) * size_t(channels_)]);
        }
    }

    MinMax extremes(int c) const { return extremes_[c]; }
    const Sums &entry(int64_t e, int c) const { return entries_[size_t(e) * size_t(channels_) + size_t(c)]; }

private:
    bool whole_inside(int64_t e) const
    {
        return e * kSumFrames >= begin_ && std::min((e + 1) * kSumFrames, frames_) <= end_;
    }

    const int channels_;
    const int64_t frames_, begin_, end_;
    std::vector<Sums> entries_;
    std::unique_ptr<std::atomic<bool>[]> claimed_;
    std::mutex lock_;
    MinMax extremes_[AUDIOSIGNAL_MAX_CHANNELS];
};

// One span's frames, read from the file a block of kChunkFrames (from a
// multiple of it) at a time, each block shown to the tally as it comes in.
class FileSpanReader final : public PlaneReader {
public:
    FileSpanReader(FileReader &reader, Tally &tally)
        : reader_(reader), tally_(tally), channels_(reader.format().numChannels),
          block_(size_t(kChunkFrames) * size_t(channels_))
    {
    }

    bool read(int64_t at, int64_t n, float *const *planes) override
    {
        for (int64_t done = 0; done < n;) {
            const int64_t block = (at + done) / kChunkFrames * kChunkFrames;
            if (block != block_at_ && !load(block)) return false;
            const int64_t take = std::min(n - done, block_at_ + block_frames_ - (at + done));
            if (take <= 0) return false;
            split(block_.data() + (at + done - block_at_) * channels_, take, planes, done);
            done += take;
        }
        return true;
    }

private:
    // Interleaved frames into the planes from plane index `to`.
    void split(const float *from, int64_t n, float *const *planes, int64_t to) const
    {
        int64_t i = 0;
#ifdef __SSE2__
        if (channels_ == 2) {  // the common case, four frames at a time
            for (; i + 4 <= n; i += 4) {
                const __m128 a = _mm_loadu_ps(from + 2 * i), b = _mm_loadu_ps(from + 2 * i + 4);
                _mm_storeu_ps(planes[0] + to + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
                _mm_storeu_ps(planes[1] + to + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
            }
        }
#endif
        for (int c = 0; c < channels_; ++c)
            for (int64_t k = i; k < n; ++k) planes[c][to + k] = from[k * channels_ + c];
    }

    bool load(int64_t block)
    {
        const int64_t n = std::min(kChunkFrames, reader_.frames() - block);
        block_at_ = -1;
        if (n <= 0 || reader_.read(block, block_.data(), n) != n) return false;
        block_at_ = block;
        block_frames_ = n;
        tally_.add(block_.data(), block, n);
        return true;
    }

    FileReader &reader_;
    Tally &tally_;
    const int channels_;
    std::vector<float> block_;
    int64_t block_at_ = -1, block_frames_ = 0;
};

// Adds the samples of channel c in [a, b) in pieces of kSumFrames from a,
// as a chunk adds the frames around its whole entries.
bool add_raw(FileReader &reader, int c, int64_t a, int64_t b, Sums &out)
{
    const int channels = reader.format().numChannels;
    std::vector<float> frames(size_t(kSumFrames) * size_t(channels)), samples(static_cast<size_t>(kSumFrames));
    for (; a < b; a += kSumFrames) {
        const int64_t n = std::min(kSumFrames, b - a);
        if (reader.read(a, frames.data(), n) != n) return false;
        for (int64_t i = 0; i < n; ++i) samples[size_t(i)] = frames[size_t(i * channels + c)];
        out.add(sum_samples(samples.data(), n));
    }
    return true;
}

// Channel c's sums over [begin, end), added as an open signal adds them:
// chunk by chunk of kSourceChunkFrames, whole chunks by their total.
bool channel_sums(FileReader &reader, const Tally &tally, int c, int64_t begin, int64_t end, Sums &out)
{
    const int64_t frames = reader.frames();
    for (int64_t base = begin / kSourceChunkFrames * kSourceChunkFrames; base < end; base += kSourceChunkFrames) {
        const int64_t length = std::min(kSourceChunkFrames, frames - base);
        const int64_t a = std::max(begin, base) - base, b = std::min(end, base + length) - base;
        const int64_t entries = (length + kSumFrames - 1) / kSumFrames;
        if (a == 0 && b == length) {
            Sums chunk;
            for (int64_t w = 0; w < entries; ++w) chunk.add(tally.entry(base / kSumFrames + w, c));
            out.add(chunk);
            continue;
        }
        const int64_t first = (a + kSumFrames - 1) / kSumFrames, last = b == length ? entries : b / kSumFrames;
        if (first >= last) {
            if (!add_raw(reader, c, base + a, base + b, out)) return false;
            continue;
        }
        for (int64_t w = first; w < last; ++w) out.add(tally.entry(base / kSumFrames + w, c));
        if (!add_raw(reader, c, base + a, base + first * kSumFrames, out) ||
            !add_raw(reader, c, base + std::min(b, last * kSumFrames), base + b, out))
            return false;
    }
    return true;
}

// A PCM file, read once in the loudness spans.
bool measure_in_place(FileReader &reader, int64_t begin, int64_t end, AUDIOSIGNAL_FILEMEASURE &out)
{
    const int channels = reader.format().numChannels;
    Tally tally(channels, reader.frames(), begin, end);
    const PlaneReaders readers = [&] { return std::make_unique<FileSpanReader>(reader, tally); };
    const AUDIOSIGNAL_STATSRANGE range{begin, end, 0, 0};
    if (!measure_loudness(readers, channels, reader.format().sampleRate, reader.frames(), &range, 1, &out.loudness))
        return false;
    for (int c = 0; c < channels; ++c) {
        Sums sums;
        if (!channel_sums(reader, tally, c, begin, end, sums)) return false;
        out.min[c] = tally.extremes(c).min;
        out.max[c] = tally.extremes(c).max;
        out.sum[c] = sums.sum;
        out.sum2[c] = sums.sum2;
    }
    return true;
}

// Another coding: decoded as an open decodes it, then asked.
bool measure_decoded(AUDIOSIGNAL *signal, int64_t begin, int64_t end, AUDIOSIGNAL_FILEMEASURE &out)
{
    for (int c = 0; c < AUDIOSIGNAL_NumChannels(signal); ++c) {
        if (!AUDIOSIGNAL_GetChannelMinMax(signal, c, begin, end - begin, &out.min[c], &out.max[c])) return false;
        out.sum[c] = AUDIOSIGNAL_GetChannelSamplesSum(signal, c, begin, end - begin);
        out.sum2[c] = AUDIOSIGNAL_GetChannelSamplesSum2(signal, c, begin, end - begin);
    }
    const AUDIOSIGNAL_STATSRANGE range{begin, end, 0, 0};
    return AUDIOSIGNAL_MeasureLoudness(signal, &range, 1, &out.loudness) != 0;
}

void clamp_to(int64_t frames, int64_t first, int64_t count, AUDIOSIGNAL_FILEMEASURE &out)
{
    out.numSamples = frames;
    out.first = std::min(first, frames);
    out.count = count < 0 || count > frames - out.first ? frames - out.first : count;
}

}  // namespace

extern "C" {

int AUDIOSIGNAL_MeasureFile(const char *file_name, const char *format_text, int64_t first, int64_t count,
                            AUDIOSIGNAL_FILEMEASURE *out)
{
    if (!file_name || !out || first < 0) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    std::unique_ptr<FileReader> reader = open_signal_reader(file_name, format_text);
    if (!reader) return 0;
    AUDIOSIGNAL_FILEMEASURE result{};
    result.format = reader->format();
    bool ok = false;
    try {
        if (reader->random_access()) {
            clamp_to(reader->frames(), first, count, result);
            ok = measure_in_place(*reader, result.first, result.first + result.count, result);
            if (ok && reader->metadata()) result.metadata = AUDIOMETADATA_Duplicate(reader->metadata());
        } else {
            reader.reset();
            AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(file_name, format_text, AUDIOSIGNAL_OPEN_METADATA, nullptr, nullptr);
            if (!signal) return 0;
            AUDIOSIGNAL_GetFormat(signal, &result.format);
            clamp_to(AUDIOSIGNAL_NumSamples(signal), first, count, result);
            ok = measure_decoded(signal, result.first, result.first + result.count, result);
            const AUDIOMETADATA *tags = AUDIOSIGNAL_GetMetaData(signal);
            if (ok && tags) result.metadata = AUDIOMETADATA_Duplicate(tags);
            AUDIOSIGNAL_Destroy(signal);
        }
    } catch (const std::bad_alloc &) {
        set_last_error(AUDIO_ERROR_OUT_OF_MEMORY);
        return 0;
    } catch (const std::exception &) {
        ok = false;  // a meter refusing the format
    }
    if (!ok) {
        set_last_error(AUDIO_ERROR_READ);
        return 0;
    }
    *out = result;
    return 1;
}

}  // extern "C"
