#pragma once

#include <QByteArray>
#include <QtGlobal>

// The animation kit's rectangle: an item's Left, Top, Width and Height, in that order. A value type.
struct AKRect
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Width = 0;
    qint32 Height = 0;

    // The 16-byte image of the four fields in order, each little-endian or big-endian.
    QByteArray StringValue(bool littleEndian) const;
    // Reads the image back; anything but 16 bytes raises OutOfBoundsException.
    void StringValue(bool littleEndian, const QByteArray& value);

    friend bool operator==(const AKRect&, const AKRect&) = default;
};
