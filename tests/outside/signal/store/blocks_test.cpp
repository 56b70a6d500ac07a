// Chunk sequences: reading and exact extremes over every kind of storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

#include "outside/signal/store/decode_spans.hpp"
#include "outside/signal/store/sample_source.hpp"
#include "outside/signal/store/segments.hpp"
#include "store_test_support.hpp"

using namespace velmsig;

namespace {

std::vector<float> random_samples(int64_t count, uint32_t seed) { return store_test::random_channels(1, count, seed)[0]; }

// Interleaved frames in memory, read like a file in place.
class VectorSource final : public SampleSource {
public:
    VectorSource(std::vector<float> interleaved, int channels) : data_(std::move(interleaved)), channels_(channels) {}
    int channels() const override { return channels_; }
    int64_t frames() const override { return int64_t(data_.size()) / channels_; }
    int64_t read(int64_t first, float *out, int64_t count) override
    {
        ++reads;
        count = std::min(count, frames() - first);
        std::copy_n(data_.begin() + first * channels_, count * channels_, out);
        return count;
    }
    int reads = 0;

private:
    std::vector<float> data_;
    int channels_;
};

// Checks reads and extremes of random ranges against the plain samples.
void expect_matches(const Segments &segments, const std::vector<float> &reference, uint32_t seed)
{
    ASSERT_EQ(segments.length(), int64_t(reference.size()));
    std::vector<float> window(static_cast<size_t>(kWindowFrames));
    WindowCache cache{0, -1, 0, window.data()};
    std::mt19937 rng(seed);
    for (int i = 0; i < 200; ++i) {
        int64_t a = int64_t(rng() % reference.size());
        int64_t b = int64_t(rng() % reference.size());
        if (a > b) std::swap(a, b);
        if (i % 4 == 0) b = std::min<int64_t>(a + int64_t(rng() % 600) + 1, int64_t(reference.size()));
        if (a == b) continue;
        const auto [lo, hi] = std::minmax_element(reference.begin() + a, reference.begin() + b);
        const MinMax got = segments.minmax(a, b - a, cache);
        ASSERT_EQ(std::make_pair(got.min, got.max), std::make_pair(*lo, *hi)) << a << ".." << b;
    }
    std::vector<float> all(reference.size());
    ASSERT_TRUE(segments.read(0, segments.length(), all.data()));
    EXPECT_EQ(all, reference);
}

TEST(SignalStoreBlocks, NanSamplesDoNotHideTheExtremesBeforeThem)
{
    std::vector<float> samples = random_samples(3000, 6);
    for (float &x : samples) x *= 0.5f;
    // Each extreme is followed by a NaN four samples on (the same vector lane) and one at the very end of its window.
    samples[0] = -0.9f;
    samples[300] = 0.95f;
    samples[4] = samples[304] = samples[511] = __builtin_nanf("");
    SegmentsBuilder builder;
    builder.append_samples(samples.data(), int64_t(samples.size()));
    SegmentsPtr sequence = builder.build();
    std::vector<float> window(static_cast<size_t>(kWindowFrames));
    WindowCache cache{0, -1, 0, window.data()};
    const MinMax whole = sequence->minmax(0, 3000, cache);
    EXPECT_EQ(std::make_pair(whole.min, whole.max), std::make_pair(-0.9f, 0.95f));
}

TEST(SignalStoreBlocks, SourceChunksReadInPlaceWithWindowCache)
{
    const int channels = 2;
    const int64_t frames = 100000;
    std::vector<float> interleaved = random_samples(frames * channels, 5);
    auto source = std::make_shared<VectorSource>(interleaved, channels);
    SegmentsBuilder builder;
    std::vector<float> right(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; ++i) right[size_t(i)] = interleaved[size_t(i * channels + 1)];
    for (int64_t at = 0; at < frames; at += kChunkFrames) {
        const int64_t n = std::min(kChunkFrames, frames - at);
        builder.append({make_source_chunk(source, 1, at, n, summarize(right.data() + at, n)), 0, n});
    }
    SegmentsPtr sequence = builder.build();
    EXPECT_EQ(sequence->memory_share(), 0);
    expect_matches(*sequence, right, 6);

    // Edge windows are read only when their extremes could change the
    // result, and consecutive ranges meeting inside one fetch it once.
    std::vector<float> window(static_cast<size_t>(kWindowFrames));
    WindowCache cache{0, -1, 0, window.data()};
    source->reads = 0;
    const int64_t width = 20000;
    for (int64_t at = 1000; at + width < frames; at += width) sequence->minmax(at, width, cache);
    EXPECT_LE(source->reads, 2);  // 4 columns of 78 windows: an edge rarely holds an extreme

    // A peak planted in an edge window is found.
    interleaved[size_t(2 * 1001 + 1)] = 5.0f;
    auto peaked = std::make_shared<VectorSource>(interleaved, channels);
    right[1001] = 5.0f;
    ChunkPtr chunk = make_source_chunk(peaked, 1, 0, kChunkFrames, summarize(right.data(), kChunkFrames));
    EXPECT_EQ(chunk->minmax(1001, 30000, cache).max, 5.0f);
    EXPECT_LT(chunk->minmax(1002, 30000, cache).max, 1.0f);
}

// A file whose next `misses` seeks (its own and its other readers') land a
// frame late, as a lossy decoder's seek may.
class MissedSeeks final : public FileReader {
public:
    MissedSeeks(std::unique_ptr<FileReader> file, std::shared_ptr<int> misses)
        : file_(std::move(file)), misses_(std::move(misses)) {}
    const _audio_format &format() const override { return file_->format(); }
    int64_t frames() const override { return file_->frames(); }
    bool random_access() const override { return false; }
    std::unique_ptr<FileReader> another() const override
    {
        return std::make_unique<MissedSeeks>(file_->another(), misses_);
    }
    int64_t read(int64_t first, float *out, int64_t count) override
    {
        const bool missed = first != next_ && *misses_ > 0;
        if (missed) --*misses_;
        const int64_t got = file_->read(first + missed, out, count);
        next_ = first + got;
        return got;
    }

private:
    std::unique_ptr<FileReader> file_;
    std::shared_ptr<int> misses_;
    int64_t next_ = 0;
};

// A lossy file read in place catches a seek that missed its frame and
// still hands out the decoded samples: from a seek further back, else
// decoding from the start.
TEST(SignalStoreBlocks, MissedSeeksOfAFileReadInPlaceAreCaught)
{
    const std::string path = store_test::temp_path("missed.ogg");
    const auto expected = store_test::write_file(path, store_test::random_channels(2, 400000, 7),
                                                 SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    auto misses = std::make_shared<int>(0);
    MissedSeeks file(open_reader(path.c_str(), "AUTO"), misses);
    std::vector<SegmentsPtr> channels;
    ASSERT_TRUE(scan_decoded(file, channels));
    std::vector<float> out(5000);
    for (const auto &[at, missed] : {std::pair{300000, 1}, {350000, 2}, {70001, 1}}) {
        *misses = missed;
        ASSERT_TRUE(channels[1]->read(at, int64_t(out.size()), out.data()));
        EXPECT_EQ(*misses, 0) << at;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), expected[1].begin() + at)) << at;
    }
    unlink(path.c_str());
}

TEST(SignalStoreBlocks, BlockFileIntegersReadBackExactlyAndSilenceHoldsNoMemory)
{
    // Block file chunks asked to keep 16- or 24-bit integers read back every sample exactly:
    // integer samples (both ends of the range, negative ones), and samples that are not
    // integers of that width, which stay floats.
    for (const int bytes : {2, 3}) {
        SCOPED_TRACE(bytes);
        const float scale = bytes == 2 ? 32768.0f : 8388608.0f;
        std::vector<float> integers = {-1.0f, (scale - 1) / scale, -1 / scale, 0.0f, 1 / scale};
        for (float x : random_samples(70000, 9)) integers.push_back(std::floor(x * scale) / scale);
        std::vector<float> others = integers;
        others[66000] = 0.1f;
        others[5] = 1.0f;  // one past the largest integer
        for (const std::vector<float> *samples : {&integers, &others}) {
            SegmentsBuilder builder;
            builder.append_samples(samples->data(), int64_t(samples->size()), Placement::BlockFile, bytes);
            SegmentsPtr sequence = builder.build();
            std::vector<float> back(samples->size());
            ASSERT_TRUE(sequence->read(0, int64_t(back.size()), back.data()));
            EXPECT_TRUE(back == *samples);
            expect_matches(*sequence, *samples, 8);
        }
    }

    // Silence is shared and zero.
    SegmentsBuilder silence;
    silence.append_silence(kChunkFrames * 3 + 5);
    SegmentsPtr silent = silence.build();
    expect_matches(*silent, std::vector<float>(size_t(kChunkFrames * 3 + 5), 0.0f), 9);
    EXPECT_EQ(silent->memory_share(), 0);
    for (const Segment &s : silent->parts()) EXPECT_EQ(s.chunk, silence_chunk());
}

TEST(SignalStoreBlocks, SharedChunksSplitTheirMemory)
{
    const std::vector<float> samples = random_samples(kChunkFrames, 10);
    SegmentsBuilder builder;
    builder.append_samples(samples.data(), kChunkFrames);
    SegmentsPtr first = builder.build();
    const int64_t alone = first->memory_share();
    EXPECT_EQ(alone, kChunkFrames * int64_t(sizeof(float)));
    SegmentsBuilder copy;
    copy.append_range(*first, 0, kChunkFrames);
    SegmentsPtr second = copy.build();
    EXPECT_EQ(std::make_pair(first->memory_share(), second->memory_share()), std::make_pair(alone / 2, alone / 2));
    second.reset();
    EXPECT_EQ(first->memory_share(), alone);
}

}  // namespace
