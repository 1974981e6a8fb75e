#pragma once

#include <QtGlobal>

#include <fstream>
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

} // namespace PeakMemory
