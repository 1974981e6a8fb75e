#include "platform/codecs/ExporterWriter.h"

#include "platform/codecs/MacPaintWriter.h"
#include "platform/codecs/MagickWriter.h"
#include "platform/codecs/QuickTimeImageWriter.h"
#include "platform/codecs/WriterFile.h"

#include <algorithm>
#include <functional>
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

using Encoder = std::function<WriteResult(FILE* stream)>;

// The encoder of a type code writing the picture to a stream; empty for a type without one.
Encoder encoderFor(const QByteArray& typeCode, const Picture& picture, int compressionQuality)
{
    if (typeCode == "PNTG")
        return [&](FILE* stream) { return MacPaint::Write(picture, stream); };
    if (typeCode == "qtif")
        return [&, compressionQuality](
                   FILE* stream) { return QuickTimeImage::Write(picture, compressionQuality, stream); };
    const auto* format = std::find_if(std::begin(kMagickFormats), std::end(kMagickFormats),
        [&](const MagickFormat& f) { return typeCode == f.typeCode; });
    if (format == std::end(kMagickFormats))
        return {};
    // ImageMagick's quality runs from 0 to 100; 100 is lossless for JPEG 2000.
    const int quality = qBound(0, compressionQuality * 100 / 1024, 100);
    return [&picture, format, quality](
               FILE* stream) { return WriteWithMagick(picture, format->format, format->keepMask, quality, stream); };
}

} // namespace

ExportResult Export(const QByteArray& typeCode, const Picture& picture, int compressionQuality, const QString& path)
{
    ExportResult result;
    const Encoder encode = encoderFor(typeCode, picture, compressionQuality);
    if (!encode) {
        result.lastError = kExportUnknownType;
        result.reason = QStringLiteral("No exporter for the type \"%1\"").arg(QString::fromLatin1(typeCode));
        return result;
    }
    WriterFile::Output output(path, &result.reason);
    if (!output) {
        result.lastError = kExportCannotOpen;
        return result;
    }
    // An encoder tells its own reason; where a write of the file failed under it, the system's tells more.
    WriteResult written = encode(output.Stream());
    if (!written)
        written = output.EncoderFailed(written.reason);
    const WriteResult closed = output.Finish();
    if (written && !closed)
        written = closed;
    if (!written) {
        result.lastError = kExportFailed;
        result.reason = written.reason;
    }
    return result;
}

} // namespace Codecs
