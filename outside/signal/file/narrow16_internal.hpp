// Float samples narrowed to 16-bit words as libsndfile's clipping float
// writer narrows them, only several at a time: a save that hands the words
// over itself writes the same bytes with far fewer, larger writes.
#pragma once

#include <cstdint>

namespace velmsig {

// out[i] for in[i], i < n: full scale 1.0, values beyond it clipped, NaN as
// the bottom word.
void narrow16_clipped(const float *in, int16_t *out, int64_t n);

}  // namespace velmsig
