// Which files that could not be added are told: those named or made like pictures, never plain text or programs.
#include "job/PictureLikeness.h"

#include <gtest/gtest.h>

namespace {

// The start of an ISO media file of the brand.
QByteArray isoMedia(const char* brand)
{
    // The explicit length keeps the three leading zero bytes, where a plain literal would end at
    // the first. The brand lands at offset 8, after the size and "ftyp".
    return QByteArray("\0\0\0\x18", 4) + "ftyp" + brand;
}

} // namespace

TEST(PictureLikeness, ByNameTakesPictureExtensionsInAnyCase)
{
    for (const char* name :
        { "/a/b.JPG", "/a/b.jpeg", "b.png", "scan.TIFF", "b.webp", "b.heic", "IMG_1.CR2", "b.dng", "b.psd", "b.tga" })
        EXPECT_TRUE(PictureLikeness::ByName(QString::fromLatin1(name))) << name;
    // Only the file name's last extension counts: "b.png.txt" is text, a folder called "a.png"
    // lends nothing to "file", and ".png" is a name without an extension.
    for (const char* name : { "/a/notes.txt", "README", ".png", "/a.png/file", "b.png.txt", "b.pdf", "b.jpgx" })
        EXPECT_FALSE(PictureLikeness::ByName(QString::fromLatin1(name))) << name;
}

TEST(PictureLikeness, ByContentTakesPictureSignatures)
{
    // Fourteen bytes of file header, then the next header's size, 0x28 or 40, little-endian at
    // offset 14.
    const QByteArray bitmap = QByteArray("BM") + QByteArray(12, '\0') + QByteArray("\x28\0\0\0", 4);
    for (const QByteArray& head : { QByteArray("\xFF\xD8\xFF\xE0", 4), QByteArray("\x89PNG\r\n\x1A\n\0\0", 10),
             QByteArray("GIF89a\1\0"), QByteArray("II*\0\x08", 5), QByteArray("MM\0*", 4), QByteArray("8BPS"),
             QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), isoMedia("heic"), isoMedia("avif"), bitmap })
        EXPECT_TRUE(PictureLikeness::ByContent(head)) << head.toHex().toStdString();
    // Only the size at offset 14 changes, from 40 to 120: the letters "BM" alone must not pass.
    QByteArray notBitmap = bitmap;
    notBitmap[14] = 'x';
    for (const QByteArray& head :
        { QByteArray("Meeting notes\n"), QByteArray("\x7F\x45LF\2\1\1", 7), QByteArray("%PDF-1.7"),
            QByteArray("BMW service dates\n"), notBitmap, isoMedia("isom"), QByteArray(), QByteArray(32, '\0') })
        EXPECT_FALSE(PictureLikeness::ByContent(head)) << head.toHex().toStdString();
}
