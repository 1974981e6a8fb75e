#include "shell/AppObject.h"

// Seconds since 1970 of the build, set by the build system (0 when it gave none).
#ifndef TARNWICK_BUILD_EPOCH
#define TARNWICK_BUILD_EPOCH 0
#endif

namespace App {

std::optional<Date> Object::BuildDate()
{
    constexpr double unixSeconds = TARNWICK_BUILD_EPOCH;
    if (unixSeconds <= 0)
        return std::nullopt;
    return Date(unixSeconds + Date::kEpochDelta, 0);
}

} // namespace App
