#include "platform/codecs/QuickTimeImageWriter.h"

#include "platform/codecs/JpegWriter.h"
#include "platform/codecs/PngWriter.h"
#include "platform/Picture.h"

#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace Codecs::QuickTimeImage {

namespace {

constexpr int kLossless = 1024;
constexpr int kDescriptionBytes = 86;

// Runs an encoder that writes to a stream into memory.
template <typename Encoder> QByteArray encodeToMemory(Encoder&& encode, QString* reason)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream) {
        *reason = QStringLiteral("No memory for the encoded image");
        return {};
    }
    const bool ok = encode(stream);
    const bool closed = std::fclose(stream) == 0;
    QByteArray data;
    if (ok && closed)
        data = QByteArray(buffer, qsizetype(size));
    else if (ok)
        *reason = QStringLiteral("No memory for the encoded image");
    std::free(buffer);
    return data;
}

QByteArray encodePng(const Picture& picture, QString* reason)
{
    return encodeToMemory(
        [&](FILE* stream) {
            PngWriter png;
            const bool ok = png.OpenWriteStream(stream) && png.SetRGBPicture(picture, false) && png.SetHeader(false, -1)
                && png.WriteInfo() && png.WriteRows() && png.WriteEnd();
            if (!ok)
                *reason = png.LastError();
            return ok;
        },
        reason);
}

QByteArray encodeJpeg(const Picture& picture, int quality, QString* reason)
{
    return encodeToMemory(
        [&](FILE* stream) {
            JpegWriteOptions options;
            options.quality = quality;
            const JpegWriteResult result = WriteJpeg(stream, picture, options);
            if (!result.ok())
                *reason = result.reason;
            return result.ok();
        },
        reason);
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

void appendAtom(QByteArray& out, const char* type, const QByteArray& payload)
{
    appendBE32(out, quint32(8 + payload.size()));
    out.append(type, 4);
    out.append(payload);
}

} // namespace

QByteArray Encode(const Picture& picture, int compressionQuality, QString* reason)
{
    const bool lossless = compressionQuality >= kLossless;
    const int jpegQuality = qBound(0, compressionQuality * 100 / kLossless, 100);
    const QByteArray data = lossless ? encodePng(picture, reason) : encodeJpeg(picture, jpegQuality, reason);
    if (data.isEmpty())
        return {};
    QByteArray file;
    file.reserve(16 + kDescriptionBytes + data.size());
    appendAtom(file, "idsc",
        imageDescription(lossless ? "png " : "jpeg", lossless ? "PNG" : "Photo - JPEG", picture,
            lossless ? kLossless : qBound(0, compressionQuality, kLossless), quint32(data.size())));
    appendAtom(file, "idat", data);
    return file;
}

} // namespace Codecs::QuickTimeImage
