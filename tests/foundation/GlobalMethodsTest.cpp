/*
 * Checks the small conversion helpers by table: truth values, version order, placeholder filling
 * and date text. Most tests loop over rows of input and expected result and print the input when a
 * row fails. The random source is the exception, as it is state shared by the whole process and
 * has to be created and released in order.
 */
#include "foundation/GlobalMethods.h"
#include "foundation/ExtensionDate.h"
#include "foundation/GlobalLocalization.h"

#include <gtest/gtest.h>

using namespace GlobalMethods;

TEST(GlobalMethods, CBool)
{
    // A number written as text counts by its value, so "0.0" is false just as "0" is, and letter
    // case does not matter.
    for (const QVariant& no : { QVariant(QString()), QVariant("false"), QVariant("No"), QVariant("OFF"), QVariant("0"),
             QVariant("0.0"), QVariant(0), QVariant(0.0), QVariant(false) })
        EXPECT_FALSE(CBool(no)) << no.toString().toStdString();
    // Text that is neither a number nor a known word is true, as "abc" shows, and so is a negative
    // number.
    for (const QVariant& yes : { QVariant("1"), QVariant("yes"), QVariant("true"), QVariant("on"), QVariant("2"),
             QVariant("abc"), QVariant(-1), QVariant(true) })
        EXPECT_TRUE(CBool(yes)) << yes.toString().toStdString();
}

TEST(GlobalMethods, CompareVersions)
{
    struct Case
    {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        { "1.2", "1.2.0", 0 },
        { "1.10", "1.9", 1 },
        { "1.9", "1.10", -1 },
        { "2.0.1.5", "2.0.1.9", 0 },
        { "", "0.0.0", 0 },
        { "3", "2.9.9", 1 },
        { "2.0b", "2.0.1", -1 },
        { "10.0.0", "9.99.99", 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST(GlobalMethods, MasterRandomExistsBetweenCreateAndRelease)
{
    // This holds only if no earlier test in the process left the source created, which is why the
    // test ends with a release.
    EXPECT_EQ(MasterRandom(), nullptr);
    CreateMasterRandom();
    EXPECT_NE(MasterRandom(), nullptr);
    ReleaseMasterRandom();
    EXPECT_EQ(MasterRandom(), nullptr);
}

TEST(GlobalLocalization, LocalizeFillsPlaceholdersPassByPass)
{
    using GlobalLocalization::LocalizeVBK;
    struct Case
    {
        const char* templ;
        QStringList values;
        const char* text;
    };
    // Pass n replaces each "^n" in the result of the pass before. So "^0" becomes "^1" and then
    // "x", and in "^10" pass 1 already takes the "^1", leaving "b0" with nothing for pass 10 to
    // find.
    const Case cases[] = {
        { "^0 of ^1", { "3", "5" }, "3 of 5" },
        { "^0 of ^1", {}, "^0 of ^1" },
        { "^0 of ^1", { "3" }, "3 of ^1" },
        { "^0, ^0!", { "hi" }, "hi, hi!" },
        { "^0", { "^1", "x" }, "x" },
        { "^10", { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k" }, "b0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizeVBK(c.templ, c.values).toStdString(), c.text) << c.templ;
    EXPECT_EQ(LocalizeVBK("^0/^1", "a", QString("b")), "a/b");
}

TEST(ExtensionDate, Iso8601IsTheInstantInUtc)
{
    struct Case
    {
        int y, mo, d, h, mi, s;
        double offset;
        const char* text;
    };
    // The fields are local time and the offset is in hours, taken off to reach UTC: 00:15 at 5.5
    // becomes 18:45 on the day before, and 23:30 at -5 moves into the next year.
    const Case cases[] = {
        { 2015, 3, 4, 5, 6, 7, 1, "20150304T040607Z" },
        { 2014, 12, 31, 23, 30, 0, -5, "20150101T043000Z" },
        { 2000, 2, 29, 0, 0, 0, 0, "20000229T000000Z" },
        { 2020, 6, 1, 0, 15, 0, 5.5, "20200531T184500Z" },
    };
    for (const Case& c : cases) {
        Date date(0, c.offset);
        date.SetFields(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(ExtensionDate::ToISO8601VBK(date).toStdString(), c.text);
    }
}

TEST(ExtensionDate, NiceDateAddsTheAskedTime)
{
    Date date(0, 0);
    date.SetFields(2015, 3, 4, 17, 6, 7);
    const QString day = ExtensionDate::NiceDateVBK(date, true, false);
    // Without a time the second argument makes no difference; with one, true picks the short form
    // and false the long.
    EXPECT_EQ(ExtensionDate::NiceDateVBK(date, false, false), day);
    EXPECT_EQ(ExtensionDate::NiceDateVBK(date, true, true), day + ' ' + ExtensionDate::ShortTime(date));
    EXPECT_EQ(ExtensionDate::NiceDateVBK(date, false, true), day + ' ' + ExtensionDate::LongTime(date));
    // The hour is 17 and the minute 6, so "07" can only come from the seconds.
    EXPECT_TRUE(ExtensionDate::LongTime(date).contains("07")) << "the long time shows seconds";
}
