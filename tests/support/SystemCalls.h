// For the libraries the end-to-end tests preload into the program: the system's own call of a name, looked up at its
// first use (another library's initialiser may call it before the preloaded one's would run); any thread may be
// first, and each finds the same.
#pragma once

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>

static inline void* systems(void** slot, const char* name)
{
    void* call = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (!call) {
        call = dlsym(RTLD_NEXT, name);
        __atomic_store_n(slot, call, __ATOMIC_RELEASE);
    }
    return call;
}
