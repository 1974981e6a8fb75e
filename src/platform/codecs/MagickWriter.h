#pragma once

#include <QByteArray>
#include <QString>

class Picture;

namespace Codecs {

// Encodes a picture into memory with ImageMagick in one of its formats ("PSD", "PICT", "BMP", "SGI", "TGA",
// "JP2"). The mask goes along as alpha when keepMask is set. Quality is ImageMagick's 0 to 100 (100 is lossless
// for JPEG 2000). Returns the encoded file, or an empty array with the reason.
QByteArray EncodeWithMagick(const Picture& picture, const char* format, bool keepMask, int quality, QString* reason);

} // namespace Codecs
