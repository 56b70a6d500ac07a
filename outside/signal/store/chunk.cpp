/*
 * Implements the chunk kinds that hold one channel's samples: in memory, in the block file, as
 * silence, or read back from a sample source. Each chunk gets its summaries at construction:
 * extremes per window of kWindowFrames and sums per entry of kSumFrames, both folded into totals
 * for the whole chunk. minmax() and add_sums() answer ranges from these tables and read samples
 * only for partial entries at the edges. make_chunk() chooses between memory and the block file
 * against a process-wide memory budget.
 */
#include "outside/signal/store/chunk.hpp"

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>

#include "outside/signal/audiosignal.h"
#include "outside/signal/store/block_file.hpp"
#include "outside/signal/store/packed_samples.hpp"
#include "outside/signal/store/sample_source.hpp"
#include "outside/signal/store/store_config.hpp"

namespace velmsig {

namespace {

// Chunk ids are unique within the process. A WindowCache compares them to know whose samples it
// holds.
std::atomic<uint64_t> next_chunk_id{1};
// Only memory chunks count here, from construction to destruction. make_chunk() compares the total
// with the budget.
std::atomic<int64_t> memory_in_use{0};

// Rounds up, so a partial last window still gets an entry: 2.5 windows of frames need 3 entries.
int64_t window_count(int64_t frames)
{
    return (frames + kWindowFrames - 1) / kWindowFrames;
}

int64_t sum_count(int64_t frames)
{
    return (frames + kSumFrames - 1) / kSumFrames;
}

class MemoryChunk final : public Chunk {
public:
    // The summary is computed from the caller's samples, and the samples are then copied into the
    // chunk's own vector.
    MemoryChunk(const float *samples, int64_t count)
        : Chunk(count, summarize(samples, count)), data_(samples, samples + count)
    {
        memory_in_use += memory_bytes();
    }
    ~MemoryChunk() override { memory_in_use -= memory_bytes(); }

    bool read(int64_t first, int64_t count, float *out) const override
    {
        std::memcpy(out, data_.data() + first, size_t(count) * sizeof(float));
        return true;
    }
    const float *samples() const override { return data_.data(); }
    int64_t memory_bytes() const override { return int64_t(data_.size() * sizeof(float)); }

private:
    std::vector<float> data_;
};

class SilenceChunk final : public Chunk {
public:
    // Silence takes the constructor that fills its summaries with zeros instead of scanning
    // samples.
    explicit SilenceChunk(int64_t count) : Chunk(count) {}
    bool read(int64_t, int64_t count, float *out) const override
    {
        std::fill(out, out + count, 0.0f);
        return true;
    }
};

class BlockFileChunk final : public Chunk {
public:
    BlockFileChunk(BlockFile *file, int64_t slot, int64_t count, int sample_bytes, Summary summary)
        : Chunk(count, std::move(summary)), file_(file), slot_(slot), sample_bytes_(sample_bytes)
    {
    }
    // A chunk owns its slot, so destroying the chunk frees the slot's disk space.
    ~BlockFileChunk() override { file_->release(slot_); }

    // Float slots are read straight into out. Packed slots go through a per-thread buffer and are
    // widened back to floats.
    bool read(int64_t first, int64_t count, float *out) const override
    {
        if (sample_bytes_ == int(sizeof(float)))
            return file_->load(slot_, first * int64_t(sizeof(float)), count * int64_t(sizeof(float)), out);
        thread_local std::vector<uint8_t> packed;
        packed.resize(size_t(count) * size_t(sample_bytes_));
        if (!file_->load(slot_, first * sample_bytes_, count * sample_bytes_, packed.data())) return false;
        unpack_samples(packed.data(), count, sample_bytes_, out);
        return true;
    }

private:
    BlockFile *file_;
    int64_t slot_;
    int sample_bytes_;  // 4: floats; 2 or 3: integers (packed_samples)
};

// Interleaved frames [first, first + count) of one source.
struct SourceFrames {
    uint64_t source = 0;
    int64_t first = 0;
    int64_t count = 0;
    std::vector<float> frames;
};

class SourceChunk final : public Chunk {
public:
    SourceChunk(std::shared_ptr<SampleSource> source, int channel, int64_t first, int64_t count,
                Summary summary)
        : Chunk(count, std::move(summary)), source_(std::move(source)), channel_(channel), first_(first)
    {
    }

    // A read of one channel fetches every channel of the range from the source. A later read of
    // another channel falls inside the cached range and is served without touching the source. A
    // short read from the source leaves the cached count at 0, so that cache is never used.
    bool read(int64_t first, int64_t count, float *out) const override
    {
        // The source gives every channel at once, and callers read the
        // channels of a range one after the other: each thread keeps its
        // last read so that the other channels come from it.
        thread_local SourceFrames last;
        const int channels = source_->channels();
        const int64_t at = first_ + first;
        if (last.source != source_->id() || at < last.first || at + count > last.first + last.count) {
            last.frames.resize(size_t(count) * size_t(channels));
            last.source = source_->id();
            last.first = at;
            last.count = source_->read(at, last.frames.data(), count) == count ? count : 0;
            if (last.count != count) return false;
        }
        // The frames are interleaved, so sample i of this channel lies at i * channels + channel_.
        const float *frames = last.frames.data() + (at - last.first) * channels;
        for (int64_t i = 0; i < count; ++i) out[i] = frames[i * channels + channel_];
        return true;
    }

private:
    std::shared_ptr<SampleSource> source_;
    int channel_;
    int64_t first_;
};

// Samples are packed to sample_bytes when asked. If packing is refused, they are stored as floats
// instead. The summary always comes from the original floats. A null result means there is no
// block file or no slot could be written.
ChunkPtr store_in_block_file(const float *samples, int64_t count, int sample_bytes)
{
    BlockFile *file = BlockFile::instance();
    if (!file) return nullptr;
    thread_local std::vector<uint8_t> packed;
    if (sample_bytes != int(sizeof(float)) && !pack_samples(samples, count, sample_bytes, packed))
        sample_bytes = int(sizeof(float));
    const int64_t slot = sample_bytes == int(sizeof(float))
                             ? file->store(samples, count * int64_t(sizeof(float)))
                             : file->store(packed.data(), count * sample_bytes);
    if (slot < 0) return nullptr;
    return std::make_shared<BlockFileChunk>(file, slot, count, sample_bytes, summarize(samples, count));
}

}  // namespace

void scan_frames(const float *frames, int64_t count, int channels, MinMax *out)
{
    // out is reset here, so callers need not clear it.
    for (int c = 0; c < channels; ++c) out[c] = MinMax::empty();
    int64_t i = 0;
#ifdef __SSE2__
    // With 1, 2 or 4 channels every lane of four samples stays on one channel.
    // Four pairs of running extremes let the loads overlap instead of waiting
    // on one chain; the sample goes first, so a NaN is passed over (minps and
    // maxps return their second operand when either is NaN).
    if (4 % channels == 0) {
        const int64_t step = 4 / channels;  // frames per register
        const __m128 inf = _mm_set1_ps(__builtin_inff()), minus_inf = _mm_set1_ps(-__builtin_inff());
        __m128 lo[4] = {inf, inf, inf, inf}, hi[4] = {minus_inf, minus_inf, minus_inf, minus_inf};
        // Four registers take sixteen samples per pass. Each keeps its own running extremes.
        for (; i + 4 * step <= count; i += 4 * step) {
            for (int k = 0; k < 4; ++k) {
                const __m128 x = _mm_loadu_ps(frames + (i + k * step) * channels);
                lo[k] = _mm_min_ps(x, lo[k]);
                hi[k] = _mm_max_ps(x, hi[k]);
            }
        }
        // Whole registers left over after the unrolled loop go into the first register pair.
        for (; i + step <= count; i += step) {
            const __m128 x = _mm_loadu_ps(frames + i * channels);
            lo[0] = _mm_min_ps(x, lo[0]);
            hi[0] = _mm_max_ps(x, hi[0]);
        }
        alignas(16) float l[4], h[4];
        _mm_store_ps(l, _mm_min_ps(_mm_min_ps(lo[0], lo[1]), _mm_min_ps(lo[2], lo[3])));
        _mm_store_ps(h, _mm_max_ps(_mm_max_ps(hi[0], hi[1]), _mm_max_ps(hi[2], hi[3])));
        // Lane k holds channel k % channels. With 2 channels, lanes 0 and 2 fold into channel 0
        // and lanes 1 and 3 into channel 1.
        for (int k = 0; k < 4; ++k) out[k % channels].add({l[k], h[k]});
    }
#endif
    // This loop takes the frames left after the registers, as well as every frame when there are 3
    // or more than 4 channels or SSE2 is absent.
    for (; i < count; ++i) {
        for (int c = 0; c < channels; ++c) out[c].add({frames[i * channels + c], frames[i * channels + c]});
    }
}

// Results are added into out rather than written over it. Callers start from fresh Sums, as
// sum_samples() and summarize_frames() do.
void sum_frames(const float *frames, int64_t count, int channels, Sums *out)
{
    int64_t i = 0;
#ifdef __SSE2__
    // Four samples at a time widened to two pairs of doubles; with 1, 2 or 4
    // channels each lane of a pair stays on one channel.
    if (4 % channels == 0) {
        const int64_t step = 4 / channels;
        __m128d lo = _mm_setzero_pd(), hi = _mm_setzero_pd(), lo2 = _mm_setzero_pd(), hi2 = _mm_setzero_pd();
        for (; i + step <= count; i += step) {
            const __m128 x = _mm_loadu_ps(frames + i * channels);
            // a widens lanes 0 and 1 and b widens lanes 2 and 3, so s[k] and s2[k] belong to lane
            // k. Doubles keep long sums of squares accurate.
            const __m128d a = _mm_cvtps_pd(x), b = _mm_cvtps_pd(_mm_movehl_ps(x, x));
            lo = _mm_add_pd(lo, a);
            hi = _mm_add_pd(hi, b);
            lo2 = _mm_add_pd(lo2, _mm_mul_pd(a, a));
            hi2 = _mm_add_pd(hi2, _mm_mul_pd(b, b));
        }
        alignas(16) double s[4], s2[4];
        _mm_store_pd(s, lo);
        _mm_store_pd(s + 2, hi);
        _mm_store_pd(s2, lo2);
        _mm_store_pd(s2 + 2, hi2);
        for (int k = 0; k < 4; ++k) out[k % channels].add({s[k], s2[k]});
    }
#endif
    for (; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double x = frames[i * channels + c];
            out[c].add({x, x * x});
        }
    }
}

Sums sum_samples(const float *samples, int64_t count)
{
    Sums result;
    sum_frames(samples, count, 1, &result);
    return result;
}

MinMax scan_minmax(const float *samples, int64_t count)
{
    MinMax result;
    scan_frames(samples, count, 1, &result);
    return result;
}

// Each load takes two entries as four floats. Only lanes 0 and 2 of the minima and lanes 1 and 3
// of the maxima are used at the end; the other lanes mix minima with maxima and are ignored.
MinMax merge_minmax(const MinMax *entries, int64_t count)
{
    MinMax result = MinMax::empty();
    int64_t i = 0;
#ifdef __SSE2__
    // Two entries per register: lanes 0 and 2 hold minima, 1 and 3 maxima.
    __m128 vlo = _mm_set1_ps(result.min), vhi = _mm_set1_ps(result.max);
    static_assert(sizeof(MinMax) == 2 * sizeof(float), "entries are float pairs");
    for (; i + 2 <= count; i += 2) {
        const __m128 x = _mm_loadu_ps(&entries[i].min);
        vlo = _mm_min_ps(vlo, x);
        vhi = _mm_max_ps(vhi, x);
    }
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, vlo);
    _mm_store_ps(h, vhi);
    result = {std::min(l[0], l[2]), std::max(h[1], h[3])};
#endif
    for (; i < count; ++i) result.add(entries[i]);
    return result;
}

Summary summarize(const float *samples, int64_t count)
{
    // Both tables round up, so the last window and the last entry may cover fewer frames.
    Summary result{std::vector<MinMax>(size_t(window_count(count))), std::vector<Sums>(size_t(sum_count(count)))};
    for (size_t w = 0; w < result.windows.size(); ++w) {
        int64_t begin = int64_t(w) * kWindowFrames;
        result.windows[w] = scan_minmax(samples + begin, std::min(kWindowFrames, count - begin));
    }
    for (size_t w = 0; w < result.sums.size(); ++w) {
        int64_t begin = int64_t(w) * kSumFrames;
        result.sums[w] = sum_samples(samples + begin, std::min(kSumFrames, count - begin));
    }
    return result;
}

// The tables are all zeros until summarize_frames() fills them.
std::vector<Summary> summaries_for(int channels, int64_t count)
{
    return std::vector<Summary>(size_t(channels), Summary{std::vector<MinMax>(size_t(window_count(count))),
                                                          std::vector<Sums>(size_t(sum_count(count)))});
}

// at is the position of these interleaved frames within the chunk. Each window index comes from at
// + begin. For example, with at equal to 2 * kWindowFrames, the first window scanned goes to entry
// 2 of every channel.
void summarize_frames(const float *frames, int64_t count, int channels, int64_t at, std::vector<Summary> &out)
{
    MinMax window[AUDIOSIGNAL_MAX_CHANNELS];
    for (int64_t begin = 0; begin < count; begin += kWindowFrames) {
        scan_frames(frames + begin * channels, std::min(kWindowFrames, count - begin), channels, window);
        const size_t w = size_t((at + begin) / kWindowFrames);
        for (int c = 0; c < channels; ++c) out[size_t(c)].windows[w] = window[c];
    }
    for (int64_t begin = 0; begin < count; begin += kSumFrames) {
        Sums sums[AUDIOSIGNAL_MAX_CHANNELS];
        sum_frames(frames + begin * channels, std::min(kSumFrames, count - begin), channels, sums);
        const size_t w = size_t((at + begin) / kSumFrames);
        for (int c = 0; c < channels; ++c) out[size_t(c)].sums[w] = sums[c];
    }
}

// The whole-chunk extremes and sums are folded from the tables once, so a query covering the whole
// chunk needs no samples.
Chunk::Chunk(int64_t frames, Summary summary)
    : frames_(frames), id_(next_chunk_id++), windows_(std::move(summary.windows)),
      sum_windows_(std::move(summary.sums)), whole_(MinMax::empty())
{
    for (const MinMax &w : windows_) whole_.add(w);
    for (const Sums &w : sum_windows_) sums_.add(w);
}

// A silent chunk's windows and whole range are all 0, and its sums are default ones, so queries
// never have to read it.
Chunk::Chunk(int64_t frames)
    : frames_(frames), id_(next_chunk_id++), windows_(size_t(window_count(frames)), MinMax{0.0f, 0.0f}),
      sum_windows_(size_t(sum_count(frames))), whole_{0.0f, 0.0f}
{
}

Chunk::~Chunk() = default;

// Chunks with samples in memory are scanned directly. Others are read one window at a time through
// the cache. The cache remembers the chunk id and window index, so a second query on the same
// window does not read again. A failed read is treated as silence.
MinMax Chunk::raw_minmax(int64_t a, int64_t b, WindowCache &cache) const
{
    if (const float *data = samples()) return scan_minmax(data + a, b - a);
    MinMax result = MinMax::empty();
    while (a < b) {
        const int64_t window = a / kWindowFrames;
        const int64_t begin = window * kWindowFrames;
        if (cache.chunk_id != id_ || cache.window != window) {
            const int64_t count = std::min(kWindowFrames, frames_ - begin);
            if (!read(begin, count, cache.samples)) std::fill(cache.samples, cache.samples + count, 0.0f);
            cache.chunk_id = id_;
            cache.window = window;
            cache.count = int32_t(count);
        }
        const int64_t stop = std::min(b, begin + cache.count);
        result.add(scan_minmax(cache.samples + (a - begin), stop - a));
        a = stop;
    }
    return result;
}

// Windows lying wholly inside the range are merged from the table, and only the edges may need
// samples. For example, with windows of 256 frames, a = 100 and b = 1000 give first = 1 and last =
// 3. Windows 1 and 2 (frames 256–768) come from the table, and the edges 100–256 and 768–1000 are
// checked separately.
MinMax Chunk::minmax(int64_t a, int64_t b, WindowCache &cache) const
{
    if (a == 0 && b == frames_) return whole_;
    // Whole windows inside [a, b); the chunk's last window may be short.
    const int64_t first = (a + kWindowFrames - 1) / kWindowFrames;
    // When the range reaches the chunk's end, a short last window counts as whole, since its entry
    // covers exactly those frames.
    const int64_t last = b == frames_ ? int64_t(windows_.size()) : b / kWindowFrames;
    if (first >= last) return raw_minmax(a, b, cache);
    MinMax result = merge_minmax(windows_.data() + first, last - first);
    // An edge window whose extremes lie within the result cannot change it:
    // its samples are read only when it might.
    auto edge = [&](int64_t window, int64_t from, int64_t to) {
        const MinMax &bounds = windows_[size_t(window)];
        if (bounds.min < result.min || bounds.max > result.max) result.add(raw_minmax(from, to, cache));
    };
    if (a < first * kWindowFrames) edge(first - 1, a, first * kWindowFrames);
    if (last * kWindowFrames < b) edge(last, last * kWindowFrames, b);
    return result;
}

// Chunks without samples in memory are read in pieces of one sum entry at most. A read failure
// returns false, and what was already added stays in out.
bool Chunk::raw_sums(int64_t a, int64_t b, Sums &out) const
{
    if (const float *data = samples()) {
        out.add(sum_samples(data + a, b - a));
        return true;
    }
    // Less than two entries of sums: one buffer per thread holds them.
    thread_local std::vector<float> buffer(static_cast<size_t>(kSumFrames));
    for (; a < b; a += kSumFrames) {
        const int64_t n = std::min(kSumFrames, b - a);
        if (!read(a, n, buffer.data())) return false;
        out.add(sum_samples(buffer.data(), n));
    }
    return true;
}

bool Chunk::add_sums(int64_t a, int64_t b, Sums &out) const
{
    if (a == 0 && b == frames_) {
        out.add(sums_);
        return true;
    }
    // Whole entries inside [a, b); the chunk's last entry may be short.
    const int64_t first = (a + kSumFrames - 1) / kSumFrames;
    const int64_t last = b == frames_ ? int64_t(sum_windows_.size()) : b / kSumFrames;
    if (first >= last) return raw_sums(a, b, out);
    for (int64_t w = first; w < last; ++w) out.add(sum_windows_[size_t(w)]);
    // When b is the chunk's end, last * kSumFrames can lie past b. The min then makes the right
    // edge empty.
    return raw_sums(a, first * kSumFrames, out) && raw_sums(std::min(b, last * kSumFrames), b, out);
}

// Goes to the block file when asked, or when keeping the samples in memory would exceed the
// budget. If the block file cannot take them, they stay in memory.
ChunkPtr make_chunk(const float *samples, int64_t count, Placement placement, int sample_bytes)
{
    const int64_t bytes = count * int64_t(sizeof(float));
    if (placement == Placement::BlockFile || memory_in_use + bytes > memory_budget_bytes()) {
        if (ChunkPtr stored = store_in_block_file(samples, count, sample_bytes)) return stored;
        // Without a usable block file the samples must still be kept.
    }
    return std::make_shared<MemoryChunk>(samples, count);
}

const ChunkPtr &silence_chunk()
{
    // One shared silent chunk of full length serves every caller.
    static const ChunkPtr silence = std::make_shared<SilenceChunk>(kChunkFrames);
    return silence;
}

ChunkPtr make_source_chunk(std::shared_ptr<SampleSource> source, int channel, int64_t first, int64_t count,
                           Summary summary)
{
    return std::make_shared<SourceChunk>(std::move(source), channel, first, count, std::move(summary));
}

// Only chunks with samples in memory can move; they are stored as floats. Any other chunk gives
// null.
ChunkPtr move_to_block_file(const Chunk &chunk)
{
    const float *data = chunk.samples();
    if (!data) return nullptr;
    return store_in_block_file(data, chunk.frames(), int(sizeof(float)));
}

}  // namespace velmsig
