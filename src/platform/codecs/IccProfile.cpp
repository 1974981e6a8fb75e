/*
 * Reads big-endian fields from the fixed 128-byte profile header, once the size, signature and tag
 * count agree.
 */
#include "platform/codecs/IccProfile.h"

#include <QtEndian>

namespace {

constexpr qsizetype kHeaderBytes = 128;

quint32 be32At(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

bool wellFormed(const QByteArray& profile)
{
    // The four extra bytes hold the tag count read below.
    if (profile.size() < kHeaderBytes + 4 || be32At(profile, 0) != quint32(profile.size()))
        return false;
    if (profile.mid(36, 4) != "acsp")
        return false;
    const quint32 tags = be32At(profile, kHeaderBytes);
    // Tag entries take 12 bytes each: 168 bytes leave room for (168 - 132) / 12 = 3, so a count of
    // 4 fails.
    return tags <= quint32((profile.size() - kHeaderBytes - 4) / 12);
}

} // namespace

namespace IccProfile {

QByteArray ColorSpace(const QByteArray& profile)
{
    return wellFormed(profile) ? profile.mid(16, 4) : QByteArray();
}

bool FitsRgb(const QByteArray& profile)
{
    return ColorSpace(profile) == "RGB ";
}

quint32 RenderingIntent(const QByteArray& profile)
{
    return wellFormed(profile) ? be32At(profile, 64) : 0;
}

} // namespace IccProfile
