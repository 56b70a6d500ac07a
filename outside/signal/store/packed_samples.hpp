// Samples kept as 16- or 24-bit integers in the block file, so that decoded
// lossless sources take half or three quarters of the bytes of floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmsig {

// Packs count samples into sample_bytes (2 or 3) little-endian integers,
// scaled by 2^15 or 2^23; false when any sample would not come back exactly
// (a lossy or processed source), the caller then keeps floats.
bool pack_samples(const float *samples, int64_t count, int sample_bytes, std::vector<uint8_t> &out);
// The floats that count packed samples stand for.
void unpack_samples(const uint8_t *packed, int64_t count, int sample_bytes, float *out);

}  // namespace velmsig
