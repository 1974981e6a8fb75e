#pragma once

#include "platform/ColourSteps.h"
#include "platform/Picture.h"

#include <QRect>
#include <QSize>

#include <array>

class TWSettings;

// The picture filters of the adjustment pipeline. Each reads the settings fields that drive it and keeps the
// picture's transparency: colour filters work on the colour alone and give the result the source's mask
// unchanged; crop and scale carry the mask along. A nil picture raises NilObjectException.
namespace PictureExtensions {

// Crop by the crop insets (percent of the sides or pixels); the source itself when nothing of the rectangle
// lies inside the picture.
PictureRef CropVBK(const PictureRef& picture, const TWSettings& settings);
// Colourise with the hue HueDegreeChange / 360, saturation and lightness 0.5.
PictureRef ChangeHueVBK(const PictureRef& picture, const TWSettings& settings);
PictureRef ChangeSaturationVBK(const PictureRef& picture, const TWSettings& settings);
PictureRef ChangeBrightnessVBK(const PictureRef& picture, const TWSettings& settings);
PictureRef ChangeContrastWithMaskVBK(const PictureRef& picture, const TWSettings& settings);
PictureRef ApplySepiaVBK(const PictureRef& picture, const TWSettings& settings);
PictureRef InvertWithMaskVBK(const PictureRef& picture, const TWSettings& settings);
// The colour steps the settings ask for, from hue to sepia (and invert with `withInvert`), to run as one pass.
ColourSteps ColourStepsFor(const TWSettings& settings, bool withInvert);
// The steps run over the colour; the result keeps the source's mask.
PictureRef ApplyColourStepsVBK(const PictureRef& picture, const ColourSteps& steps);
// In place, the mask mirrored with the colour.
void HMirrorWithMaskVBK(PictureRef& picture, const TWSettings& settings);
void VMirrorWithMaskVBK(PictureRef& picture, const TWSettings& settings);
// Scales the picture in the variable by the scale fields: percent and pixel modes stretch picture and mask to the
// size, the fit mode fits the picture inside the box (enlarging it). Nothing happens when scaling is off, when no
// side is given, or when the size would not change; computed sides are at least 1.
void ScaleWithMaskVBK(PictureRef& picture, const TWSettings& settings, bool smooth);

// --- The arguments the filters compute from the settings ------------------------------------------------------

double HueAmount(const TWSettings& settings); // 0..1
qint32 SaturationAmount(const TWSettings& settings); // -255..255 for 0..200 %
double BrightnessOffset(const TWSettings& settings); // per channel, of 255
double ContrastAmount(const TWSettings& settings); // -1 flat .. 0 unchanged
std::array<int, 3> SepiaOffsets(const TWSettings& settings); // red, green, blue offsets from the grey level
// The trim rectangle before it is clipped to the picture: each value clamped on its own.
QRect CropRectangle(const TWSettings& settings, int width, int height);
// The size the percent and pixel modes scale to, or an empty size when they leave the picture alone.
QSize StretchTarget(const TWSettings& settings, int width, int height);
// The size the scale step gives a picture of `source` size.
QSize ScaledSize(const TWSettings& settings, QSize source);

} // namespace PictureExtensions
