#include "outside/signal/dsp/true_peak_meter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace velmsig {
namespace {

constexpr int kFactor = 4;
constexpr int kTaps = 12;       // per phase: a 49-tap filter, the samples themselves left out
constexpr int kChunk = 2048;    // frames per pass, small enough to stay in cache

// A Hann-windowed sinc of 49 taps split into its 4 phases; phase 0 is the
// samples themselves, phases 1 to 3 the points between them.  A point
// between samples is sum h[k] x[k] = S x[c] + sum h[k] (x[k] - x[c]) for a
// sample c next to it and S = sum h[k], so it is at most M max(1, |S|) +
// D sum |h[k]| |k - c|, where M is the highest |x| and D the steepest step
// |x[t + 1] - x[t]| around it: smooth loud stretches stay below a peak
// without being filtered, as quiet ones do below M sum |h[k]|.
struct Phases {
    float taps[kFactor][kTaps] = {};
    float gain_bound = 1.0f;   // the most sum |h[k]| of a phase
    float level_bound = 1.0f;  // the most |S| of a phase, at least 1
    float slope_bound = 0.0f;  // the most sum |h[k]| |k - c| of a phase, for its nearer c
    Phases()
    {
        const int length = kFactor * kTaps + 1;
        for (int j = 0; j < length; ++j) {
            const double m = j - (length - 1) / 2.0, x = std::numbers::pi * m / kFactor;
            const double window = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * j / (length - 1)));
            if (j % kFactor != 0)
                taps[j % kFactor][j / kFactor] = float(std::sin(x) / x * window);
        }
        for (const auto &phase : taps) {
            float gain = 0.0f, level = 0.0f, before = 0.0f, after = 0.0f;
            for (int k = 0; k < kTaps; ++k) {
                gain += std::fabs(phase[k]);
                level += phase[k];
                before += std::fabs(phase[k]) * float(std::abs(k - (kTaps / 2 - 1)));
                after += std::fabs(phase[k]) * float(std::abs(k - kTaps / 2));
            }
            gain_bound = std::max(gain_bound, gain);
            level_bound = std::max(level_bound, std::fabs(level));
            slope_bound = std::max(slope_bound, std::min(before, after));
        }
    }
};

const Phases &phases()
{
    static const Phases table;
    return table;
}

using Floats8 = float __attribute__((vector_size(32)));

constexpr int kGroup = 8;   // outputs per register
constexpr int kBlock = 32;  // samples per bound of the skip test
constexpr int kMaxBlocks = (kTaps - 1 + kChunk + kBlock - 1) / kBlock;

using Floats4 = float __attribute__((vector_size(16)));

// Wide vectors go by reference: by value they would cross from the cloned
// callers to code built for the default target in other registers.
[[gnu::always_inline]] inline float highest_lane(const Floats8 &v)
{
    Floats4 h = __builtin_shufflevector(v, v, 0, 1, 2, 3), high = __builtin_shufflevector(v, v, 4, 5, 6, 7);
    h = h > high ? h : high;
    high = __builtin_shufflevector(h, h, 2, 3, 0, 1);
    h = h > high ? h : high;
    return std::max(h[0], h[1]);
}

// Highest |x[t]| and |x[t + 1] - x[t]| of each block of kBlock samples of
// x (n samples; the last block may be shorter), and a zero block after
// them.  Inlined into the cloned callers to share their vector width.
[[gnu::always_inline]] inline void block_bounds(const float *x, int n, float *magnitudes, float *slopes)
{
    int i = 0;
    for (; i + kBlock < n; i += kBlock) {  // x[i + kBlock] ends the last step
        Floats8 high = {}, steep = {};
        for (int k = i; k < i + kBlock; k += kGroup) {
            Floats8 v, next;
            std::memcpy(&v, x + k, sizeof v);
            std::memcpy(&next, x + k + 1, sizeof next);
            next -= v;
            v = v > -v ? v : -v;
            next = next > -next ? next : -next;
            high = high > v ? high : v;
            steep = steep > next ? steep : next;
        }
        *magnitudes++ = highest_lane(high);
        *slopes++ = highest_lane(steep);
    }
    float magnitude = 0.0f, slope = 0.0f;
    for (; i < n; ++i) {
        magnitude = std::max(magnitude, std::fabs(x[i]));
        if (i + 1 < n)
            slope = std::max(slope, std::fabs(x[i + 1] - x[i]));
    }
    *magnitudes++ = magnitude, *slopes++ = slope;
    *magnitudes = *slopes = 0.0f;
}

// Lanes of peak raised to the magnitudes of v's.
[[gnu::always_inline]] inline void fold_magnitude(Floats8 &peak, const Floats8 &v)
{
    const Floats8 magnitude = v > -v ? v : -v;
    peak = peak > magnitude ? peak : magnitude;
}

// Highest |value| over the n samples that end line (line holds kTaps - 1
// samples before them) and the points between them that the phases from
// Step to kFactor - 1 give, where that passes floor.  Eight outputs at a
// time, each summed in a register; eight whose samples (with the history
// before them) are too low or too smooth to pass floor even between them
// (see Phases) are skipped, which leaves most of a signal's outputs
// unfiltered once its loud parts are known.  Cloned for processors with AVX2 and fused multiply-add
// (elsewhere the vectors split in two).
template <int Step>
[[gnu::target_clones("arch=x86-64-v3", "default")]] float window_peak(const float *line, int n, const Phases &table, float floor)
{
    float magnitudes[kMaxBlocks + 1], slopes[kMaxBlocks + 1];
    block_bounds(line, kTaps - 1 + n, magnitudes, slopes);
    // Past the rounding of the float sums.
    const float margin = 1.0001f;
    Floats8 peak = {};
    int i = 0;
    for (; i + kGroup <= n; i += kGroup) {
        // The outputs from a block's start read at most kBlock + kTaps - 2
        // samples: two blocks.
        const int b = i / kBlock;
        const float magnitude = std::max(magnitudes[b], magnitudes[b + 1]), slope = std::max(slopes[b], slopes[b + 1]);
        if (std::min(magnitude * table.gain_bound, magnitude * table.level_bound + slope * table.slope_bound) * margin <=
            floor) {
            i = std::max(i, (b + 1) * kBlock - kGroup);  // the rest of the block too
            continue;
        }
        // Named sums, not an array: an array of vectors is kept in memory.
        Floats8 quarter = {}, half = {}, three_quarters = {}, x;
#pragma GCC unroll 12
        for (int k = 0; k < kTaps; ++k) {
            std::memcpy(&x, line + i + k, sizeof x);
            if constexpr (Step == 1) {
                quarter += table.taps[1][k] * x;
                three_quarters += table.taps[3][k] * x;
            }
            if constexpr (Step <= 2)
                half += table.taps[2][k] * x;
        }
        std::memcpy(&x, line + i + kTaps - 1, sizeof x);  // the samples themselves
        // One by one: a loop over a list of them goes through memory.
        fold_magnitude(peak, x), fold_magnitude(peak, quarter), fold_magnitude(peak, half);
        fold_magnitude(peak, three_quarters);
    }
    float result = floor;
    for (int lane = 0; lane < kGroup; ++lane)
        result = std::max(result, peak[lane]);
    for (; i < n; ++i) {
        result = std::max(result, std::fabs(line[i + kTaps - 1]));
        for (int p = Step; p < kFactor; p += Step) {
            float sum = 0.0f;
            for (int k = 0; k < kTaps; ++k)
                sum += table.taps[p][k] * line[i + k];
            result = std::max(result, std::fabs(sum));
        }
    }
    return result;
}

}  // namespace

TruePeakMeter::TruePeakMeter(int channels, int rate)
    : channels_(channels), phase_step_(rate < 96000 ? 1 : rate < 192000 ? 2 : 4),
      line_(size_t(std::max(channels, 0)), std::vector<float>(kTaps - 1 + kChunk, 0.0f))
{
}

void TruePeakMeter::lead_in(const float *const *planes, int64_t frames)
{
    push(planes, frames, false);
}

void TruePeakMeter::add(const float *const *planes, int64_t frames)
{
    push(planes, frames, true);
}

void TruePeakMeter::push(const float *const *planes, int64_t frames, bool measure)
{
    const Phases &table = phases();
    for (int64_t done = 0; done < frames;) {
        const int n = int(std::min<int64_t>(frames - done, kChunk));
        for (int c = 0; c < channels_; ++c) {
            float *line = line_[size_t(c)].data();
            std::copy_n(planes[c] + done, n, line + kTaps - 1);
            // 4x oversampling below 96 kHz, 2x (the half-sample phase)
            // below 192 kHz, above that only the samples.
            if (measure)
                peak_ = phase_step_ == 1   ? window_peak<1>(line, n, table, peak_)
                        : phase_step_ == 2 ? window_peak<2>(line, n, table, peak_)
                                           : window_peak<kFactor>(line, n, table, peak_);
            std::copy(line + n, line + n + kTaps - 1, line);
        }
        done += n;
    }
}

}  // namespace velmsig
