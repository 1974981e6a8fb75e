#include "job/PictureLikeness.h"

#include "platform/codecs/ReaderFile.h"
#include "platform/TextCompare.h"

#include <QFileInfo>
#include <QSet>

#include <unistd.h>

namespace {

const QSet<QString>& pictureExtensions()
{
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const char* e :
            { "jpg", "jpeg", "jpe", "jfif", "png", "apng", "tif", "tiff", "gif", "giff", "bmp", "dib", "jp2", "j2k",
                "jpf", "jpx", "mac", "pic", "pict", "pct", "psd", "psb", "qti", "qtif", "sgi", "rgb", "tga", "tpic",
                "webp", "heic", "heif", "avif", "jxl", "ico", "cur", "pcx", "pbm", "pgm", "ppm", "pnm", "pam", "xpm",
                "xbm", "exr", "hdr", "dds", "svg", "svgz", "raw", "dng", "cr2", "cr3", "crw", "nef", "nrw", "arw",
                "srf", "sr2", "orf", "rw2", "raf", "pef", "srw", "x3f", "erf", "kdc", "dcr", "mrw", "3fr" })
            set.insert(QString::fromLatin1(e));
        return set;
    }();
    return extensions;
}

struct PictureSignature
{
    int offset;
    QByteArray bytes;
};

// Signatures long enough that text or a program does not start with them by chance.
const PictureSignature kPictureSignatures[] = {
    { 0, QByteArray("\xFF\xD8\xFF", 3) }, // JPEG
    { 0, QByteArray("\x89PNG\r\n\x1A\n", 8) },
    { 0, QByteArray("GIF87a") },
    { 0, QByteArray("GIF89a") },
    { 0, QByteArray("II*\0", 4) }, // TIFF and the camera raw formats built on it
    { 0, QByteArray("MM\0*", 4) },
    { 0, QByteArray("II+\0", 4) }, // BigTIFF
    { 0, QByteArray("MM\0+", 4) },
    { 0, QByteArray("IIRO") }, // Olympus raw
    { 0, QByteArray("IIU\0", 4) }, // Panasonic raw
    { 0, QByteArray("FUJIFILMCCD-RAW") },
    { 0, QByteArray("8BPS") }, // Photoshop
    { 8, QByteArray("WEBP") },
    { 0, QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12) }, // JPEG 2000
    { 0, QByteArray("\xFF\x4F\xFF\x51", 4) }, // JPEG 2000 code stream
    { 0, QByteArray("\0\0\0\x0CJXL \r\n\x87\n", 12) }, // JPEG XL
    { 0, QByteArray("\xFF\x0A", 2) },
    { 0, QByteArray("\x76\x2F\x31\x01", 4) }, // OpenEXR
    { 0, QByteArray("#?RADIANCE") },
    { 0, QByteArray("DDS ") },
    { 0, QByteArray("\x01\xDA\x01", 3) }, // SGI, run-length or verbatim with one byte a sample
    { 0, QByteArray("\x01\xDA\x00", 3) },
};

// HEIF, AVIF and Canon's CR3 are ISO media files of their own brands.
bool isoMediaPicture(const QByteArray& head)
{
    if (head.mid(4, 4) != "ftyp")
        return false;
    const QByteArray brand = head.mid(8, 4);
    for (const char* b : { "heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif", "avis", "crx " })
        if (brand == b)
            return true;
    return false;
}

// "BM" alone starts too many texts: a bitmap's header size follows at byte 14.
bool bitmapHeader(const QByteArray& head)
{
    if (!head.startsWith("BM") || head.size() < 18)
        return false;
    const auto byte = [&head](int i) { return quint32(quint8(head.at(i))); };
    const quint32 headerSize = byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24;
    for (quint32 known : { 12u, 40u, 52u, 56u, 64u, 108u, 124u })
        if (headerSize == known)
            return true;
    return false;
}

constexpr int kHeadBytes = 32;

} // namespace

namespace PictureLikeness {

bool ByName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && pictureExtensions().contains(TextCompare::FoldAscii(name.mid(dot + 1)));
}

bool ByContent(const QByteArray& head)
{
    for (const PictureSignature& s : kPictureSignatures)
        if (head.mid(s.offset, s.bytes.size()) == s.bytes)
            return true;
    return isoMediaPicture(head) || bitmapHeader(head);
}

bool LooksLikePicture(const QString& path)
{
    if (ByName(path))
        return true;
    QString reason;
    const int fd = ReaderFile::OpenRegular(path, reason);
    if (fd < 0)
        return false;
    QByteArray head(kHeadBytes, '\0');
    const ssize_t got = ::read(fd, head.data(), size_t(head.size()));
    ::close(fd);
    head.truncate(qMax<qsizetype>(got, 0));
    return ByContent(head);
}

} // namespace PictureLikeness
