// FFTW, opened when the first spectrum is planned (see outside/base/lazylib_internal.h).
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

#include <fftw3.h>

// Every wrapper names the single-precision FFTW library; the five calls forwarded here are the 1-D
// real-to-complex plan, its execution, plan destruction and aligned allocation and freeing.
#define LAZY(fn) VELM_LAZY(VELM_SONAME_FFTW3F, fn)

void fftwf_destroy_plan(fftwf_plan a) { LAZY(fftwf_destroy_plan)(a); }
void fftwf_execute_dft_r2c(const fftwf_plan a, float *b, fftwf_complex *c) { LAZY(fftwf_execute_dft_r2c)(a, b, c); }
void fftwf_free(void *a) { LAZY(fftwf_free)(a); }
void *fftwf_malloc(size_t a) { return LAZY(fftwf_malloc)(a); }
fftwf_plan fftwf_plan_dft_r2c_1d(int a, float *b, fftwf_complex *c, unsigned d) { return LAZY(fftwf_plan_dft_r2c_1d)(a, b, c, d); }
