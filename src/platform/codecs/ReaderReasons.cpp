/*
 * Builds the refusal texts that readers hand back through their reason argument, filling in sizes
 * and limits where a text has them.
 */
#include "platform/codecs/ReaderReasons.h"

#include "platform/Picture.h"

namespace ReaderReasons {

// The limits come from Picture's own constants, so the text follows when they change; the total is
// cut down to whole millions.
QString OverBudget(qint64 width, qint64 height)
{
    return QStringLiteral("The picture is %1 x %2 pixels, more than a picture can have: at most %3 pixels on a side "
                          "and %4 million in all")
        .arg(width)
        .arg(height)
        .arg(Picture::kMaxSide)
        .arg(Picture::kMaxPixels / 1'000'000);
}

QString FarTooSmall(qint64 width, qint64 height)
{
    return QStringLiteral("The file is far too small to hold the %1 x %2 pixels it declares").arg(width).arg(height);
}

QString FileTooLarge(qint64 maxBytes)
{
    constexpr qint64 kGiB = qint64(1) << 30;
    constexpr qint64 kMiB = qint64(1) << 20;
    // Whole multiples of 1,073,741,824 read as GB, others as MB rounded down: one and a half times
    // that gives 1536 MB.
    return maxBytes % kGiB == 0 ? QStringLiteral("The file is larger than %1 GB").arg(maxBytes / kGiB)
                                : QStringLiteral("The file is larger than %1 MB").arg(maxBytes / kMiB);
}

QString NotARegularFile()
{
    return QStringLiteral("Not a regular file");
}

QString NoPicture()
{
    return QStringLiteral("The file holds no picture");
}

QString CutShort()
{
    return QStringLiteral("The file is cut short before the end of its picture");
}

QString Empty()
{
    return QStringLiteral("The file is empty");
}

} // namespace ReaderReasons
