#pragma once

#include <QByteArray>

// ICC profiles made with Little CMS for tests.
namespace IccProfiles {

// An sRGB profile padded with zeros to `size` bytes (its header's length says so), for profiles that need several
// segments or chunks.
QByteArray PaddedRgb(int size);
// The 3,144-byte "sRGB IEC61966-2.1" profile that HP and Microsoft made and many pictures still carry, which
// libpng knows as broken (by its length, perceptual intent, empty profile ID and checksums) and refuses to write.
// This is our own sRGB profile shaped to match all of those, so libpng cannot tell the two apart.
QByteArray KnownIncorrectSrgb();
// A grey profile (D50, gamma 2.2).
QByteArray Grey();
// A CMYK input profile that maps every ink mix to the same mid grey (L* 50, a* 0, b* 0), so a picture converted
// through it is told apart from one converted by the plain formula.
QByteArray CmykToMidGrey();

} // namespace IccProfiles
