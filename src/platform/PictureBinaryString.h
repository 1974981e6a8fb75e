#pragma once

#include "platform/Picture.h"

#include <QByteArray>

// A picture as a string of bytes and back (the kit's picture-to-binary-string conversion): a PNG file in memory,
// RGBA when the picture has a mask (alpha = 255 - mask), RGB otherwise, so that both colour and mask come back
// exactly.
namespace PictureBinaryString {

// Empty bytes for a nil picture.
QByteArray PicturetoBinaryStringMBS(const PictureRef& picture);
// Nil for bytes that are no image or an image over the pixel budget (checked before decoding).
PictureRef BinaryStringtoPictureMBS(const QByteArray& bytes);

} // namespace PictureBinaryString
