/*
 * Covers the conversions between numbers and text in both directions: Val and IsNumeric read, Str,
 * Format and CStr write. Val takes as much of the start as makes a number, while IsNumeric accepts
 * only text that is a number throughout, so the two disagree on input such as "12abc".
 */
#include "platform/NumberText.h"
#include "platform/Color.h"
#include "platform/Date.h"

#include <gtest/gtest.h>

using namespace NumberText;

TEST(NumberText, ValReadsTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // Reading stops at the first character that can't continue the number: "1,000" gives 1, and
    // "1e" gives 1 because the exponent has no digits. With a prefix the base changes: &hFF is 15
    // * 16 + 15 = 255 and &o17 is 8 + 7 = 15.
    const Case cases[] = {
        { "", 0 },
        { "abc", 0 },
        { "  42", 42 },
        { "-3.5kg", -3.5 },
        { "+7", 7 },
        { ".5", 0.5 },
        { "1e3", 1000 },
        { "2E-2x", 0.02 },
        { "1e", 1 },
        { "1,000", 1 },
        { "10.6.8", 10.6 },
        { "&hFF", 255 },
        { "&b101", 5 },
        { "&o17", 15 },
        { "&h", 0 },
        { "-", 0 },
        { "8080", 8080 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(NumberText, IsNumericWantsTheWholeText)
{
    for (const char* yes : { "0", "8080", " 12 ", "-1.5", "1e5", "&hFF", ".5" })
        EXPECT_TRUE(IsNumeric(QString(yes))) << yes;
    for (const char* no : { "", " ", "abc", "12abc", "1,000", "-", "&h", "1e" })
        EXPECT_FALSE(IsNumeric(QString(no))) << no;
    EXPECT_TRUE(IsNumeric(QVariant(3.5)));
    // A truth value is not a number, even though it converts to one.
    EXPECT_FALSE(IsNumeric(QVariant(true)));
}

TEST(NumberText, StrReadsBackToTheSameValue)
{
    for (double v : { 0.0, -0.0, 3.0, -2.0, 2.5, 0.1, 1.0 / 3.0, 1e20, 1e-7, 123456789.125, -4.2e-300 }) {
        // The comparison is exact, so Str must write enough digits to restore values such as 1.0 /
        // 3.0.
        EXPECT_EQ(Val(Str(v)), v == 0 ? 0.0 : v) << Str(v).toStdString();
        // Val stops at a comma, so a decimal comma would lose the fraction.
        EXPECT_FALSE(Str(v).contains(',')) << v;
    }
    EXPECT_EQ(Str(3.0), "3");
    EXPECT_EQ(Str(-0.0), "0");
    EXPECT_EQ(Str(-17), "-17");
}

TEST(NumberText, FormatFollowsThePattern)
{
    struct Case
    {
        double value;
        const char* pattern;
        const char* text;
    };
    // The point stays even when no optional digit follows, hence "3.". As a double, 1.005 lies
    // slightly below its written value, yet must give 1.01. A value that rounds to zero drops its
    // sign, as -0.001 does.
    const Case cases[] = {
        { 3, "-#", "3" },
        { -2, "-#", "-2" },
        { 0, "-#", "0" },
        { 2.5, "-0.##", "2.5" },
        { 3, "-0.##", "3." },
        { 2.999, "-0.##", "3." },
        { 1.005, "-0.##", "1.01" },
        { -0.001, "-0.##", "0." },
        { 2.125, "0.00", "2.13" },
        { 1234567.891, "-###,###,###,###,###,###,##0.00", "1,234,567.89" },
        { 999.5, "-###,##0", "1,000" },
        { 12, "0000", "0012" },
        { 7, "00", "07" },
        { -1.5, "0.0", "-1.5" },
        { 5, "+0", "+5" },
        { 25, "0\\%", "25%" },
        { 0.5, "#.##", ".5" },
        { 1536, "-###,###,###,###,###,###,##0.0", "1,536.0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(NumberText, CStrOfEachValueKind)
{
    EXPECT_EQ(CStr(QVariant()), "");
    EXPECT_EQ(CStr(true), "True");
    EXPECT_EQ(CStr(false), "False");
    EXPECT_EQ(CStr(42), "42");
    EXPECT_EQ(CStr(qint64(1) << 40), "1099511627776");
    EXPECT_EQ(CStr(2.5), "2.5");
    EXPECT_EQ(CStr(QString("x")), "x");
    // Eight hexadecimal digits with leading zeros: 255 is FF and 1 is 01.
    EXPECT_EQ(CStr(QVariant::fromValue(Color::RGB(255, 0, 1))), "&h00FF0001");
    Date d(0, 0);
    d.SetFields(2015, 3, 4, 5, 6, 7);
    EXPECT_EQ(CStr(QVariant::fromValue(d)), "2015-03-04 05:06:07");
}
