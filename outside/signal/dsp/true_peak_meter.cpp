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
// samples themselves, phases 1 to 3 the points between them.
struct Phases {
    float taps[kFactor][kTaps] = {};
    Phases()
    {
        const int length = kFactor * kTaps + 1;
        for (int j = 0; j < length; ++j) {
            const double m = j - (length - 1) / 2.0, x = std::numbers::pi * m / kFactor;
            const double window = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * j / (length - 1)));
            if (j % kFactor != 0)
                taps[j % kFactor][j / kFactor] = float(std::sin(x) / x * window);
        }
    }
};

const Phases &phases()
{
    static const Phases table;
    return table;
}

using Floats8 = float __attribute__((vector_size(32)));

// Highest |output| of one filter phase over n outputs of line (n + kTaps - 1
// samples).  Eight outputs at a time, each summed in a register; cloned for
// AVX2 where the processor has it (elsewhere the vectors split in two).
[[gnu::target_clones("avx2", "default")]] float phase_peak(const float *line, int n, const float *taps)
{
    Floats8 peak = {};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Floats8 sum = {};
        for (int k = 0; k < kTaps; ++k) {
            Floats8 x;
            std::memcpy(&x, line + i + k, sizeof x);
            sum += taps[k] * x;
        }
        peak = peak > sum ? peak : sum;
        peak = peak > -sum ? peak : -sum;
    }
    float highest = 0.0f;
    for (int lane = 0; lane < 8; ++lane)
        highest = std::max(highest, peak[lane]);
    for (; i < n; ++i) {
        float sum = 0.0f;
        for (int k = 0; k < kTaps; ++k)
            sum += taps[k] * line[i + k];
        highest = std::max(highest, std::fabs(sum));
    }
    return highest;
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
            if (measure) {
                // 2x oversampling keeps the half-sample phase; 1x only the samples.
                for (int p = phase_step_; p < kFactor; p += phase_step_)
                    peak_ = std::max(peak_, phase_peak(line, n, table.taps[p]));
                for (int i = 0; i < n; ++i)
                    peak_ = std::max(peak_, std::fabs(line[kTaps - 1 + i]));
            }
            std::copy(line + n, line + n + kTaps - 1, line);
        }
        interleaved += int64_t(n) * channels_;
        frames -= n;
    }
}

}  // namespace velmsig
