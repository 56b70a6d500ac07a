// soxr, opened when audio is first resampled (see outside/base/lazylib_internal.h).
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

#include <soxr.h>

// Every wrapper here forwards to the soxr library this soname names.
#define LAZY(fn) VELM_LAZY(VELM_SONAME_SOXR, fn)

soxr_error_t soxr_clear(soxr_t a) { return LAZY(soxr_clear)(a); }
soxr_t soxr_create(double a, double b, unsigned c, soxr_error_t *d, soxr_io_spec_t const *e, soxr_quality_spec_t const *f, soxr_runtime_spec_t const *g) { return LAZY(soxr_create)(a, b, c, d, e, f, g); }
void soxr_delete(soxr_t a) { LAZY(soxr_delete)(a); }
// The io and quality specs come back as structs by value, so the caller gets its own copy to pass
// to soxr_create.
soxr_io_spec_t soxr_io_spec(soxr_datatype_t a, soxr_datatype_t b) { return LAZY(soxr_io_spec)(a, b); }
soxr_error_t soxr_process(soxr_t a, soxr_in_t b, size_t c, size_t *d, soxr_out_t e, size_t f, size_t *g) { return LAZY(soxr_process)(a, b, c, d, e, f, g); }
soxr_quality_spec_t soxr_quality_spec(unsigned long a, unsigned long b) { return LAZY(soxr_quality_spec)(a, b); }
