#include "outside/signal/dsp/k_weighting.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace velmsig {

// The two sections from their analogue prototypes, for any rate.
KWeighting::KWeighting(int channels, int rate) : channels_(channels), memory_(size_t(std::max(channels, 0)))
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

// Width channels side by side in one loop: their filters are independent
// chains, so the processor overlaps them.
template <int Width>
void KWeighting::run_channels(const float *interleaved, int64_t frames, int first, double *squares)
{
    const Biquad f = shelf_, g = pass_;
    Memory m[Width];
    double sum[Width] = {};
    for (int w = 0; w < Width; ++w)
        m[w] = memory_[size_t(first + w)];
    const float *in = interleaved + first;
    for (int64_t i = 0; i < frames; ++i, in += channels_) {
        for (int w = 0; w < Width; ++w) {
            const double x = in[w];
            const double u = f.b0 * x + m[w].s1;
            m[w].s1 = f.b1 * x - f.a1 * u + m[w].s2;
            m[w].s2 = f.b2 * x - f.a2 * u;
            const double y = g.b0 * u + m[w].t1;
            m[w].t1 = g.b1 * u - g.a1 * y + m[w].t2;
            m[w].t2 = g.b2 * u - g.a2 * y;
            sum[w] += y * y;
        }
    }
    for (int w = 0; w < Width; ++w) {
        // Left to decay through silence, the states would reach denormal
        // numbers, which cost the processor a hundred times more.
        for (double *state : {&m[w].s1, &m[w].s2, &m[w].t1, &m[w].t2})
            if (std::fabs(*state) < 1e-20)
                *state = 0.0;
        memory_[size_t(first + w)] = m[w];
        if (squares)
            squares[first + w] += sum[w];
    }
}

void KWeighting::run(const float *interleaved, int64_t frames, double *squares)
{
    int c = 0;
    for (; c + 2 <= channels_; c += 2)
        run_channels<2>(interleaved, frames, c, squares);
    if (c < channels_)
        run_channels<1>(interleaved, frames, c, squares);
}

}  // namespace velmsig
