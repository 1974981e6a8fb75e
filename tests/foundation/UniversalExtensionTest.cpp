/*
 * Checks small conversion helpers for integer lists, number texts, text encodings, URL escapes,
 * variant arrays and property lists, and the packed byte form of a window's dimensions. Each test
 * feeds literal input and compares the result with a literal, so the tables double as the list of
 * edge cases the helpers must keep. The tests share no state and may run in any order. Two of them
 * lean on the same rule: text of unknown encoding is repaired to UTF-8, whether it comes in as raw
 * bytes or out of URL escapes.
 */
#include "foundation/UniversalExtension.h"
#include "foundation/WindowDimensionsVBK.h"
#include "platform/Dictionary.h"

#include <gtest/gtest.h>

using namespace UniversalExtension;
using E = TaggedText::Encoding;

TEST(UniversalExtension, IntegerListsJoinAndSplit)
{
    EXPECT_EQ(JoinIntegerArrayVBK({ 3, -1, 20 }, ","), "3,-1,20");
    EXPECT_EQ(JoinIntegerArrayVBK({}, ","), "");
    EXPECT_TRUE(SplitIntegerArrayVBK("", ",").isEmpty());
    EXPECT_EQ(SplitIntegerArrayVBK("10.6.8", "."), QList<qint32>({ 10, 6, 8 }));
    // Each field keeps its place in the list: an empty or non-numeric one becomes 0, 2.9 is cut to
    // 2, and 9999999999 stops at the 32-bit maximum instead of wrapping.
    EXPECT_EQ(SplitIntegerArrayVBK("1,,x,2.9,-3,9999999999", ","), QList<qint32>({ 1, 0, 0, 2, -3, 2147483647 }));
    const QList<qint32> values { 5, 0, -42 };
    EXPECT_EQ(SplitIntegerArrayVBK(JoinIntegerArrayVBK(values, ","), ","), values);
}

TEST(UniversalExtension, SmallTextForms)
{
    EXPECT_EQ(ToEnglishVBK(true), "Yes");
    EXPECT_EQ(ToEnglishVBK(false), "No");
    // Padding fills up to two digits and does not aim at an even length, so 123 stays as it is.
    for (const auto& [in, out] : { std::pair { "", "00" }, { "A", "0A" }, { "FF", "FF" }, { "123", "123" } })
        EXPECT_EQ(HexPadVBK(in), out) << in;
}

TEST(UniversalExtension, NumberTexts)
{
    struct Case
    {
        double value;
        bool thousands;
        int decimals;
        const char* text;
    };
    // With decimals at -1 the text is as short as the value allows: 2.999 rounds to 3, and -0.004
    // to 0 without a minus sign. Whole numbers then stay ungrouped even when thousands is true,
    // while 1234567.25 is grouped. A count of 0 or more is exact, and -5 acts like 0.
    const Case cases[] = {
        { 3.0, false, -1, "3" },
        { -2.0, false, -1, "-2" },
        { 2.5, false, -1, "2.5" },
        { 2.999, false, -1, "3" },
        { 0.0, false, -1, "0" },
        { -0.004, false, -1, "0" },
        { 1234.5, false, -1, "1234.5" },
        { 1234567.891, true, 2, "1,234,567.89" },
        { 1234567.0, true, -1, "1234567" },
        { 1234567.25, true, -1, "1,234,567.25" },
        { -1234.5, true, 0, "-1,235" },
        { 2.5, false, 3, "2.500" },
        { 7.25, false, -5, "7" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToStringVBK(c.value, c.thousands, c.decimals).toStdString(), c.text)
            << c.value << " " << c.thousands << " " << c.decimals;
}

TEST(UniversalExtension, EnsureUtf8RepairsUnknownAndForeignText)
{
    // The length must be given, because a QByteArray built from the bare literal would end at the
    // NUL.
    const TaggedText tagged(QByteArray("a\0b", 3), E::UTF8);
    EXPECT_EQ(EnsureUTF8EncodingVBK(tagged), tagged) << "tagged UTF-8 keeps even its NUL bytes";

    const TaggedText plain(QByteArray("caf\xC3\xA9"));
    EXPECT_EQ(EnsureUTF8EncodingVBK(plain), TaggedText(plain.Bytes(), E::UTF8));

    // ASCII in UTF-16 is valid UTF-8 as well: taken as UTF-8, it loses its NUL bytes.
    EXPECT_EQ(EnsureUTF8EncodingVBK(TaggedText(QByteArray("h\0i\0", 4))).Bytes(), "hi");

    // Not UTF-8, an odd length rules out UTF-16: the system default encoding.
    EXPECT_EQ(EnsureUTF8EncodingVBK(TaggedText(QByteArray("\xE9t\xE9"))).ToString(), QString::fromUtf8("été"));

    // Invalid as UTF-8 but valid UTF-16LE.
    const TaggedText utf16(QByteArray("\xE9\x00\xFF\x00", 4));
    // The byte E9 opens a multi-byte UTF-8 sequence that 00 cannot continue, so UTF-8 fails; the
    // even length then allows the pairs E9 00 and FF 00 to be read as two characters.
    EXPECT_EQ(EnsureUTF8EncodingVBK(utf16).ToString(), QString::fromUtf8("éÿ"));

    const TaggedText foreign(QByteArray("\x80 5", 3), E::SystemDefault);
    const TaggedText converted = EnsureUTF8EncodingVBK(foreign);
    EXPECT_EQ(converted.GetEncoding(), E::UTF8);
    // The single byte 80 becomes the three UTF-8 bytes of the euro sign, so the content is
    // converted and not merely tagged anew.
    EXPECT_EQ(converted.Bytes(), "\xE2\x82\xAC 5");
}

TEST(UniversalExtension, UrlDecodingEndsInUtf8)
{
    // A plus sign stays a plus sign; only percent escapes are decoded.
    EXPECT_EQ(DecodingFromURLVBK("a%20b+c%C3%A9"), QString::fromUtf8("a b+cé"));
    // The escapes give three bytes that are not UTF-8, so they are read in the system default
    // encoding.
    EXPECT_EQ(DecodingFromURLVBK("%E9t%E9"), QString::fromUtf8("été"));
    EXPECT_EQ(DecodingFromURLVBK("x%00y"), "xy");
}

TEST(UniversalExtension, ArrayValuesOfTypedArrays)
{
    // A scalar is not wrapped into a list of one; like an invalid variant it gives an empty list.
    EXPECT_TRUE(ArrayValueVBK(QVariant(5)).isEmpty());
    EXPECT_TRUE(ArrayValueVBK(QVariant()).isEmpty());
    const QVariantList ints = ArrayValueVBK(QVariant::fromValue(QList<int> { 1, 2 }));
    ASSERT_EQ(ints.size(), 2);
    EXPECT_EQ(ints[1].typeId(), QMetaType::Int);

    const QVariantList nested = ArrayValueVBK(QVariantList { 7, QStringList { "a", "b" } });
    ASSERT_EQ(nested.size(), 2);
    // Inner lists are converted too: the QStringList inside comes back as a QVariantList.
    ASSERT_EQ(nested[1].typeId(), QMetaType::QVariantList);
    EXPECT_EQ(nested[1].toList()[1].toString(), "b");

    const QVariantList dicts = ArrayValueVBK(QVariant::fromValue(DictionaryList { Dictionary(), Dictionary() }));
    ASSERT_EQ(dicts.size(), 2);
    EXPECT_EQ(dicts[0].typeId(), qMetaTypeId<Dictionary>());
}

TEST(UniversalExtension, PropertyListArrayFromText)
{
    const PlistValue array = ToCFArrayVBK("<plist><array><integer>1</integer><string>x</string></array></plist>");
    ASSERT_EQ(array.GetKind(), PlistValue::Kind::Array);
    EXPECT_EQ(array.Items().size(), 2u);
    // Well-formed text whose top value is a dictionary gives null, just like text that does not
    // parse.
    EXPECT_TRUE(ToCFArrayVBK("<plist><dict/></plist>").IsNull());
    EXPECT_TRUE(ToCFArrayVBK("not a plist").IsNull());
}

TEST(WindowDimensionsVBK, PackedFormInBothByteOrders)
{
    WindowDimensionsVBK d;
    d.Top = 1;
    d.TopSet = true;
    d.Left = -2;
    // Four different bytes make a wrong byte order visible in the packed form.
    d.Height = 0x01020304;
    d.HeightSet = true;
    const QByteArray le = d.StringValue(true);
    const QByteArray be = d.StringValue(false);
    ASSERT_EQ(le.size(), 20);
    // A field takes five bytes, its 32-bit value and then its set flag. Top fills bytes 0 to 4 and
    // Height bytes 15 to 19; the byte order turns the value around but leaves the flag behind it.
    EXPECT_EQ(le.left(5), QByteArray("\x01\x00\x00\x00\x01", 5));
    EXPECT_EQ(be.left(5), QByteArray("\x00\x00\x00\x01\x01", 5));
    EXPECT_EQ(be.mid(15), QByteArray("\x01\x02\x03\x04\x01", 5));
    EXPECT_EQ(d.StringValue(true), le) << "reading the big-endian form leaves the structure as it was";

    for (bool little : { true, false }) {
        WindowDimensionsVBK back;
        back.SetStringValue(little, little ? le : be);
        EXPECT_EQ(back, d);
        EXPECT_EQ(back.StringValue(little), little ? le : be);
    }
    WindowDimensionsVBK twice = d;
    twice.EndianSwap();
    // The swap works on the structure itself: 1 becomes 0x01000000, and a second swap brings back
    // the start.
    EXPECT_EQ(twice.Top, 0x01000000);
    twice.EndianSwap();
    EXPECT_EQ(twice, d);
}
