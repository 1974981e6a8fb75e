#pragma once

#include <QtGlobal>

// Number conversions that the whole system shares.
namespace Convert {

// Double to Int32: truncates toward zero, saturates at the Int32 limits, NaN gives 0.
qint32 DoubleToInt32(double value);

} // namespace Convert
