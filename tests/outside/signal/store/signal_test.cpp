// Signals: creation, format, stamps, hash, channel masks and memory; reading samples, masked frames, exact extremes,
// sums and statistics; recording pipes whose frames readers see as they arrive; progress and cancels of file work.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "store_test_support.hpp"

using namespace store_test;

namespace {

// Creation checks the format, and silence lengths beyond what can be held are refused without
// changing the signal.
TEST(SignalStoreSignal, NewSignalsCheckTheirFormatNullHandlesFailAndAbsurdSilenceIsRefused)
{
    AUDIO_FORMAT format = format_of(2, 48000);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_New(&format);
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(signal), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetActiveChannelMask(signal), 3u);
    EXPECT_EQ(AUDIOSIGNAL_Destroy(signal), 1);

    // Zero channels, 33 channels and a sample rate of 0 are each refused with a null signal.
    const AUDIO_FORMAT none = format_of(0), too_many = format_of(33), no_rate = format_of(1, 0);
    EXPECT_EQ(AUDIOSIGNAL_New(&none), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_New(&too_many), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_NewEx(&no_rate), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_CreateSilence(&format, -1), nullptr);

    // Absurd silence lengths fail and change nothing.
    EXPECT_EQ(AUDIOSIGNAL_CreateSilence(&format, AUDIOSIGNAL_END), nullptr);
    signal = make_signal(random_channels(1, 1000, 5));
    const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES);
    // Adding 500 less than AUDIOSIGNAL_END to 1000 frames would pass the end marker, so the call
    // returns -1.
    EXPECT_EQ(AUDIOSIGNAL_AppendSilence(signal, AUDIOSIGNAL_END - 500), -1);
    // 2^50 frames is refused, yet 96000 × 86400 = 8,294,400,000 frames at 612 is accepted, so the
    // limit lies between the two.
    EXPECT_EQ(AUDIOSIGNAL_AppendSilence(signal, int64_t(1) << 50), -1);
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES), stamp);
    // A day of silence at 96 kHz is not absurd.
    EXPECT_EQ(AUDIOSIGNAL_AppendSilence(signal, int64_t(96000) * 86400), int64_t(96000) * 86400);
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(signal), 1000 + int64_t(96000) * 86400);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreSignal, ChangeStampsMoveWithEveryChangeAndChannelMasks)
{
    AUDIOSIGNAL *signal = make_signal(random_channels(1, 5000, 1));
    const uint64_t before = AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES);
    // ResetChanges clears the changed flag only; the change stamp keeps rising, which 624 checks.
    AUDIOSIGNAL_ResetChanges(signal);
    ASSERT_EQ(AUDIOSIGNAL_SilenceEx(signal, AUDIOSIGNAL_FLAG_SERIES, 10, 20), 1);
    const uint64_t after = AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES);
    EXPECT_GT(after, before);
    EXPECT_EQ(AUDIOSIGNAL_HasChanges(signal), 1);
    AUDIOSIGNAL_ResetChanges(signal);
    EXPECT_EQ(AUDIOSIGNAL_HasChanges(signal), 0);

    // Notifying a region change moves the general change stamp and sets the region stamp to the
    // same value; a notify with no flags returns 0.
    EXPECT_EQ(AUDIOSIGNAL_NotifyChange(signal, AUDIOSIGNAL_CHANGED_REGIONS), 1);
    EXPECT_GT(AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES), after);
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_REGIONS),
              AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES));
    EXPECT_EQ(AUDIOSIGNAL_NotifyChange(signal, 0), 0);

    // Relabelling the sample rate moves the stamp of kind 0 without touching any samples; a rate
    // of 0 is refused.
    const uint64_t relabelled = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    EXPECT_EQ(AUDIOSIGNAL_SetSampleRate(signal, 22050), 1);
    EXPECT_EQ(AUDIOSIGNAL_SampleRate(signal), 22050);
    EXPECT_GT(AUDIOSIGNAL_GetTimeStamp(signal, 0), relabelled);
    EXPECT_EQ(AUDIOSIGNAL_SetSampleRate(signal, 0), 0);
    // A signal made in memory and never saved has a file stamp of 0.
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_FILE), 0u);
    AUDIOSIGNAL_Destroy(signal);

    // Channel masks: each change answers whether it changed anything.
    signal = make_signal(random_channels(3, 100, 3));
    // Each mask change returns 1 only when a bit flipped; repeating it returns 0.
    EXPECT_EQ(AUDIOSIGNAL_DisableChannel(signal, 1), 1);
    EXPECT_EQ(AUDIOSIGNAL_DisableChannel(signal, 1), 0);  // no change
    EXPECT_EQ(std::make_pair(AUDIOSIGNAL_ChannelActive(signal, 1), AUDIOSIGNAL_ChannelActive(signal, 2)), std::make_pair(0, 1));
    // Three channels with channel 1 disabled give the active mask 0b101 = 5 and the disabled mask
    // 0b010 = 2.
    EXPECT_EQ(std::make_pair(AUDIOSIGNAL_GetActiveChannelMask(signal), AUDIOSIGNAL_GetDisabledChannelMask(signal)),
              std::make_pair(5u, 2u));
    EXPECT_EQ(AUDIOSIGNAL_NumActiveChannels(signal), 2);
    AUDIO_FORMAT active;
    ASSERT_EQ(AUDIOSIGNAL_GetActiveFormat(signal, &active), 1);
    EXPECT_EQ(active.numChannels, 2);
    EXPECT_EQ(AUDIOSIGNAL_EnableChannel(signal, 1), 1);
    EXPECT_EQ(AUDIOSIGNAL_EnableChannel(signal, 1), 0);
    // Channel 3 does not exist in a three-channel signal and -1 is negative, so both calls change
    // nothing and return 0.
    EXPECT_EQ(AUDIOSIGNAL_EnableChannel(signal, 3), 0);
    EXPECT_EQ(AUDIOSIGNAL_DisableChannel(signal, -1), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetDisabledChannelMask(signal), 0u);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreSignal, HashFollowsTheSamplesAndCopiesAreTheirOwn)
{
    const Channels samples = random_channels(2, 20000, 2);
    AUDIOSIGNAL *a = make_signal(samples), *b = make_signal(samples);
    AUDIOSIGNAL_HASH ha, hb;
    ASSERT_EQ(AUDIOSIGNAL_GetSignalHash(&ha, a), &ha);
    EXPECT_EQ(AUDIOSIGNAL_HasValidHash(a), 1);
    ASSERT_EQ(AUDIOSIGNAL_GetSignalHash(&hb, b), &hb);
    // Two signals built from the same samples hash to the same bytes.
    EXPECT_EQ(0, memcmp(ha.bytes, hb.bytes, sizeof ha.bytes));

    // Reversing one frame leaves the samples as they were but still drops the cached hash; the
    // recomputed hash matches the old one.
    AUDIOSIGNAL_ReverseEx(b, 0, 100, 101);  // one sample: nothing moves
    EXPECT_EQ(AUDIOSIGNAL_HasValidHash(b), 0);
    AUDIOSIGNAL_GetSignalHash(&hb, b);
    EXPECT_EQ(0, memcmp(ha.bytes, hb.bytes, sizeof ha.bytes));
    // Silencing that one frame does change a sample, so the hash must differ.
    AUDIOSIGNAL_SilenceEx(b, 0, 100, 101);
    AUDIOSIGNAL_GetSignalHash(&hb, b);
    EXPECT_NE(0, memcmp(ha.bytes, hb.bytes, sizeof ha.bytes));

    // A duplicate starts with a valid hash, and silencing all of it must leave the original's
    // samples untouched.
    AUDIOSIGNAL *copy = AUDIOSIGNAL_DuplicateEx(a, 0);
    EXPECT_EQ(AUDIOSIGNAL_HasValidHash(copy), 1);
    AUDIOSIGNAL_SilenceEx(copy, 0, 0, AUDIOSIGNAL_END);
    EXPECT_EQ(read_all(a), samples) << "an edit of a copy leaves the original";
    for (AUDIOSIGNAL *s : {copy, a, b}) AUDIOSIGNAL_Destroy(s);
}

TEST(SignalStoreSignal, FreedSamplesGoToTheBlockFile)
{
    AUDIOSIGNAL *signal = make_signal(random_channels(1, 150000, 5));
    const Channels before = read_all(signal);
    const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, 0);
    // Freeing data memory moves samples out of memory while reads still return them, and the
    // kind-0 stamp does not move, so freeing is not counted as a change.
    EXPECT_EQ(AUDIOSIGNAL_FreeDataMemory(signal), 1);
    EXPECT_LT(AUDIOSIGNAL_SizeInMemory(signal), 100000);
    EXPECT_EQ(read_all(signal), before);
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, 0), stamp);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreRead, ChannelSamplesOutsideTheSignalReadAsZero)
{
    const Channels samples = random_channels(2, 1000, 1);
    AUDIOSIGNAL *signal = make_signal(samples);
    std::vector<float> out(30, 9.0f);
    // Starting 10 frames before the signal, the first 10 outputs are zeros and 20 real samples
    // follow; the return value counts only the real ones.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelSamples(signal, 1, -10, out.data(), 30), 20);
    std::vector<float> expected(10, 0.0f);
    expected.insert(expected.end(), samples[1].begin(), samples[1].begin() + 20);
    EXPECT_EQ(out, expected);
    // From 990 in a 1000-frame signal only 10 frames exist; the other 20 outputs are zero-filled.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelSamples(signal, 0, 990, out.data(), 30), 10);
    expected.assign(samples[0].begin() + 990, samples[0].end());
    expected.resize(30, 0.0f);
    EXPECT_EQ(out, expected);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreRead, MaskedSamplesInterleaveTheChosenChannels)
{
    const Channels samples = random_channels(3, 5000, 2);
    AUDIOSIGNAL *signal = make_signal(samples);
    std::vector<float> out(2 * 100);
    // Mask 0x5 picks channels 0 and 2, interleaved two per frame; from 4950 only 50 frames remain,
    // so a count of 2^40 still yields 50 frames, or 100 floats in a 200-float buffer.
    EXPECT_EQ(AUDIOSIGNAL_GetMaskedSamples(signal, 0x5, 4950, out.data(), int64_t(1) << 40), 50);  // any count
    for (int k = 0; k < 50; ++k)
        EXPECT_EQ(std::make_pair(out[size_t(2 * k)], out[size_t(2 * k + 1)]),
                  std::make_pair(samples[0][size_t(4950 + k)], samples[2][size_t(4950 + k)]));
    // Starting at the end, or with an empty mask, reads nothing.
    EXPECT_EQ(AUDIOSIGNAL_GetMaskedSamples(signal, 0x5, 5000, out.data(), 100), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetMaskedSamples(signal, 0, 0, out.data(), 100), 0);

    // Forward and backward steps stop at the signal's ends.
    EXPECT_EQ(AUDIOSIGNAL_GetMaskedSamplesWithStep(signal, 0x2, 4000, out.data(), 100, 32), 32);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(out[size_t(k)], samples[1][size_t(4000 + 32 * k)]);
    // With step -2 from 50 the reads land on 50, 48, …, 0, which is 26 frames, before the position
    // goes negative.
    EXPECT_EQ(AUDIOSIGNAL_GetMaskedSamplesWithStep(signal, 0x2, 50, out.data(), 100, -2), 26);
    for (int k = 0; k < 26; ++k) EXPECT_EQ(out[size_t(k)], samples[1][size_t(50 - 2 * k)]);

    // The most negative and positive steps read one frame without overflowing.
    EXPECT_EQ(AUDIOSIGNAL_GetMaskedSamplesWithStep(signal, 0x1, 4999, out.data(), 2, INT32_MIN), 1);
    EXPECT_EQ(out[0], samples[0][4999]);
    EXPECT_EQ(AUDIOSIGNAL_GetMaskedSamplesWithStep(signal, 0x1, 7, out.data(), 2, INT32_MAX), 1);
    EXPECT_EQ(out[0], samples[0][7]);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreRead, AudioPointerExtremesAndSumsAreExact)
{
    const Channels samples = random_channels(2, 400000, 3);
    AUDIOSIGNAL *signal = make_signal(samples);
    // Removing frames 123457 up to 150000 leaves 373457 frames, with a cut inside the stored
    // blocks that later reads have to cross.
    AUDIOSIGNAL_ClearEx(signal, 0, 123457, 150000);  // fragment the blocks
    const Channels now = read_all(signal);
    const std::vector<float> &x = now[1];

    // Columns of uneven width over the whole channel, as a drawing reads them.
    AUDIOPOINTER pointer;
    ASSERT_EQ(AUDIOSIGNAL_InitAudioPointer(signal, &pointer, 0, 1), 1);
    int64_t at = 0;
    for (int column = 0; at < int64_t(x.size()); ++column) {
        // Widths run from 37 to 3036 and change on every column, so column edges fall at many
        // different offsets within blocks.
        const int64_t width = 37 + (column * 7919) % 3000;
        float lo, hi;
        const int64_t got = AUDIOSIGNAL_GetChannelMinMaxFromAudioPointer(signal, &pointer, width, &lo, &hi);
        // The last column is cut to the frames that remain, and the returned count must match that
        // cut width.
        const int64_t n = std::min<int64_t>(width, int64_t(x.size()) - at);
        ASSERT_EQ(got, n);
        const auto [a, b] = std::minmax_element(x.begin() + at, x.begin() + at + n);
        ASSERT_EQ(std::make_pair(lo, hi), std::make_pair(*a, *b)) << "column " << column;
        at += width;
    }
    float lo = 5, hi = 5;
    // Once the pointer has passed the end, the call returns 0 and sets lo to 0.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelMinMaxFromAudioPointer(signal, &pointer, 10, &lo, &hi), 0);
    EXPECT_EQ(lo, 0.0f);

    ASSERT_EQ(AUDIOSIGNAL_GetChannelMinMax(signal, 0, 0, AUDIOSIGNAL_END, &lo, &hi), 1);
    const auto [lo0, hi0] = std::minmax_element(now[0].begin(), now[0].end());
    EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(*lo0, *hi0));
    // A range that starts at the signal's length holds no frames, so it returns 0.
    EXPECT_EQ(AUDIOSIGNAL_GetChannelMinMax(signal, 0, int64_t(x.size()), 5, &lo, &hi), 0);
    // Channel 2 does not exist in a two-channel signal, so a pointer on it cannot be set up and
    // its sum reads 0.0.
    EXPECT_EQ(AUDIOSIGNAL_InitAudioPointer(signal, &pointer, 0, 2), 0);
    expect_sums(signal, 0, now[0], 1000, 68000);
    EXPECT_EQ(AUDIOSIGNAL_GetChannelSamplesSum(signal, 2, 0, 10), 0.0);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreRead, StatisticsMatchBruteForceAcrossMergedRanges)
{
    Channels samples = random_channels(2, 150000, 5);
    samples[0][100] = 1.5f;   // clipped, the peak
    samples[1][200] = -1.0f;  // clipped
    // The second argument is given to make_signal together with the samples; channel 1 is then
    // disabled so that the two stats layouts differ at 839.
    AUDIOSIGNAL *signal = make_signal(samples, 8000);
    AUDIOSIGNAL_DisableChannel(signal, 1);

    // The first range spans two of the pieces read at a time.
    const int64_t ranges[2][2] = {{0, 70000}, {80000, 150000}};
    // Each range goes into its own accumulator, and the two are then merged, so the results must
    // equal one pass over both ranges.
    AUDIOSIGNAL_STATSACC total = AUDIOSIGNAL_CalculateStatStart(signal);
    // Window 100; the last field 0 keeps both channels in, even though channel 1 is disabled
    // (compare 836).
    AUDIOSIGNAL_STATSRANGE range{ranges[0][0], ranges[0][1], 100, 0};
    ASSERT_EQ(AUDIOSIGNAL_CalculateStatsAcc(&total, signal, &range), 1);
    AUDIOSIGNAL_STATSACC part = AUDIOSIGNAL_CalculateStatStart(signal);
    range = {ranges[1][0], ranges[1][1], 100, 0};
    ASSERT_EQ(AUDIOSIGNAL_CalculateStatsAcc(&part, signal, &range), 1);
    ASSERT_EQ(AUDIOSIGNAL_MergeStatsAcc(&total, &part), 1);
    AUDIOSIGNAL_STATISTICS stats;
    ASSERT_EQ(AUDIOSIGNAL_GetStatisticsFromAcc(&stats, signal, &total), 1);
    static_assert(sizeof(AUDIOSIGNAL_STATISTICS) == 106 * 4, "the statistics record is 106 words");

    // numSamples is 70000 + 70000 = 140000; the frames from 70000 up to 80000 fall between the
    // ranges and are never counted.
    EXPECT_EQ(std::vector<int64_t>({stats.numChannels, stats.window, stats.numSamples}),
              std::vector<int64_t>({2, 100, 140000}));
    for (int c = 0; c < 2; ++c) {
        double sum = 0, sum2 = 0, wmin = 1e9, wmax = 0;
        float lo = 9, hi = -9;
        int64_t clipped = 0, crossings = 0, windows = 0;
        for (const auto &r : ranges) {
            for (int64_t i = r[0]; i < r[1]; ++i) {
                const float v = samples[size_t(c)][size_t(i)];
                sum += v;
                sum2 += double(v) * v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                clipped += std::fabs(v) >= 1.0f;
                // Crossings are counted only inside each range, never across the gap between
                // ranges, matching what the merged accumulators are expected to give.
                if (i > r[0]) crossings += (v < 0) != (samples[size_t(c)][size_t(i - 1)] < 0);
            }
            // The brute force uses windows of 800 samples that restart at each range, with a short
            // last one: 70000 / 800 = 87.5, so 88 per range and 176 per channel, which 830
            // compares with the accumulator.
            for (int64_t w = r[0]; w < r[1]; w += 800, ++windows) {
                double s2 = 0;
                const int64_t end = std::min(w + 800, r[1]);
                for (int64_t i = w; i < end; ++i) s2 += double(samples[size_t(c)][size_t(i)]) * samples[size_t(c)][size_t(i)];
                // Window RMS is the square root of the mean square over that window's own length,
                // so the short last window is not diluted.
                const double rms = std::sqrt(s2 / double(end - w));
                wmin = std::min(wmin, rms);
                wmax = std::max(wmax, rms);
            }
        }
        const AUDIOSIGNAL_CHANNELSTATS &s = stats.channel[c];
        EXPECT_EQ(std::make_pair(s.min, s.max), std::make_pair(lo, hi));
        EXPECT_NEAR(s.mean, sum / 140000, 1e-12);
        EXPECT_NEAR(s.rms, std::sqrt(sum2 / 140000), 1e-12);
        EXPECT_EQ(std::make_pair(int64_t(s.clipped), int64_t(s.zero_crossings)), std::make_pair(clipped, crossings));
        EXPECT_NEAR(s.window_rms_min_db, 20 * std::log10(wmin), 1e-3);
        EXPECT_NEAR(s.window_rms_max_db, 20 * std::log10(wmax), 1e-3);
        EXPECT_EQ(total.channel[c].windows, windows);
    }
    EXPECT_EQ(stats.channel[0].peak_pos, 100);
    EXPECT_NEAR(stats.channel[0].peak_db, 20 * std::log10(1.5), 1e-4);

    AUDIOSIGNAL_STATSACC active = AUDIOSIGNAL_CalculateStatStart(signal);
    // With AUDIOSIGNAL_END and the last field 1, only the active channel is measured, so
    // numChannels is 1.
    range = {0, AUDIOSIGNAL_END, 0, 1};
    ASSERT_EQ(AUDIOSIGNAL_CalculateStatsAcc(&active, signal, &range), 1);
    EXPECT_EQ(active.numChannels, 1);
    // Accumulators with 2 and 1 channels cannot be merged, and the merge returns 0.
    EXPECT_EQ(AUDIOSIGNAL_MergeStatsAcc(&total, &active), 0);  // another layout
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStorePipe, FramesAreInsertedAtThePositionAndEditsWhileRecordingStay)
{
    const Channels start = random_channels(2, 10000, 31);
    AUDIOSIGNAL *signal = make_signal(start);
    const Channels recorded = random_channels(2, 150000, 32);
    // Recording is inserted at frame 4000 of the 10000, not appended at the end.
    AUDIOSIGNAL_PIPE *pipe = AUDIOSIGNAL_CreatePipe(signal, 4000);
    ASSERT_NE(pipe, nullptr);
    std::vector<float> interleaved;
    // 150000 frames in pieces of 4410 are 34 full appends (149940 frames) and one last append of
    // 60.
    for (int64_t at = 0, n = 0; at < 150000; at += n) {
        n = std::min<int64_t>(4410, 150000 - at);
        interleaved.clear();
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c) interleaved.push_back(recorded[size_t(c)][size_t(at + i)]);
        ASSERT_EQ(AUDIOSIGNAL_AppendToPipe(pipe, interleaved.data(), n), n);
    }
    EXPECT_EQ(AUDIOSIGNAL_ClosePipe(pipe), 1);
    Channels expected = start;
    for (int c = 0; c < 2; ++c)
        expected[size_t(c)].insert(expected[size_t(c)].begin() + 4000, recorded[size_t(c)].begin(), recorded[size_t(c)].end());
    EXPECT_EQ(read_all(signal), expected);
    // Full chunks plus one short one hold the recording: nothing is kept twice.
    EXPECT_LT(AUDIOSIGNAL_SizeInMemory(signal), (160000 * 2 * 4) * 11 / 10);
    EXPECT_EQ(AUDIOSIGNAL_AppendToPipe(nullptr, interleaved.data(), 1), -1);
    AUDIOSIGNAL_Destroy(signal);

    // An edit while recording is not undone by the next append.
    signal = make_signal(random_channels(1, 5000, 33));
    const Channels first = random_channels(1, 1000, 34), second = random_channels(1, 700, 35);
    pipe = AUDIOSIGNAL_CreatePipe(signal, 100);
    ASSERT_EQ(AUDIOSIGNAL_AppendToPipe(pipe, first[0].data(), 1000), 1000);
    // The clear removes frames that lie before where the pipe has written up to.
    ASSERT_EQ(AUDIOSIGNAL_ClearEx(signal, 0, 50, 150), 1);
    const Channels edited = read_all(signal);
    ASSERT_EQ(AUDIOSIGNAL_AppendToPipe(pipe, second[0].data(), 700), 700);
    EXPECT_EQ(AUDIOSIGNAL_ClosePipe(pipe), 1);
    // The edited samples stay; the new frames go in at the pipe's position.
    expected = edited;
    // The test expects the second batch at index 1100, the pipe's start of 100 plus the 1000
    // frames already appended, with the cleared result kept as it was.
    expected[0].insert(expected[0].begin() + 1100, second[0].begin(), second[0].end());
    EXPECT_EQ(read_all(signal), expected);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStorePipe, ReadersSeeAConsistentSignalWhileRecording)
{
    const AUDIO_FORMAT format = format_of(1);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_New(&format);
    AUDIOSIGNAL_PIPE *pipe = AUDIOSIGNAL_CreatePipe(signal, 0);
    std::atomic<bool> done{false};
    std::atomic<int> checks{0};
    // Sample i holds the value i, so any snapshot must read 0, 1, 2, ...
    std::atomic<bool> stopped{false};
    auto look = [&] {
        std::vector<float> out;
        while (!done) {
            const int64_t n = AUDIOSIGNAL_NumSamples(signal);
            // The reader spins until the first append has landed.
            if (n == 0) continue;
            float lo, hi;
            ASSERT_EQ(AUDIOSIGNAL_GetChannelMinMax(signal, 0, 0, n, &lo, &hi), 1);
            ASSERT_EQ(lo, 0.0f);
            // Frames 0 to n-1 hold the values 0 to n-1, so the minimum must be 0 and the maximum
            // at least n-1.
            ASSERT_GE(hi, float(n - 1));
            out.resize(size_t(std::min<int64_t>(n, 1000)));
            ASSERT_EQ(AUDIOSIGNAL_GetChannelSamples(signal, 0, n - int64_t(out.size()), out.data(), int64_t(out.size())),
                      int64_t(out.size()));
            // Every value stays below 2^18, well within the 2^24 range where floats hold integers
            // exactly, so each step of +1.0f compares exactly.
            for (size_t i = 1; i < out.size(); ++i) ASSERT_EQ(out[i], out[i - 1] + 1.0f);
            ++checks;
        }
    };
    std::thread reader([&] {
        look();
        // stopped is set even when an ASSERT in look returned early, so the writer's wait at 919
        // cannot hang.
        stopped = true;  // also when a check failed
    });
    std::vector<float> piece(1024);
    for (int64_t at = 0; at < 1 << 18; at += 1024) {
        for (int i = 0; i < 1024; ++i) piece[size_t(i)] = float(at + i);
        ASSERT_EQ(AUDIOSIGNAL_AppendToPipe(pipe, piece.data(), 1024), 1024);
        // Let the reader look between appends now and then.
        if (at % (32 * 1024) == 0) {
            // At each multiple of 32768 frames (8 times in 2^18) the writer yields until the
            // reader has finished one more check or has stopped.
            for (const int seen = checks; checks == seen && !stopped;) std::this_thread::yield();
        }
    }
    // done ends the reader's loop, and the join waits for it before the pipe is closed.
    done = true;
    reader.join();
    EXPECT_GT(checks.load(), 0);
    AUDIOSIGNAL_ClosePipe(pipe);
    float lo, hi;
    AUDIOSIGNAL_GetChannelMinMax(signal, 0, 0, AUDIOSIGNAL_END, &lo, &hi);
    // The last value written is 2^18 - 1 = 262143.
    EXPECT_EQ(hi, float((1 << 18) - 1));
    AUDIOSIGNAL_Destroy(signal);
}

// Appends each reported fraction to the vector passed as user data.
void record(void *user, double fraction)
{
    static_cast<std::vector<double> *>(user)->push_back(fraction);
}

// Rising fractions within (0, 1], ending with exactly one 1.0.
void expect_rising_to_one(const std::vector<double> &fractions, size_t at_least)
{
    ASSERT_GE(fractions.size(), at_least);
    EXPECT_LE(fractions.size(), 101u);
    EXPECT_GT(fractions.front(), 0.0);
    for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GT(fractions[i], fractions[i - 1]) << i;
    EXPECT_EQ(fractions.back(), 1.0);
}

// The progress callback is set for each test and cleared afterwards, so no report reaches a vector
// that has been destroyed.
class SignalProgress : public ::testing::Test {
protected:
    void SetUp() override { AUDIO_SetProgressCallback(record, &fractions); }
    void TearDown() override { AUDIO_SetProgressCallback(nullptr, nullptr); }
    std::vector<double> fractions;
};

}  // namespace

// Progress must rise to exactly one 1.0 for an open and for a save, must never reach 1.0 for a
// failed save, and must not be heard on a thread that did not register it.
TEST_F(SignalProgress, OpeningAndSavingRiseToOneFailedSavesNeverAndOtherThreadsHearNothing)
{
    const std::string path = temp_path("progress_long.flac");
    const std::string copy = temp_path("progress_copy.flac");
    write_file(path, random_channels(1, 600000, 7), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
    ASSERT_NE(signal, nullptr);
    // Decoded in steps of 65536 frames: ten of them.
    expect_rising_to_one(fractions, 5);

    fractions.clear();
    ASSERT_EQ(AUDIOSIGNAL_Save(signal, copy.c_str(), "FLAC"), 1);
    expect_rising_to_one(fractions, 5);
    AUDIOSIGNAL_Destroy(signal);
    unlink(path.c_str());
    unlink(copy.c_str());

    fractions.clear();
    signal = make_signal(random_channels(2, 200000, 3));
    // The folder does not exist, so the save fails, and no reported fraction may be 1.0.
    EXPECT_EQ(AUDIOSIGNAL_Save(signal, temp_path("no/such/folder.wav").c_str(), "WAVE"), 0);
    EXPECT_EQ(std::count(fractions.begin(), fractions.end(), 1.0), 0);
    fractions.clear();
    const std::string other_path = temp_path("progress_other.wav");
    // A save run on another thread must add nothing to this thread's vector.
    std::thread other([&] { EXPECT_EQ(AUDIOSIGNAL_Save(signal, other_path.c_str(), "WAVE"), 1); });
    other.join();
    EXPECT_TRUE(fractions.empty());
    AUDIOSIGNAL_Destroy(signal);
    unlink(other_path.c_str());
}

// A cancel asked half-way stops a save with the target as it was, and a
// whole-signal transform with nothing made; a duplicate's save binds the
// original when it adopts the duplicate's file.
TEST_F(SignalProgress, CancelStopsSavesAndTransformsHalfWay)
{
    const Channels samples = random_channels(2, 600000, 5);
    AUDIOSIGNAL *signal = make_signal(samples);
    const std::string path = temp_path("progress_cancelled.wav");
    ASSERT_EQ(AUDIOSIGNAL_Save(signal, path.c_str(), "WAVE"), 1);
    const auto size = std::filesystem::file_size(path);
    AUDIOSIGNAL *longer = make_signal(random_channels(2, 900000, 6));
    // Cancels once three fractions have been reported, so both the save and the transform below
    // stop at their third report.
    AUDIO_SetCancelCallback([](void *user) { return static_cast<std::vector<double> *>(user)->size() >= 3 ? 1 : 0; },
                            &fractions);
    fractions.clear();
    EXPECT_EQ(AUDIOSIGNAL_Save(longer, path.c_str(), "WAVE"), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError() & AUDIO_ERROR_CANCELLED, AUDIO_ERROR_CANCELLED);
    // The cancelled save leaves the existing file at its earlier size.
    EXPECT_EQ(std::filesystem::file_size(path), size);
    fractions.clear();
    EXPECT_EQ(AUDIOSIGNAL_ApplyTransform(longer, "fmtconv[sr=22050,nc=1]"), nullptr);
    EXPECT_EQ(fractions.size(), 3u);
    AUDIO_SetCancelCallback(nullptr, nullptr);

    AUDIOSIGNAL *copy = AUDIOSIGNAL_DuplicateEx(longer, 0);
    ASSERT_EQ(AUDIOSIGNAL_Save(copy, path.c_str(), "WAVE"), 1);
    // The original takes the copy's file name and file stamp after the copy's save.
    ASSERT_EQ(AUDIOSIGNAL_AdoptFileBinding(longer, copy), 1);
    EXPECT_STREQ(AUDIOSIGNAL_GetFileName(longer), path.c_str());
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(longer, AUDIOSIGNAL_STAMP_FILE), AUDIOSIGNAL_GetTimeStamp(copy, AUDIOSIGNAL_STAMP_FILE));
    AUDIOSIGNAL_Destroy(copy);
    AUDIOSIGNAL_Destroy(longer);
    AUDIOSIGNAL_Destroy(signal);
    unlink(path.c_str());
}
