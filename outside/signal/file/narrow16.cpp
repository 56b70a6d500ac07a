#include "outside/signal/file/narrow16_internal.hpp"

#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace velmsig {

namespace {

// libsndfile scales to 32 bits, rounds to nearest and keeps the top 16 bits
// (so the words round down, not to nearest); this keeps its results exactly.
constexpr float kScale = 2147483648.0f;
constexpr float kLargestBelowTop = 2147483520.0f;  // the float before 2^31

int16_t narrow_one(float sample) {
    const float v = sample * kScale;
    if (v >= kScale) return INT16_MAX;
    if (v <= -kScale) return INT16_MIN;
    if (std::isnan(v)) return INT16_MIN;
    return static_cast<int16_t>(static_cast<int32_t>(std::lrintf(v)) >> 16);
}

}  // namespace

void narrow16_clipped(const float *in, int16_t *out, int64_t n) {
    int64_t i = 0;
#ifdef __SSE2__
    const __m128 scale = _mm_set1_ps(kScale);
    const __m128 top = _mm_set1_ps(kLargestBelowTop);
    const auto words = [&](int64_t at) {
        const __m128 v = _mm_mul_ps(_mm_loadu_ps(in + at), scale);
        // NaN passes the minimum; it and all below -2^31 convert to
        // INT32_MIN, the bottom, as they do there.
        return _mm_srai_epi32(_mm_cvtps_epi32(_mm_min_ps(top, v)), 16);
    };
    for (; i + 8 <= n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packs_epi32(words(i), words(i + 4)));
#endif
    for (; i < n; ++i) out[i] = narrow_one(in[i]);
}

}  // namespace velmsig
