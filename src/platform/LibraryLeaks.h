#pragma once

// Memory that libraries of the system lose and no code of ours can give back, as LeakSanitizer suppressions. The
// D-Bus library (reached through Qt on a desktop) keeps a buffer for the life of the process. ImageMagick's PNM
// reader (6.9.11) loses a 4 KB string at every ping of a PNM file; the sanitizer's stack of it stops inside
// ImageMagick, at AcquireString, so that is the name suppressed (an image of ours left undestroyed would still show,
// through its pixels). The program and the tests' main return these from __lsan_default_suppressions, which only a
// sanitizer build calls.
#define TARNWICK_LIBRARY_LEAKS "leak:libdbus-1.so\nleak:AcquireString\n"

// A library unloaded before LeakSanitizer's check at exit takes with it what its globals held, and the names of its
// frames: memory it still kept is then reported as lost, and no suppression by its name can match it. mesa's software
// renderer, loaded by Qt's EGL integration on Wayland and unloaded when Qt ends its EGL display, keeps 128 bytes so. A
// sanitizer build keeps every library loaded to the end: the program and the tests' main each define dlclose, once,
// with this (it does nothing in any other build).
#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_KEEP_LIBRARIES_LOADED                                                                                 \
    extern "C" int dlclose(void*)                                                                                      \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }
#else
#define TARNWICK_KEEP_LIBRARIES_LOADED
#endif
