#include "platform/codecs/MacPaintWriter.h"

#include "platform/codecs/WritableImage.h"
#include "platform/codecs/WriterFile.h"
#include "platform/Interruption.h"
#include "platform/Picture.h"

#include <QDateTime>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace Codecs::MacPaint {

namespace {

constexpr int kMacBinaryBytes = 128;
constexpr int kHeaderBytes = 512;
constexpr int kRowBytes = kPageWidth / 8;

// CRC-16/XMODEM (polynomial 0x1021, start 0), the checksum of a MacBinary II header.
quint16 crc16(const char* data, int length)
{
    quint16 crc = 0;
    for (int i = 0; i < length; ++i) {
        crc ^= quint16(uchar(data[i]) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// The header of a MacBinary II envelope around a data fork of the given size.
QByteArray macBinaryHeader(quint32 dataForkSize)
{
    QByteArray out(kMacBinaryBytes, '\0');
    char* h = out.data();
    const QByteArray name = "Untitled";
    h[1] = char(name.size());
    std::copy(name.begin(), name.end(), h + 2);
    std::copy_n("PNTGMPNT", 8, h + 65); // file type and creator
    qToBigEndian(dataForkSize, h + 83);
    const quint32 macNow = quint32(QDateTime::currentSecsSinceEpoch() + 2082844800); // seconds since 1904
    qToBigEndian(macNow, h + 91); // created
    qToBigEndian(macNow, h + 95); // modified
    h[122] = char(129); // written as MacBinary II
    h[123] = char(129); // readable by MacBinary II readers
    qToBigEndian(crc16(h, 124), h + 124);
    return out;
}

// PackBits: a run of 2 to 128 equal bytes becomes (1 - n, byte); other bytes go as literals (n - 1, bytes).
void packBits(const uint8_t* in, int length, QByteArray& out)
{
    int i = 0;
    while (i < length) {
        int run = 1;
        while (i + run < length && run < 128 && in[i + run] == in[i])
            ++run;
        if (run >= 2) {
            out.append(char(1 - run));
            out.append(char(in[i]));
            i += run;
            continue;
        }
        int literal = 1;
        while (i + literal < length && literal < 128
            && !(i + literal + 1 < length && in[i + literal] == in[i + literal + 1]))
            ++literal;
        out.append(char(literal - 1));
        out.append(reinterpret_cast<const char*>(in + i), literal);
        i += literal;
    }
}

// The picture at the size it takes on the page: its own, or scaled down to fit.
PictureRef fitToPage(const Picture& picture)
{
    if (picture.Width() <= kPageWidth && picture.Height() <= kPageHeight)
        return nullptr;
    const QImage scaled
        = picture.Image().scaled(kPageWidth, kPageHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return Picture::FromImage(scaled);
}

} // namespace

WriteResult Write(const Picture& picture, FILE* stream)
{
    const PictureRef fitted = fitToPage(picture);
    const WritableImage image(fitted ? *fitted : picture, WritableImage::Alpha::Drop);
    const int left = (kPageWidth - image.Width()) / 2;
    const int top = (kPageHeight - image.Height()) / 2;

    // The envelope's header and the document's header go first as zeros; the latter stays so.
    if (WriteResult header = WriterFile::Write(stream, QByteArray(kMacBinaryBytes + kHeaderBytes, '\0')); !header)
        return header;
    quint32 dataForkSize = kHeaderBytes;
    QByteArray packed;
    packed.reserve(kRowBytes + 2);
    std::vector<uint8_t> luma(size_t(image.Width()));
    // Error carried to the current and the next row, with one guard cell on each side.
    std::vector<int> errorHere(size_t(image.Width()) + 2, 0);
    std::vector<int> errorNext(size_t(image.Width()) + 2, 0);
    uint8_t bits[kRowBytes];
    for (int row = 0; row < kPageHeight; ++row) {
        Interruption::Point();
        std::fill(std::begin(bits), std::end(bits), uint8_t(0));
        const int y = row - top;
        if (y >= 0 && y < image.Height()) {
            image.LumaRow(y, luma.data());
            std::fill(errorNext.begin(), errorNext.end(), 0);
            for (int x = 0; x < image.Width(); ++x) {
                const int value = luma[size_t(x)] + errorHere[size_t(x) + 1] / 16;
                const bool black = value < 128;
                const int error = value - (black ? 0 : 255);
                errorHere[size_t(x) + 2] += error * 7;
                errorNext[size_t(x)] += error * 3;
                errorNext[size_t(x) + 1] += error * 5;
                errorNext[size_t(x) + 2] += error;
                if (black) {
                    const int px = left + x;
                    bits[px / 8] |= uint8_t(0x80 >> (px % 8));
                }
            }
            std::swap(errorHere, errorNext);
        }
        packed.clear();
        packBits(bits, kRowBytes, packed);
        if (WriteResult written = WriterFile::Write(stream, packed); !written)
            return written;
        dataForkSize += quint32(packed.size());
    }
    const QByteArray padding((kMacBinaryBytes - dataForkSize % kMacBinaryBytes) % kMacBinaryBytes, '\0');
    const WriteResult padded = WriterFile::Write(stream, padding);
    return padded ? WriterFile::WriteAt(stream, 0, macBinaryHeader(dataForkSize)) : padded;
}

} // namespace Codecs::MacPaint
