#pragma once

#include <QByteArray>

// What the writers need to know of an ICC profile before they carry it into a file of 8-bit RGB pixels.
namespace IccProfile {

// The profile's data colour space signature ("RGB ", "GRAY", "CMYK"...); empty when the bytes are no profile.
QByteArray ColorSpace(const QByteArray& profile);
// Whether the profile may tag RGB pixels: a well-formed profile (length, signature and tag table as the header
// states them) for RGB data. A grey or CMYK profile would describe the written pixels wrongly.
bool FitsRgb(const QByteArray& profile);
// The rendering intent that the header names (0 perceptual ... 3 absolute colorimetric); 0 when the bytes are no
// profile.
quint32 RenderingIntent(const QByteArray& profile);

} // namespace IccProfile
