#pragma once

#include <QtGlobal>

#include <fstream>
#include <malloc.h>
#include <string>

// The process's peak resident size around a piece of work (Linux): Reset() before it, GrowthKiB() after it.
namespace PeakMemory {

inline qint64 StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(std::string(field).size()));
    return -1;
}

// Resets the peak resident size to the current one (5 written to clear_refs) and returns the current size.
inline qint64 Reset()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS:");
}

inline qint64 GrowthKiB(qint64 base)
{
    return StatusKiB("VmHWM:") - base;
}

// Whether what the process holds can be compared with what a piece of work allocates: not under a sanitizer, whose
// allocator holds memory of its own beside every allocation. Where it can, freed buffers go back to the system at
// once from now on, so that each piece of work's pages are its own.
inline bool MeasuresAllocations()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    return true;
#endif
}

// Whether the process's peak resident size shows what the program's own allocator keeps (not under a sanitizer),
// with the allocator left as the program has it.
inline bool MeasuresTheProgramsAllocator()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

} // namespace PeakMemory
