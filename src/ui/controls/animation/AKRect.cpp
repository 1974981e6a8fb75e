/*
 * Converts the rectangle to and from a fixed byte image. Both directions list the fields in the
 * same order, which must stay matched.
 */
#include "ui/controls/animation/AKRect.h"

#include "platform/Exceptions.h"

#include <QtEndian>

namespace {

constexpr int ImageSize = 16;

} // namespace

QByteArray AKRect::StringValue(bool littleEndian) const
{
    QByteArray image(ImageSize, '\0');
    // A Left of 1 becomes 01 00 00 00 in little-endian order and 00 00 00 01 in big-endian order.
    const qint32 fields[] = { Left, Top, Width, Height };
    for (int i = 0; i < 4; ++i) {
        uchar* at = reinterpret_cast<uchar*>(image.data()) + i * 4;
        if (littleEndian)
            qToLittleEndian(fields[i], at);
        else
            qToBigEndian(fields[i], at);
    }
    return image;
}

void AKRect::StringValue(bool littleEndian, const QByteArray& value)
{
    // Checked before any field is written, so a refused image leaves the rectangle unchanged.
    if (value.size() != ImageSize)
        throw OutOfBoundsException(QStringLiteral("An AKRect image holds 16 bytes."));
    qint32* fields[] = { &Left, &Top, &Width, &Height };
    for (int i = 0; i < 4; ++i) {
        const uchar* at = reinterpret_cast<const uchar*>(value.constData()) + i * 4;
        *fields[i] = littleEndian ? qFromLittleEndian<qint32>(at) : qFromBigEndian<qint32>(at);
    }
}
