// Rubber Band, opened when audio is first stretched (see outside/base/lazylib_internal.h).
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

#include <rubberband/rubberband-c.h>

// All eight calls forward to the Rubber Band C interface through the library this soname names.
#define LAZY(fn) VELM_LAZY(VELM_SONAME_RUBBERBAND, fn)

RubberBandState rubberband_new(unsigned int a, unsigned int b, RubberBandOptions c, double d, double e) { return LAZY(rubberband_new)(a, b, c, d, e); }
void rubberband_delete(RubberBandState a) { LAZY(rubberband_delete)(a); }
void rubberband_set_expected_input_duration(RubberBandState a, unsigned int b) { LAZY(rubberband_set_expected_input_duration)(a, b); }
void rubberband_set_max_process_size(RubberBandState a, unsigned int b) { LAZY(rubberband_set_max_process_size)(a, b); }
// study and process take one pointer per channel (de-interleaved audio), a sample count and an int
// that marks the final block.
void rubberband_study(RubberBandState a, const float *const *b, unsigned int c, int d) { LAZY(rubberband_study)(a, b, c, d); }
void rubberband_process(RubberBandState a, const float *const *b, unsigned int c, int d) { LAZY(rubberband_process)(a, b, c, d); }
int rubberband_available(const RubberBandState a) { return LAZY(rubberband_available)(a); }
unsigned int rubberband_retrieve(const RubberBandState a, float *const *b, unsigned int c) { return LAZY(rubberband_retrieve)(a, b, c); }
