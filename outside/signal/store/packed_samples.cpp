/*
 * Converts float samples to 16- or 24-bit little-endian integers and back. pack_samples scales by
 * 2^15 or 2^23 and succeeds only if every scaled sample is a whole number in the signed range, so
 * unpack_samples, multiplying by the inverse scale, gives each sample back exactly.
 */
#include "outside/signal/store/packed_samples.hpp"

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace velmsig {
namespace {

float scale_of(int sample_bytes)
{
    // Any size other than 2 takes the 24-bit scale.
    return sample_bytes == 2 ? 32768.0f : 8388608.0f;
}

}  // namespace

bool pack_samples(const float *samples, int64_t count, int sample_bytes, std::vector<uint8_t> &out)
{
    const float scale = scale_of(sample_bytes);
    out.resize(size_t(count) * size_t(sample_bytes));
    uint8_t *to = out.data();
    int64_t i = 0;
#ifdef __SSE2__
    // 16-bit, the common case, four samples at a time; the last few below.
    if (sample_bytes == 2) {
        const __m128 factor = _mm_set1_ps(scale), low = _mm_set1_ps(-scale);
        // All lanes start true, and any failed check clears its lane; the result is read once,
        // after the loop.
        __m128 fine = _mm_castsi128_ps(_mm_set1_epi32(-1));
        for (; i + 8 <= count; i += 8, to += 16) {
            const __m128 a = _mm_mul_ps(_mm_loadu_ps(samples + i), factor);
            const __m128 b = _mm_mul_ps(_mm_loadu_ps(samples + i + 4), factor);
            const __m128i ia = _mm_cvttps_epi32(a), ib = _mm_cvttps_epi32(b);
            // Whole numbers inside the range (NaN compares false).
            fine = _mm_and_ps(fine, _mm_and_ps(_mm_cmpeq_ps(_mm_cvtepi32_ps(ia), a), _mm_cmpeq_ps(_mm_cvtepi32_ps(ib), b)));
            fine = _mm_and_ps(fine, _mm_and_ps(_mm_cmpge_ps(a, low), _mm_cmplt_ps(a, factor)));
            fine = _mm_and_ps(fine, _mm_and_ps(_mm_cmpge_ps(b, low), _mm_cmplt_ps(b, factor)));
            // The saturating pack cannot clamp a sample that passed the range checks, and any
            // sample that failed makes the call return false.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_packs_epi32(ia, ib));
        }
        if (_mm_movemask_ps(fine) != 0xf) return false;
    }
#endif
    for (; i < count; ++i) {
        const float scaled = samples[i] * scale;
        // With 2 bytes, 1.0 scales to 32768 and fails, while -1.0 gives -32768 and passes.
        if (!(scaled >= -scale && scaled < scale)) return false;  // NaN fails too
        const int32_t value = int32_t(scaled);
        // 0.1 scales to 3276.8, truncates to 3276 and fails here.
        if (float(value) != scaled) return false;
        const uint32_t bits = uint32_t(value);
        *to++ = uint8_t(bits);
        *to++ = uint8_t(bits >> 8);
        if (sample_bytes == 3) *to++ = uint8_t(bits >> 16);
    }
    return true;
}

void unpack_samples(const uint8_t *packed, int64_t count, int sample_bytes, float *out)
{
    const float step = 1.0f / scale_of(sample_bytes);
    if (sample_bytes == 2) {
        for (int64_t i = 0; i < count; ++i, packed += 2)
            out[i] = float(int16_t(uint16_t(packed[0] | packed[1] << 8))) * step;
        return;
    }
    for (int64_t i = 0; i < count; ++i, packed += 3) {
        // The top byte shifted into place carries the sign down.
        const int32_t value = int32_t(uint32_t(packed[0]) << 8 | uint32_t(packed[1]) << 16 | uint32_t(packed[2]) << 24) >> 8;
        out[i] = float(value) * step;
    }
}

}  // namespace velmsig
