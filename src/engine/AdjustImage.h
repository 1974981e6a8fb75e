#pragma once

#include "platform/Picture.h"

#include <QSize>

#include <functional>
#include <optional>

class TWSettings;

// Applies a job's settings to one picture, each number taken within the range of its control (SettingsRanges), in
// this fixed order: crop, hue, saturation, brightness, contrast,
// sepia, automatic levels, invert, then sharpen, blur and rotate (which keep the mask), the mirrors (left-right
// first), the transparency handling of BackgroundMode, and the scale.
//
// `picture` holds the result: the very same object when no step applied, else a new picture (automatic levels
// and the mirrors change the picture they are given in place). With alphaCapable false the result is always
// flattened onto BackgroundColor. smoothScaling asks the scale step for smooth resampling. `checkPoint`, when
// given, runs between the steps: a worker's cancellation point (it may throw to abandon the picture).
// Exceptions pass to the caller; `picture` then holds what the last finished step left.
void AdjustImage(PictureRef& picture, const TWSettings& settings, bool alphaCapable, bool smoothScaling,
    const std::function<void()>& checkPoint = {});

// The size AdjustImage gives a picture of `source` size, known without the picture: nothing when the settings
// rotate it (the turn's own arithmetic tells that size).
std::optional<QSize> AdjustedSize(QSize source, const TWSettings& settings);

// The memory AdjustImage holds for a picture of `source` size (with a mask or not), the picture it is given
// included: at its fullest (a step's source and result side by side, a two-pass filter's intermediate picture too),
// and at the end (the result alone).
struct AdjustingBytes
{
    qint64 peak = 0;
    qint64 result = 0;
};
AdjustingBytes AdjustingBytesFor(QSize source, bool mask, const TWSettings& settings, bool alphaCapable);
