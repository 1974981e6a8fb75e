#pragma once

#include "platform/GaussianKernel.h"

#include <QImage>

#include <functional>
#include <optional>

// A symmetric kernel run across and then down a picture plane, with the edge pixels repeated beyond its sides (as
// ImageMagick does). The result is one new image; the down pass works in place on it through a small ring of rows
// per column strip, so the whole filter needs one extra picture of memory at most.
namespace SeparableFilter {

// Called between rows from the worker threads; it may throw to abandon the filter (a cancelled worker).
using CheckPoint = std::function<void()>;

// The result as keep x source - subtract x filtered: an unsharp mask.
struct Unsharp
{
    double keep = 1;
    double subtract = 0;
};

// `source` is RGB32 or Grayscale8; the result has its format and size.
QImage Apply(const QImage& source, const GaussianKernel::Weights& weights, std::optional<Unsharp> unsharp,
    const CheckPoint& checkPoint);

} // namespace SeparableFilter
