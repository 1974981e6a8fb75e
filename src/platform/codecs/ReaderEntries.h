#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <optional>

// The entry points of a reader whose decoder reads a file whole (reduced for a box, where one is given) or only up
// to the end of its header. Format is the reader itself, with its decoder as
//   static bool Decode(const QString& path, Image& out, QString& reason, QSize reduceFor, bool headerOnly);
// hasMask and buffer are the header's fields that tell what a full read holds beside the picture: a mask, and the
// decoder's own buffer where it keeps one.
template <typename Format, typename Image, bool Image::*hasMask, qint64 Image::*buffer = nullptr> class ReaderEntries
{
public:
    // False with the library's reason when no picture comes out.
    static bool Read(const QString& path, Image& out, QString& reason, QSize reduceFor = {})
    {
        return Format::Decode(path, out, reason, reduceFor, false);
    }
    // The header's fields without the picture, whatever size it declares.
    static bool ReadHeader(const QString& path, Image& out, QString& reason)
    {
        return Format::Decode(path, out, reason, {}, true);
    }
    // The memory a full read of the file holds, from its header: the picture, its mask and the decoder's buffer.
    static std::optional<qint64> DecodingBytes(const QString& path)
    {
        Image header;
        QString reason;
        if (!ReadHeader(path, header, reason))
            return std::nullopt;
        const qint64 pixels = qint64(header.Width) * header.Height;
        qint64 bytes = pixels * 4 + (header.*hasMask ? pixels : 0);
        if constexpr (buffer != nullptr)
            bytes += header.*buffer;
        return bytes;
    }
};
