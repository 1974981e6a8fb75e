/*
 * Holds one fixed list of file name extensions and turns it into the file type a picker offers.
 * Images() builds its text from ReadableExtensions() on each call, so an extension added to the
 * list reaches the picker without a second edit.
 */
#include "job/ImageFileTypes.h"

namespace ImageFileTypes {

QStringList ReadableExtensions()
{
    // The entries are lower case and carry no dot. None may hold a semicolon, as Images() puts one
    // between neighbours.
    return {
        // Our own readers.
        QStringLiteral("jpg"),
        QStringLiteral("jpeg"),
        QStringLiteral("jpe"),
        QStringLiteral("png"),
        QStringLiteral("tif"),
        QStringLiteral("tiff"),
        QStringLiteral("gif"),
        QStringLiteral("giff"),
        // Camera raw files.
        QStringLiteral("raw"),
        QStringLiteral("dng"),
        QStringLiteral("cr2"),
        QStringLiteral("cr3"),
        QStringLiteral("nef"),
        QStringLiteral("arw"),
        QStringLiteral("orf"),
        QStringLiteral("rw2"),
        QStringLiteral("raf"),
        QStringLiteral("pef"),
        QStringLiteral("srw"),
        // Through ImageMagick.
        QStringLiteral("bmp"),
        QStringLiteral("dib"),
        QStringLiteral("jp2"),
        QStringLiteral("j2k"),
        QStringLiteral("psd"),
        QStringLiteral("pict"),
        QStringLiteral("pic"),
        QStringLiteral("pct"),
        QStringLiteral("mac"),
        QStringLiteral("tga"),
        QStringLiteral("tpic"),
        QStringLiteral("sgi"),
        QStringLiteral("webp"),
        QStringLiteral("heic"),
        QStringLiteral("heif"),
        QStringLiteral("avif"),
        QStringLiteral("ico"),
        QStringLiteral("pcx"),
        QStringLiteral("pbm"),
        QStringLiteral("pgm"),
        QStringLiteral("ppm"),
        QStringLiteral("pnm"),
        QStringLiteral("xbm"),
        QStringLiteral("xpm"),
        QStringLiteral("exr"),
        QStringLiteral("hdr"),
    };
}

FileType Images()
{
    // The second field is one string with a semicolon between extensions and none at either end:
    // it starts "jpg;jpeg;jpe" and finishes "exr;hdr".
    return { QStringLiteral("Image Files"), ReadableExtensions().join(u';') };
}

} // namespace ImageFileTypes
