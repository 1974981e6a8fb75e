#include "platform/codecs/ExporterWriter.h"

#include "platform/codecs/MacPaintWriter.h"
#include "platform/codecs/MagickWriter.h"
#include "platform/codecs/QuickTimeImageWriter.h"

#include <algorithm>
#include <iterator>

namespace Codecs {

namespace {

struct MagickFormat
{
    const char* typeCode;
    const char* format;
    bool keepMask;
};

constexpr MagickFormat kMagickFormats[] = {
    { "8BPS", "PSD", true },
    { "PICT", "PICT", false },
    { "BMPf", "BMP3", false },
    { ".SGI", "SGI", false },
    { "TPIC", "TGA", false },
    { "jp2 ", "JP2", false },
};

} // namespace

ExportResult Export(const QByteArray& typeCode, const Picture& picture, int compressionQuality)
{
    ExportResult result;
    if (typeCode == "PNTG") {
        result.data = MacPaint::Encode(picture);
    } else if (typeCode == "qtif") {
        result.data = QuickTimeImage::Encode(picture, compressionQuality, &result.reason);
    } else {
        const auto* format = std::find_if(std::begin(kMagickFormats), std::end(kMagickFormats),
            [&](const MagickFormat& f) { return typeCode == f.typeCode; });
        if (format == std::end(kMagickFormats)) {
            result.lastError = kExportUnknownType;
            result.reason = QStringLiteral("No exporter for the type \"%1\"").arg(QString::fromLatin1(typeCode));
            return result;
        }
        // ImageMagick's quality runs from 0 to 100; 100 is lossless for JPEG 2000.
        const int quality = qBound(0, compressionQuality * 100 / 1024, 100);
        result.data = EncodeWithMagick(picture, format->format, format->keepMask, quality, &result.reason);
    }
    if (result.data.isEmpty())
        result.lastError = kExportFailed;
    return result;
}

} // namespace Codecs
