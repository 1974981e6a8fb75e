/*
 * Packs four window bounds and their flags into a fixed 20-byte record and reads it back, both
 * directions walking the fields in the same Top, Left, Width, Height order.
 */
#include "foundation/WindowDimensionsVBK.h"

#include <QtEndian>

namespace {

constexpr int kSize = 20;

} // namespace

QByteArray WindowDimensionsVBK::StringValue(bool littleEndian) const
{
    QByteArray out(kSize, '\0');
    auto* p = reinterpret_cast<uchar*>(out.data());
    int offset = 0;
    for (const auto& [value, set] :
        { std::pair { Top, TopSet }, { Left, LeftSet }, { Width, WidthSet }, { Height, HeightSet } }) {
        if (littleEndian)
            qToLittleEndian(value, p + offset);
        else
            qToBigEndian(value, p + offset);
        // Each field takes five bytes, four for the integer and one for the flag, so Width starts
        // at 10 and its flag sits at 14.
        p[offset + 4] = set ? 1 : 0;
        offset += 5;
    }
    return out;
}

void WindowDimensionsVBK::SetStringValue(bool littleEndian, const QByteArray& bytes)
{
    // A longer text is accepted, and its bytes past the twentieth are ignored.
    if (bytes.size() < kSize)
        return;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    int offset = 0;
    for (const auto& [value, set] : { std::pair<qint32*, bool*> { &Top, &TopSet }, { &Left, &LeftSet },
             { &Width, &WidthSet }, { &Height, &HeightSet } }) {
        *value = littleEndian ? qFromLittleEndian<qint32>(p + offset) : qFromBigEndian<qint32>(p + offset);
        *set = p[offset + 4] != 0;
        offset += 5;
    }
}

void WindowDimensionsVBK::EndianSwap()
{
    for (qint32* value : { &Top, &Left, &Width, &Height })
        *value = qbswap(*value);
}
