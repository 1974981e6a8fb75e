#pragma once

#include <QByteArray>
#include <QtGlobal>

// The target bounds of a window: each side or size applies only when its flag is set.
struct WindowDimensionsVBK
{
    qint32 Top = 0;
    bool TopSet = false;
    qint32 Left = 0;
    bool LeftSet = false;
    qint32 Width = 0;
    bool WidthSet = false;
    qint32 Height = 0;
    bool HeightSet = false;

    // The packed 20-byte form: each Int32 followed by its flag byte (1 or 0), integers in the asked byte order.
    QByteArray StringValue(bool littleEndian) const;
    // Reads the packed form; a text shorter than 20 bytes leaves the structure unchanged.
    void SetStringValue(bool littleEndian, const QByteArray& bytes);
    // Reverses the byte order of the four integers; the flags stay.
    void EndianSwap();

    bool operator==(const WindowDimensionsVBK&) const = default;
};
