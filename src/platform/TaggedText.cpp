/*
 * Checks and converts tagged bytes, with QString as the middle form: ConvertEncoding() decodes the
 * source through ToString() and then encodes that text for the target. Windows-1252 goes through
 * the table and two helpers here, while the Unicode forms go through Qt's converters, picked by
 * qtEncoding(). IsValid() stands apart from both and walks the raw bytes with its own checks, so
 * it can refuse input that ToString() would still decode with replacement characters.
 */
#include "platform/TaggedText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

using Encoding = TaggedText::Encoding;

// Windows-1252 characters of the bytes 0x80-0x9F; the five undefined bytes keep their C1 control code.
constexpr char16_t kCp1252High[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Bytes outside 0x80-0x9F equal their code point, so just that range needs the table: 0x80 gives
// U+20AC, 0xE9 stays U+00E9.
QString decodeCp1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

// A character without a byte becomes '?', and one beyond U+FFFF, being two UTF-16 units, becomes
// two of them. U+0080 also gives '?', as the table holds U+20AC in its place, while U+0081 finds
// itself at index 1 and comes back as byte 0x81.
QByteArray encodeCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char b = '?';
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            b = char(u);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kCp1252High[k] == u)
                    b = char(0x80 + k);
        }
        out += b;
    }
    return out;
}

// The lead byte gives the length, the first payload bits and the smallest code point allowed; each
// continuation byte then shifts in six bits. E2 82 AC runs through 0x2 and 0x82 to 0x20AC.
bool validUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp, min;
        if ((b & 0xE0) == 0xC0)
            len = 2, cp = b & 0x1F, min = 0x80;
        else if ((b & 0xF0) == 0xE0)
            len = 3, cp = b & 0x0F, min = 0x800;
        else if ((b & 0xF8) == 0xF0)
            len = 4, cp = b & 0x07, min = 0x10000;
        else
            return false;
        // A sequence cut off by the end of the bytes must fail before the loop below reads past
        // them.
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms fall below min: C0 80 decodes to 0, under 0x80. Lead bytes F5-F7 pass the
        // mask above but end beyond 0x10FFFF.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

bool validUtf16(const QByteArray& bytes, bool bigEndian)
{
    if (bytes.size() % 2)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    bool expectLow = false;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const char16_t u = bigEndian ? char16_t(p[i] << 8 | p[i + 1]) : char16_t(p[i + 1] << 8 | p[i]);
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        // One test catches both faults: a low surrogate with no high one before it, and a high one
        // not followed by a low.
        if (expectLow != low)
            return false;
        expectLow = high;
    }
    // Still waiting here means the last unit was a high surrogate.
    return !expectLow;
}

bool validUtf32(const QByteArray& bytes, bool bigEndian)
{
    if (bytes.size() % 4)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        const char32_t u = bigEndian
            ? char32_t(p[i]) << 24 | char32_t(p[i + 1]) << 16 | char32_t(p[i + 2]) << 8 | p[i + 3]
            : char32_t(p[i + 3]) << 24 | char32_t(p[i + 2]) << 16 | char32_t(p[i + 1]) << 8 | p[i];
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return false;
    }
    return true;
}

// UTF-16 without a fixed order: a byte-order mark decides, else big-endian.
bool utf16IsBigEndian(const QByteArray& bytes)
{
    return !(bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE);
}

QStringConverter::Encoding qtEncoding(Encoding e, const QByteArray& bytes)
{
    switch (e) {
    case Encoding::UTF16LE:
        return QStringConverter::Utf16LE;
    case Encoding::UTF16BE:
        return QStringConverter::Utf16BE;
    case Encoding::UTF16:
        return utf16IsBigEndian(bytes) ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
    case Encoding::UTF32LE:
        return QStringConverter::Utf32LE;
    case Encoding::UTF32BE:
        return QStringConverter::Utf32BE;
    // None shares this case with UTF8. SystemDefault must be handled before the call, or it would
    // be converted as UTF-8.
    default:
        return QStringConverter::Utf8;
    }
}

} // namespace

TaggedText TaggedText::FromString(const QString& text)
{
    return TaggedText(text.toUtf8(), Encoding::UTF8);
}

QString TaggedText::ToString() const
{
    if (m_encoding == Encoding::SystemDefault)
        return decodeCp1252(m_bytes);
    // The byte-order mark of UTF-16 without a fixed order only tells the order; elsewhere it is a character.
    const auto flags
        = m_encoding == Encoding::UTF16 ? QStringConverter::Flag::Default : QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decoder(qtEncoding(m_encoding, m_bytes), flags);
    return decoder.decode(m_bytes);
}

TaggedText TaggedText::ConvertEncoding(Encoding target) const
{
    // An equal tag returns the bytes as they are, so malformed sequences are not replaced on this
    // path.
    if (m_encoding == Encoding::None || m_encoding == target)
        return *this;
    const QString text = ToString();
    if (target == Encoding::SystemDefault)
        return TaggedText(encodeCp1252(text), target);
    if (target == Encoding::None)
        return TaggedText(m_bytes, target);
    // UTF-16 without a fixed order is written big-endian with a byte-order mark.
    const auto flags = target == Encoding::UTF16 ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default;
    // Empty bytes carry no mark, so for UTF16 qtEncoding() picks big-endian.
    QStringEncoder encoder(qtEncoding(target, {}), flags);
    return TaggedText(encoder.encode(text), target);
}

bool TaggedText::IsValid(const QByteArray& bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::None:
        return false;
    case Encoding::UTF8:
        return validUtf8(bytes);
    case Encoding::UTF16LE:
        return validUtf16(bytes, false);
    case Encoding::UTF16BE:
        return validUtf16(bytes, true);
    case Encoding::UTF16:
        return validUtf16(bytes, utf16IsBigEndian(bytes));
    case Encoding::UTF32LE:
        return validUtf32(bytes, false);
    case Encoding::UTF32BE:
        return validUtf32(bytes, true);
    case Encoding::SystemDefault:
        return true;
    }
    return false;
}
