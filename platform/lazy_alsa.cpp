// ALSA, opened when a sound device is first listed or opened (see outside/base/lazylib_internal.h).
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

#include <alsa/asoundlib.h>

// As with the SQLite wrappers, each definition below stands in for the ALSA function of the same
// name, fetching fn through VELM_LAZY from the library named by VELM_SONAME_ALSA; including
// asoundlib.h holds each signature to ALSA's own.
#define LAZY(fn) VELM_LAZY(VELM_SONAME_ALSA, fn)

// Releases the array filled by snd_device_name_hint, not the strings from
// snd_device_name_get_hint, which the caller frees with free().
int snd_device_name_free_hint(void **a) { return LAZY(snd_device_name_free_hint)(a); }
char *snd_device_name_get_hint(const void *a, const char *b) { return LAZY(snd_device_name_get_hint)(a, b); }
// A card of -1 lists the hints of every card; c receives a null-terminated array.
int snd_device_name_hint(int a, const char *b, void ***c) { return LAZY(snd_device_name_hint)(a, b, c); }
int snd_lib_error_set_handler(snd_lib_error_handler_t a) { return LAZY(snd_lib_error_set_handler)(a); }
int snd_pcm_close(snd_pcm_t *a) { return LAZY(snd_pcm_close)(a); }
int snd_pcm_delay(snd_pcm_t *a, snd_pcm_sframes_t *b) { return LAZY(snd_pcm_delay)(a, b); }
int snd_pcm_drop(snd_pcm_t *a) { return LAZY(snd_pcm_drop)(a); }
int snd_pcm_hw_params(snd_pcm_t *a, snd_pcm_hw_params_t *b) { return LAZY(snd_pcm_hw_params)(a, b); }
int snd_pcm_hw_params_any(snd_pcm_t *a, snd_pcm_hw_params_t *b) { return LAZY(snd_pcm_hw_params_any)(a, b); }
// Returns nothing, so the fetched function is called without return; the same holds for
// snd_pcm_sw_params_free.
void snd_pcm_hw_params_free(snd_pcm_hw_params_t *a) { LAZY(snd_pcm_hw_params_free)(a); }
int snd_pcm_hw_params_get_buffer_size(const snd_pcm_hw_params_t *a, snd_pcm_uframes_t *b) { return LAZY(snd_pcm_hw_params_get_buffer_size)(a, b); }
// c receives the direction of the maximum: 0 when exact, -1 or 1 when the true bound lies just
// below or above.
int snd_pcm_hw_params_get_rate_max(const snd_pcm_hw_params_t *a, unsigned int *b, int *c) { return LAZY(snd_pcm_hw_params_get_rate_max)(a, b, c); }
int snd_pcm_hw_params_malloc(snd_pcm_hw_params_t **a) { return LAZY(snd_pcm_hw_params_malloc)(a); }
int snd_pcm_hw_params_set_access(snd_pcm_t *a, snd_pcm_hw_params_t *b, snd_pcm_access_t c) { return LAZY(snd_pcm_hw_params_set_access)(a, b, c); }
// The size goes in and out: c receives the size the device actually grants.
int snd_pcm_hw_params_set_buffer_size_near(snd_pcm_t *a, snd_pcm_hw_params_t *b, snd_pcm_uframes_t *c) { return LAZY(snd_pcm_hw_params_set_buffer_size_near)(a, b, c); }
int snd_pcm_hw_params_set_channels(snd_pcm_t *a, snd_pcm_hw_params_t *b, unsigned int c) { return LAZY(snd_pcm_hw_params_set_channels)(a, b, c); }
int snd_pcm_hw_params_set_format(snd_pcm_t *a, snd_pcm_hw_params_t *b, snd_pcm_format_t c) { return LAZY(snd_pcm_hw_params_set_format)(a, b, c); }
int snd_pcm_hw_params_set_period_size_near(snd_pcm_t *a, snd_pcm_hw_params_t *b, snd_pcm_uframes_t *c, int *d) { return LAZY(snd_pcm_hw_params_set_period_size_near)(a, b, c, d); }
int snd_pcm_hw_params_set_rate(snd_pcm_t *a, snd_pcm_hw_params_t *b, unsigned int c, int d) { return LAZY(snd_pcm_hw_params_set_rate)(a, b, c, d); }
// The test functions answer 0 when the value is possible without changing the parameter set, and a
// negative error otherwise.
int snd_pcm_hw_params_test_channels(snd_pcm_t *a, snd_pcm_hw_params_t *b, unsigned int c) { return LAZY(snd_pcm_hw_params_test_channels)(a, b, c); }
int snd_pcm_hw_params_test_format(snd_pcm_t *a, snd_pcm_hw_params_t *b, snd_pcm_format_t c) { return LAZY(snd_pcm_hw_params_test_format)(a, b, c); }
int snd_pcm_hw_params_test_rate(snd_pcm_t *a, snd_pcm_hw_params_t *b, unsigned int c, int d) { return LAZY(snd_pcm_hw_params_test_rate)(a, b, c, d); }
int snd_pcm_open(snd_pcm_t **a, const char *b, snd_pcm_stream_t c, int d) { return LAZY(snd_pcm_open)(a, b, c, d); }
int snd_pcm_pause(snd_pcm_t *a, int b) { return LAZY(snd_pcm_pause)(a, b); }
int snd_pcm_prepare(snd_pcm_t *a) { return LAZY(snd_pcm_prepare)(a); }
// Returns the frames read or a negative error code, which snd_pcm_recover can take for overruns
// and suspends; the writei wrapper answers alike.
snd_pcm_sframes_t snd_pcm_readi(snd_pcm_t *a, void *b, snd_pcm_uframes_t c) { return LAZY(snd_pcm_readi)(a, b, c); }
// The third argument, when non-zero, keeps ALSA from printing its own message about the recovery.
int snd_pcm_recover(snd_pcm_t *a, int b, int c) { return LAZY(snd_pcm_recover)(a, b, c); }
int snd_pcm_start(snd_pcm_t *a) { return LAZY(snd_pcm_start)(a); }
snd_pcm_state_t snd_pcm_state(snd_pcm_t *a) { return LAZY(snd_pcm_state)(a); }
int snd_pcm_sw_params(snd_pcm_t *a, snd_pcm_sw_params_t *b) { return LAZY(snd_pcm_sw_params)(a, b); }
int snd_pcm_sw_params_current(snd_pcm_t *a, snd_pcm_sw_params_t *b) { return LAZY(snd_pcm_sw_params_current)(a, b); }
void snd_pcm_sw_params_free(snd_pcm_sw_params_t *a) { LAZY(snd_pcm_sw_params_free)(a); }
int snd_pcm_sw_params_get_boundary(const snd_pcm_sw_params_t *a, snd_pcm_uframes_t *b) { return LAZY(snd_pcm_sw_params_get_boundary)(a, b); }
int snd_pcm_sw_params_malloc(snd_pcm_sw_params_t **a) { return LAZY(snd_pcm_sw_params_malloc)(a); }
// Sets how many frames must be queued before playback starts by itself.
int snd_pcm_sw_params_set_start_threshold(snd_pcm_t *a, snd_pcm_sw_params_t *b, snd_pcm_uframes_t c) { return LAZY(snd_pcm_sw_params_set_start_threshold)(a, b, c); }
snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t *a, const void *b, snd_pcm_uframes_t c) { return LAZY(snd_pcm_writei)(a, b, c); }
