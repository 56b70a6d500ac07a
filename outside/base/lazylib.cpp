/*
 * Opening optional libraries on first use.  A library that fails to open
 * aborts the process with its reason: linked at start-up the same library
 * would have stopped the program in the dynamic loader before main, so this
 * is no worse, and only the feature that needs it gets there.
 */
#include "outside/base/lazylib_internal.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int kMostLibraries = 16;

struct Library {
    const char *soname = nullptr;
    std::once_flag opened;
    void *handle = nullptr;
};

Library libraries[kMostLibraries];
std::mutex table_lock;

[[noreturn]] void give_up(const char *soname, const char *what, const char *reason)
{
    std::fprintf(stderr, "libvelm: cannot load %s%s%s: %s\n", soname, what ? ", function " : "", what ? what : "",
                 reason ? reason : "unknown reason");
    std::abort();
}

Library &entry(const char *soname)
{
    std::lock_guard<std::mutex> hold(table_lock);
    for (Library &l : libraries) {
        if (!l.soname) l.soname = soname;
        if (std::strcmp(l.soname, soname) == 0) return l;
    }
    give_up(soname, nullptr, "too many lazily loaded libraries");
}

} // namespace

void *BLLAZY_Symbol(const char *soname, const char *symbol)
{
    if (!soname || !symbol) give_up(soname ? soname : "(no name)", symbol, "no library or function named");
    // A copy the process already has in its global scope is the one linking
    // would have bound: a host program with the library built in (the Lua
    // interpreter loading libvelm as a module) must not see a second copy
    // work on its state.
    if (void *address = dlsym(RTLD_DEFAULT, symbol)) return address;
    Library &library = entry(soname);
    std::call_once(library.opened, [&] {
        library.handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (!library.handle) give_up(soname, nullptr, dlerror());
    });
    dlerror();
    void *address = dlsym(library.handle, symbol);
    if (!address) give_up(soname, symbol, dlerror());
    return address;
}
