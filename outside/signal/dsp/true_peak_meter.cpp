#include "outside/signal/dsp/true_peak_meter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>

namespace velmsig {
namespace {

constexpr int kFactor = 4;
constexpr int kTaps = 12;       // per phase: a 49-tap filter, the samples themselves left out
constexpr int kChunk = 2048;    // frames per pass, small enough to stay in cache

// A Hann-windowed sinc of 49 taps split into its 4 phases; phase 0 is the
// samples themselves, phases 1 to 3 the points between them.
struct Phases {
    float taps[kFactor][kTaps] = {};
    float gain_bound = 1.0f;  // no interpolated value exceeds the highest sample times this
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
            float sum = 0.0f;
            for (float h : phase)
                sum += std::fabs(h);
            gain_bound = std::max(gain_bound, sum);
        }
    }
};

const Phases &phases()
{
    static const Phases table;
    return table;
}

using Floats8 = float __attribute__((vector_size(32)));

using Floats4 = float __attribute__((vector_size(16)));

// Highest |x[i]| of n samples, in the four lanes every x86-64 processor has.
float highest_magnitude(const float *x, int n)
{
    Floats4 peak = {}, v;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        std::memcpy(&v, x + i, sizeof v);
        peak = peak > v ? peak : v;
        peak = peak > -v ? peak : -v;
    }
    float result = std::max(std::max(peak[0], peak[1]), std::max(peak[2], peak[3]));
    for (; i < n; ++i)
        result = std::max(result, std::fabs(x[i]));
    return result;
}

// Highest |value| over the n samples that end line (line holds kTaps - 1
// samples before them) and the points between them that the phases from
// Step to kFactor - 1 give.  Eight outputs at a time, each summed in a
// register; cloned for AVX2 where the processor has it (elsewhere the
// vectors split in two).
template <int Step>
[[gnu::target_clones("avx2", "default")]] float window_peak(const float *line, int n, const Phases &table)
{
    Floats8 peak = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Named sums, not an array: an array of vectors is kept in memory.
        Floats8 quarter = {}, half = {}, three_quarters = {}, x;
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
        for (const Floats8 &v : {x, quarter, half, three_quarters}) {
            peak = peak > v ? peak : v;
            peak = peak > -v ? peak : -v;
        }
    }
    float result = 0.0f;
    for (int lane = 0; lane < 8; ++lane)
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

void TruePeakMeter::lead_in(const float *interleaved, int64_t frames)
{
    push(interleaved, frames, false);
}

void TruePeakMeter::add(const float *interleaved, int64_t frames)
{
    push(interleaved, frames, true);
}

void TruePeakMeter::push(const float *interleaved, int64_t frames, bool measure)
{
    const Phases &table = phases();
    while (frames > 0) {
        const int n = int(std::min<int64_t>(frames, kChunk));
        for (int c = 0; c < channels_; ++c) {
            float *line = line_[size_t(c)].data();
            for (int i = 0; i < n; ++i)
                line[kTaps - 1 + i] = interleaved[int64_t(i) * channels_ + c];
            // A chunk whose samples (with the history before them) stay too
            // low to pass the peak so far even between them is not filtered.
            if (measure && highest_magnitude(line, kTaps - 1 + n) * table.gain_bound > peak_) {
                // 4x oversampling below 96 kHz, 2x (the half-sample phase)
                // below 192 kHz, above that only the samples.
                const float peak = phase_step_ == 1   ? window_peak<1>(line, n, table)
                                   : phase_step_ == 2 ? window_peak<2>(line, n, table)
                                                      : window_peak<kFactor>(line, n, table);
                peak_ = std::max(peak_, peak);
            }
            std::copy(line + n, line + n + kTaps - 1, line);
        }
        interleaved += int64_t(n) * channels_;
        frames -= n;
    }
}

}  // namespace velmsig
