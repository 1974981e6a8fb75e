// Linked into the program itself: a sanitizer build says nothing at exit of the system's libraries' own leaks.
#include "platform/LibraryLeaks.h"

TARNWICK_KEEP_LIBRARIES_LOADED

extern "C" const char* __lsan_default_suppressions()
{
    return TARNWICK_LIBRARY_LEAKS;
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
