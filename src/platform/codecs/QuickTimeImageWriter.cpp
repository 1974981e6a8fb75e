#include "platform/codecs/QuickTimeImageWriter.h"

#include "platform/codecs/JpegWriter.h"
#include "platform/codecs/PngWriter.h"
#include "platform/codecs/WriterFile.h"
#include "platform/Picture.h"

#include <QtEndian>

#include <cerrno>

namespace Codecs::QuickTimeImage {

namespace {

constexpr int kLossless = 1024;
constexpr int kDescriptionBytes = 86;

constexpr int kAtomHeaderBytes = 8;
// Where the image data begins: after the description atom and the data atom's header.
constexpr int kImageDataOffset = kAtomHeaderBytes + kDescriptionBytes + kAtomHeaderBytes;

WriteResult writePng(const Picture& picture, FILE* stream)
{
    PngWriter png;
    WriteResult result;
    (result = png.OpenWriteStream(stream)) && (result = png.SetRGBPicture(picture, false))
        && (result = png.SetHeader(false, -1)) && (result = png.WriteInfo()) && (result = png.WriteRows())
        && (result = png.WriteEnd());
    return result;
}

WriteResult writeJpeg(const Picture& picture, int quality, FILE* stream)
{
    JpegWriteOptions options;
    options.quality = quality;
    const JpegWriteResult result = WriteJpeg(stream, picture, options);
    return result.ok() ? WriteResult {} : WriteResult::Failed(result.reason);
}

void appendBE32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendBE16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

QByteArray imageDescription(
    const char* codec, const char* name, const Picture& picture, int spatialQuality, quint32 dataSize)
{
    QByteArray d;
    appendBE32(d, kDescriptionBytes);
    d.append(codec, 4);
    appendBE32(d, 0); // reserved
    appendBE16(d, 0); // reserved
    appendBE16(d, 0); // data reference index
    appendBE16(d, 0); // version
    appendBE16(d, 0); // revision level
    appendBE32(d, 0); // vendor
    appendBE32(d, 0); // temporal quality
    appendBE32(d, quint32(spatialQuality));
    appendBE16(d, quint16(picture.Width()));
    appendBE16(d, quint16(picture.Height()));
    appendBE32(d, 72u << 16); // horizontal resolution, 16.16 fixed point
    appendBE32(d, 72u << 16); // vertical resolution
    appendBE32(d, dataSize);
    appendBE16(d, 1); // frame count
    QByteArray pascalName(32, '\0');
    const int nameLength = int(qstrlen(name));
    pascalName[0] = char(nameLength);
    pascalName.replace(1, nameLength, name);
    d.append(pascalName);
    appendBE16(d, 24); // depth
    appendBE16(d, 0xFFFF); // colour table id -1: none
    return d;
}

QByteArray atomHeader(const char* type, quint32 payloadSize)
{
    QByteArray header;
    appendBE32(header, kAtomHeaderBytes + payloadSize);
    header.append(type, 4);
    return header;
}

} // namespace

WriteResult Write(const Picture& picture, int compressionQuality, FILE* stream)
{
    const bool lossless = compressionQuality >= kLossless;
    const int jpegQuality = qBound(0, compressionQuality * 100 / kLossless, 100);
    // The atoms' sizes are known once the image is written: their headers go in last, over these zeros.
    if (WriteResult header = WriterFile::Write(stream, QByteArray(kImageDataOffset, '\0')); !header)
        return header;
    if (WriteResult image = lossless ? writePng(picture, stream) : writeJpeg(picture, jpegQuality, stream); !image)
        return image;
    const off_t end = ::ftello(stream);
    if (end < 0)
        return WriteResult::Failed(WriterFile::Reason(errno));
    // The pixel budget keeps an encoded image far below the 4 GiB that an atom's size can hold.
    const auto dataSize = quint32(end - kImageDataOffset);
    const QByteArray description = imageDescription(lossless ? "png " : "jpeg", lossless ? "PNG" : "Photo - JPEG",
        picture, lossless ? kLossless : qBound(0, compressionQuality, kLossless), dataSize);
    return WriterFile::WriteAt(
        stream, 0, atomHeader("idsc", kDescriptionBytes) + description + atomHeader("idat", dataSize));
}

} // namespace Codecs::QuickTimeImage
