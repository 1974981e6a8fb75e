#pragma once

// Helpers shared by the writer tests: pictures to write, and ways to look into what was written.

#include "platform/MagickSetup.h"
#include "platform/Picture.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <Magick++.h>

#include <sys/resource.h>
#include <vector>

namespace WriterTest {

// A picture with smooth gradients and hard edges, optionally with a mask that is opaque on the left, clear on the
// right and graded in between.
inline PictureRef MakePicture(int width, int height, bool withMask)
{
    PictureRef pic = Picture::New(width, height);
    for (int y = 0; y < height; ++y) {
        auto* px = reinterpret_cast<QRgb*>(pic->Image().scanLine(y));
        for (int x = 0; x < width; ++x)
            px[x] = qRgb((x * 255) / qMax(1, width - 1), (y * 255) / qMax(1, height - 1), ((x / 4 + y / 4) % 2) * 200);
    }
    if (withMask) {
        QImage mask(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask.scanLine(y)[x] = uchar((x * 255) / qMax(1, width - 1));
        pic->SetMask(mask);
    }
    return pic;
}

// While it lives, no file of the process may grow past `bytes`: a write beyond fails (EFBIG) as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        const rlimit limit { bytes, m_previous.rlim_max };
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_previous); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous {};
};

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// ImageMagick's own view of a file's first image: "format width height" (empty when it cannot read the file).
inline QString Identify(const QString& path, const QString& format = {})
{
    QProcess p;
    p.start("identify", { "-format", "%m %w %h", (format.isEmpty() ? QString() : format + ":") + path + "[0]" });
    p.waitForFinished(TestSupport::kHangGuardMs);
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed() : QString();
}

inline void EnsureMagick()
{
    MagickSetup::Initialize();
}

// Decodes a file (one frame of it) with ImageMagick into an ARGB32 image (null when it cannot).
inline QImage DecodeWithMagick(const QByteArray& data, const QString& format = {}, size_t frame = 0)
{
    EnsureMagick();
    try {
        Magick::Image image;
        image.subImage(frame);
        image.subRange(1);
        if (!format.isEmpty())
            image.magick(format.toStdString());
        image.read(Magick::Blob(data.constData(), size_t(data.size())));
        image.depth(8);
        image.magick("RGBA");
        Magick::Blob pixels;
        image.write(&pixels);
        const int w = int(image.columns()), h = int(image.rows());
        if (pixels.length() != size_t(w) * size_t(h) * 4)
            return {};
        return QImage(static_cast<const uchar*>(pixels.data()), w, h, w * 4, QImage::Format_RGBA8888)
            .convertToFormat(QImage::Format_ARGB32);
    } catch (const std::exception&) {
        return {};
    }
}

// The largest difference of any channel (alpha included) between two images of the same size; the first pixel
// where it occurs goes to *where.
inline int MaxChannelDifference(const QImage& a, const QImage& b, QString* where = nullptr)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d = qMax(qMax(qAbs(qRed(p[col]) - qRed(q[col])), qAbs(qGreen(p[col]) - qGreen(q[col]))),
                qMax(qAbs(qBlue(p[col]) - qBlue(q[col])), qAbs(qAlpha(p[col]) - qAlpha(q[col]))));
            if (d > worst) {
                if (worst == 0 && where)
                    *where = QStringLiteral("(%1, %2)").arg(col).arg(row);
                worst = d;
            }
        }
    }
    return worst;
}

struct Chunk
{
    QByteArray type;
    QByteArray data;
};

// The chunks of a PNG file in order (empty when the signature is wrong or a length runs past the end).
inline std::vector<Chunk> PngChunks(const QByteArray& file)
{
    std::vector<Chunk> chunks;
    if (!file.startsWith("\x89PNG\r\n\x1a\n"))
        return chunks;
    qsizetype at = 8;
    while (at + 12 <= file.size()) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (at + 12 + qsizetype(length) > file.size())
            return {};
        chunks.push_back({ file.mid(at + 4, 4), file.mid(at + 8, length) });
        at += 12 + length;
    }
    return chunks;
}

// The marker segments of a JPEG file before its image data: marker code and payload.
inline std::vector<std::pair<int, QByteArray>> JpegSegments(const QByteArray& file)
{
    std::vector<std::pair<int, QByteArray>> segments;
    qsizetype at = 2;
    while (at + 4 <= file.size() && uchar(file[at]) == 0xFF) {
        const int marker = uchar(file[at + 1]);
        const int length = qFromBigEndian<quint16>(file.constData() + at + 2);
        segments.emplace_back(marker, file.mid(at + 4, length - 2));
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

} // namespace WriterTest
