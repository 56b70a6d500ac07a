/*
 * Libraries that only some features need, opened on first use instead of at
 * start-up: each caller defines the library's functions it uses as hidden
 * forwarders, so call sites and the library's header macros stay as they are.
 *
 *   #define LAZY(fn) VELM_LAZY(VELM_SONAME_SQLITE3, fn)
 *   int sqlite3_close(sqlite3 *a) { return LAZY(sqlite3_close)(a); }
 *
 * The type comes from the library's own header, so a forwarder whose
 * signature differs from the header's does not compile.  The build's hidden
 * default visibility keeps each forwarder inside its shared object.
 */
#ifndef BLBASE_LAZYLIB_INTERNAL_H
#define BLBASE_LAZYLIB_INTERNAL_H

#include "outside/base/blbase.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The address of `symbol`: the process's own when its global scope already
 * has one (as linking would have bound it), else the one in the library
 * `soname`, which is opened once (thread-safe) on first need, with
 * RTLD_NOW | RTLD_LOCAL.  Never answers null: when the
 * library or the symbol is missing it writes one line on stderr naming both
 * and dlerror()'s reason, then aborts.  Any thread. */
BL_API void *BLLAZY_Symbol(const char *soname, const char *symbol);

#ifdef __cplusplus
}

/* The library's function `fn`, resolved once and then taken from a cache. */
#define VELM_LAZY(soname, fn)                                                      \
    ([] {                                                                          \
        static const auto resolved =                                               \
            reinterpret_cast<decltype(&::fn)>(BLLAZY_Symbol(soname, #fn));         \
        return resolved;                                                           \
    }())
#endif

#endif
