#include "outside/signal/dsp/k_weighting.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmsig {

// The two sections from their analogue prototypes, for any rate.
KWeighting::KWeighting(int channels, int rate)
    : channels_(channels), memory_(size_t(std::max(channels, 0) + 1) / 2, PairMemory{})
{
    const double pi = std::numbers::pi;
    {
        const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(pi * f0 / rate), vh = std::pow(10.0, gain_db / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416), a0 = 1.0 + k / q + k * k;
        shelf_ = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(pi * f0 / rate), a0 = 1.0 + k / q + k * k;
        pass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
}

namespace {

using Doubles2 = double __attribute__((vector_size(16)));
using Memory = KWeighting::PairMemory;
using Section = KWeighting::Section;

Doubles2 get(const double (&v)[2])
{
    return Doubles2{v[0], v[1]};
}

void put(double (&v)[2], Doubles2 x)
{
    // Left to decay through silence, the filters would reach denormal
    // numbers, which cost the processor a hundred times more.
    for (int lane = 0; lane < 2; ++lane)
        v[lane] = std::fabs(x[lane]) < 1e-30 ? 0.0 : x[lane];
}

// Two channels (a and b, or a alone) in the lanes of one vector.  Each section as direct form I, the older feedback term added
// first: only one multiply-add per sample lies on the recursion's path.
// Cloned for processors with fused multiply-add.
template <bool Two>
[[gnu::target_clones("arch=x86-64-v3", "default")]] Doubles2 run_pair(const float *a, const float *b, int64_t frames,
                                                                  const Section &f, const Section &g, Memory &m)
{
    Doubles2 x1 = get(m.x1), x2 = get(m.x2), u1 = get(m.u1), u2 = get(m.u2), y1 = get(m.y1), y2 = get(m.y2);
    Doubles2 sum = {};
    for (int64_t i = 0; i < frames; ++i) {
        const Doubles2 x = {a[i], Two ? b[i] : 0.0};
        const Doubles2 u = (f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a2 * u2) - f.a1 * u1;
        const Doubles2 y = (g.b0 * u + g.b1 * u1 + g.b2 * u2 - g.a2 * y2) - g.a1 * y1;
        x2 = x1, x1 = x, u2 = u1, u1 = u, y2 = y1, y1 = y;
        sum += y * y;
    }
    put(m.x1, x1), put(m.x2, x2), put(m.u1, u1), put(m.u2, u2), put(m.y1, y1), put(m.y2, y2);
    return sum;
}

}  // namespace

void KWeighting::run(const float *const *planes, int64_t frames, double *squares)
{
    for (int c = 0; c < channels_; c += 2) {
        Memory &m = memory_[size_t(c / 2)];
        const bool two = c + 1 < channels_;
        const Doubles2 sum = two ? run_pair<true>(planes[c], planes[c + 1], frames, shelf_, pass_, m)
                                 : run_pair<false>(planes[c], planes[c], frames, shelf_, pass_, m);
        if (squares) {
            squares[c] += sum[0];
            if (two)
                squares[c + 1] += sum[1];
        }
    }
}

}  // namespace velmsig
