/*
 * Narrows doubles to 32-bit integers, settling NaN and out-of-range values first, because casting
 * those directly is undefined behaviour in C++.
 */
#include "platform/Convert.h"

#include <cmath>
#include <limits>

namespace Convert {

qint32 DoubleToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(std::trunc(value));
}

} // namespace Convert
