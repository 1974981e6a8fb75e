/*
 * Checks text that carries its encoding with it: which bytes count as valid in each encoding, and
 * how a change of tag differs from a change of bytes. DefineEncoding must leave the bytes alone,
 * while ConvertEncoding rewrites them so that the text stays the same.
 */
#include "platform/TaggedText.h"

#include <gtest/gtest.h>

using E = TaggedText::Encoding;

TEST(TaggedText, ValidityTestsPerEncoding)
{
    struct Case
    {
        // Literals with a zero byte in them are given with their length, since they would
        // otherwise end at the first zero.
        QByteArray bytes;
        E enc;
        bool valid;
    };
    // The refused UTF-8 rows are, in order, a sequence cut short, an overlong zero, a lone
    // surrogate, a value above U+10FFFF and a byte that UTF-8 does not use. In UTF-16 a high
    // surrogate must come before its low one, so D800 DC00 passes and the reverse does not.
    const Case cases[] = {
        { "", E::UTF8, true },
        { "h\xC3\xA9", E::UTF8, true },
        { "\xC3", E::UTF8, false },
        { "\xC0\x80", E::UTF8, false },
        { "\xED\xA0\x80", E::UTF8, false },
        { "\xF4\x90\x80\x80", E::UTF8, false },
        { "\xFF", E::UTF8, false },
        { QByteArray("a\0", 2), E::UTF16LE, true },
        { "abc", E::UTF16LE, false },
        { QByteArray("\x00\xD8\x00\xDC", 4), E::UTF16LE, true },
        { QByteArray("\x00\xDC\x00\xD8", 4), E::UTF16LE, false },
        { QByteArray("\xD8\x00", 2), E::UTF16BE, false },
        { "\xFF\xFE"
          "a",
            E::UTF16, false },
        { "\x80\x81\xFF", E::SystemDefault, true },
        { "x", E::None, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TaggedText::IsValid(c.bytes, c.enc), c.valid) << c.bytes.toHex().toStdString() << int(c.enc);
}

TEST(TaggedText, DefineKeepsBytesConvertTranscodes)
{
    const TaggedText latin(QByteArray("caf\xE9 \x80"), E::SystemDefault);
    EXPECT_EQ(latin.ToString(), QString::fromUtf8("café €"));
    const TaggedText utf8 = latin.ConvertEncoding(E::UTF8);
    EXPECT_EQ(utf8.GetEncoding(), E::UTF8);
    EXPECT_EQ(utf8.Bytes(), QByteArray("caf\xC3\xA9 \xE2\x82\xAC"));
    EXPECT_EQ(utf8.ConvertEncoding(E::SystemDefault), latin);
    EXPECT_EQ(latin.DefineEncoding(E::UTF8).Bytes(), latin.Bytes());

    const TaggedText untagged(QByteArray("\xE9"));
    EXPECT_EQ(untagged.ConvertEncoding(E::UTF8), untagged); // nothing to convert from

    // Under the plain UTF16 tag the leading FE FF selects big-endian order and is not part of the
    // text.
    const TaggedText be(QByteArray("\xFE\xFF\x00h\x00i", 6), E::UTF16);
    EXPECT_EQ(be.ToString(), "hi");
    EXPECT_EQ(TaggedText::FromString("hi").ConvertEncoding(E::UTF16LE).Bytes(), QByteArray("h\0i\0", 4));
}
