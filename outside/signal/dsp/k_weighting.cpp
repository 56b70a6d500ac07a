#include "outside/signal/dsp/k_weighting.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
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

using Memory = KWeighting::PairMemory;
using Section = KWeighting::Section;

// Vectors of two lanes (one filter's pair of channels) or four (two
// filters' pairs side by side).
template <int Lanes>
struct Vectors;
template <>
struct Vectors<2> {
    using Doubles = double __attribute__((vector_size(16)));
    using Floats = float __attribute__((vector_size(8)));
};
template <>
struct Vectors<4> {
    using Doubles = double __attribute__((vector_size(32)));
    using Floats = float __attribute__((vector_size(16)));
};

// One of the memories' fields, lanes 0-1 from the first memory, 2-3 from
// the second (by reference: wide vectors are not passed by value where the
// default target lacks them).
template <int Lanes>
void get(Memory *const (&m)[Lanes / 2], double (Memory::*field)[2], typename Vectors<Lanes>::Doubles &v)
{
    for (int lane = 0; lane < Lanes; ++lane)
        v[lane] = (m[lane / 2]->*field)[lane % 2];
}

template <int Lanes>
void put(Memory *const (&m)[Lanes / 2], double (Memory::*field)[2], const typename Vectors<Lanes>::Doubles &v)
{
    // Left to decay through silence, the filters would reach denormal
    // numbers, which cost the processor a hundred times more.
    for (int lane = 0; lane < Lanes; ++lane)
        (m[lane / 2]->*field)[lane % 2] = std::fabs(v[lane]) < 1e-30 ? 0.0 : v[lane];
}

// The lanes' next four frames, a vector per frame: four loads and a
// transpose instead of a load per lane and frame.
template <int Lanes>
[[gnu::always_inline]] inline void four_frames(const float *const (&in)[Lanes], int64_t i,
                                               typename Vectors<Lanes>::Floats (&frame)[4])
{
    using Floats4 = float __attribute__((vector_size(16)));
    Floats4 a, b;
    std::memcpy(&a, in[0] + i, sizeof a);
    std::memcpy(&b, in[1] + i, sizeof b);
    const Floats4 ab_low = __builtin_shufflevector(a, b, 0, 4, 1, 5), ab_high = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    if constexpr (Lanes == 2) {
        frame[0] = __builtin_shufflevector(ab_low, ab_low, 0, 1), frame[1] = __builtin_shufflevector(ab_low, ab_low, 2, 3);
        frame[2] = __builtin_shufflevector(ab_high, ab_high, 0, 1);
        frame[3] = __builtin_shufflevector(ab_high, ab_high, 2, 3);
    } else {
        Floats4 c, d;
        std::memcpy(&c, in[2] + i, sizeof c);
        std::memcpy(&d, in[3] + i, sizeof d);
        const Floats4 cd_low = __builtin_shufflevector(c, d, 0, 4, 1, 5);
        const Floats4 cd_high = __builtin_shufflevector(c, d, 2, 6, 3, 7);
        frame[0] = __builtin_shufflevector(ab_low, cd_low, 0, 1, 4, 5);
        frame[1] = __builtin_shufflevector(ab_low, cd_low, 2, 3, 6, 7);
        frame[2] = __builtin_shufflevector(ab_high, cd_high, 0, 1, 4, 5);
        frame[3] = __builtin_shufflevector(ab_high, cd_high, 2, 3, 6, 7);
    }
}

// Both sections on one frame of every lane.  Each as direct form I, the
// older feedback term added first: only one multiply-add per sample lies on
// the recursion's path, so the lanes of one vector go as fast as one.
template <typename Doubles>
[[gnu::always_inline]] inline void filter(const Doubles &x, const Section &f, const Section &g, Doubles (&state)[6],
                                          Doubles &sum)
{
    auto &[x1, x2, u1, u2, y1, y2] = state;
    const Doubles u = (f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a2 * u2) - f.a1 * u1;
    // The high pass's numerator is 1, -2, 1: fewer registers, fewer steps.
    const Doubles y = ((u + u2) - 2.0 * u1 - g.a2 * y2) - g.a1 * y1;
    x2 = x1, x1 = x, u2 = u1, u1 = u, y2 = y1, y1 = y;
    sum += y * y;
}

// Each lane filters its own channel (in[lane]) and adds its squares to
// sums[lane].  Cloned for processors with AVX2 and fused multiply-add.
template <int Lanes>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void run_lanes(const float *const (&in)[Lanes], int64_t frames,
                                                                   const Section &f, const Section &g,
                                                                   Memory *const (&m)[Lanes / 2], double *sums)
{
    using Doubles = typename Vectors<Lanes>::Doubles;
    using Floats = typename Vectors<Lanes>::Floats;
    constexpr double(Memory::*fields[6])[2] = {&Memory::x1, &Memory::x2, &Memory::u1,
                                                &Memory::u2, &Memory::y1, &Memory::y2};
    Doubles state[6];
    for (int k = 0; k < 6; ++k)
        get<Lanes>(m, fields[k], state[k]);
    Doubles sum = {};
    int64_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        Floats frame[4];
        four_frames<Lanes>(in, i, frame);
        // Spelled out: a loop over the frames would keep them in memory.
        filter(__builtin_convertvector(frame[0], Doubles), f, g, state, sum);
        filter(__builtin_convertvector(frame[1], Doubles), f, g, state, sum);
        filter(__builtin_convertvector(frame[2], Doubles), f, g, state, sum);
        filter(__builtin_convertvector(frame[3], Doubles), f, g, state, sum);
    }
    for (; i < frames; ++i) {
        Floats samples;
        for (int lane = 0; lane < Lanes; ++lane)
            samples[lane] = in[lane][i];
        filter(__builtin_convertvector(samples, Doubles), f, g, state, sum);
    }
    for (int k = 0; k < 6; ++k)
        put<Lanes>(m, fields[k], state[k]);
    for (int lane = 0; lane < Lanes; ++lane)
        sums[lane] = sum[lane];
}

// Adds the lanes' sums to the channels' squares (a channel alone in its
// pair fills the second lane with a copy of itself, counted once).
void add_squares(const double *sums, int c, int channels, double *squares)
{
    if (!squares)
        return;
    squares[c] += sums[0];
    if (c + 1 < channels)
        squares[c + 1] += sums[1];
}

}  // namespace

void KWeighting::run(const float *const *planes, int64_t frames, double *squares)
{
    for (int c = 0; c < channels_; c += 2) {
        const float *const in[2] = {planes[c], planes[std::min(c + 1, channels_ - 1)]};
        Memory *const m[1] = {&memory_[size_t(c / 2)]};
        double sums[2];
        run_lanes<2>(in, frames, shelf_, pass_, m, sums);
        add_squares(sums, c, channels_, squares);
    }
}

void KWeighting::run_together(KWeighting &a, const float *const *a_planes, double *a_squares, KWeighting &b,
                              const float *const *b_planes, double *b_squares, int64_t frames)
{
    const int channels = a.channels_;
    for (int c = 0; c < channels; c += 2) {
        const int second = std::min(c + 1, channels - 1);
        const float *const in[4] = {a_planes[c], a_planes[second], b_planes[c], b_planes[second]};
        Memory *const m[2] = {&a.memory_[size_t(c / 2)], &b.memory_[size_t(c / 2)]};
        double sums[4];
        run_lanes<4>(in, frames, a.shelf_, a.pass_, m, sums);
        add_squares(sums, c, channels, a_squares);
        add_squares(sums + 2, c, channels, b_squares);
    }
}

}  // namespace velmsig
