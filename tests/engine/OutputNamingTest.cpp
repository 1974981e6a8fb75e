/*
 * Checks how output files are named, mostly with tables that pair an input with the exact text
 * expected. FixFileName makes a name usable as a single path component, and FitName keeps it
 * within 255 bytes together with its extension. NewNameCandidate numbers a name that is taken, and
 * NewNameOrigin reads such a name back. OutputFileName joins the variables of
 * GetExtraFileNameVariable, the preset's text and the extension of the output kind, then applies
 * the same cleaning and limit. The time is passed in, so no result depends on the clock.
 */
#include "engine/OutputNaming.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using namespace OutputNaming;

namespace {

// The month and the day both have one digit, so that the tests can tell whether they are padded.
QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2026, 3, 7), QTime(h, m, s));
}

} // namespace

TEST(OutputNaming, FixFileNameMakesTheBaseSafeAndKeepsTheExtension)
{
    struct Case
    {
        QString in;
        bool webSafe;
        QString out;
    };
    // Slashes, colons and the null character each become a dot, so "../../etc" turns into six dots
    // and "etc", one name without folders. A name of dots alone would mean a folder, so its dots
    // become underscores, and an empty name becomes one underscore. Web-safe names are then
    // percent-encoded byte by byte in UTF-8, which is why the accented letter gives two escapes.
    const Case cases[] = {
        { "10:15:30.png", false, "10.15.30.png" },
        { "a/b.jpg", false, "a.b.jpg" },
        { "../../etc/passwd.png", false, "......etc.passwd.png" },
        { QString("nul") + QChar(0) + "x.png", false, "nul.x.png" },
        { "17/12/2026", false, "17.12.2026" },
        { "my photo:1.tiff", true, "my%20photo.1.tiff" },
        { "a/b c.png", true, "a.b%20c.png" },
        { "caf\u00e9.jpg", true, "caf%C3%A9.jpg" },
        { "x.a/b", false, "x.a.b" }, // a separator never survives, not even in the extension
        { ".", false, "_" },
        { "..", false, "__" },
        { "", false, "_" },
        { "a.b.c.tif", false, "a.b.c.tif" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixFileName(c.in, c.webSafe), c.out) << qPrintable(c.in);
}

TEST(OutputNaming, NamesAreCutTo255Utf8BytesAtACharacterBoundary)
{
    // ASCII: exactly the first 251 characters and the extension.
    const QString ascii(300, u'n');
    // 255 bytes less the 4 of ".jpg" leave 251.
    EXPECT_EQ(FitName(ascii, ".jpg"), ascii.left(251) + ".jpg");
    EXPECT_EQ(FitName("short", ".jpg"), "short.jpg");

    // Two-byte characters: 125 of them (250 bytes) fit before ".jpg", the 126th would split past 255.
    const QString accents(200, QChar(0x00e9));
    const QString fitted = FitName(accents, ".jpg");
    EXPECT_EQ(fitted, accents.left(125) + ".jpg");
    EXPECT_LE(fitted.toUtf8().size(), 255);

    // A surrogate pair (4 bytes) is never split.
    QString emoji;
    for (int i = 0; i < 80; ++i)
        emoji += QString::fromUcs4(U"\U0001F600");
    const QString cut = FitName(emoji, ".png");
    // 62 characters take 248 bytes and the extension 4, 252 in all. A 63rd would make 256.
    EXPECT_EQ(cut.toUtf8().size(), 4 * 62 + 4);
    // Counted from the end, this is the last unit before the four of ".png". A high surrogate
    // there would have lost its other half.
    EXPECT_FALSE(cut.at(cut.size() - 5).isHighSurrogate());
}

TEST(OutputNaming, WebSafeEncodingThatGrowsTooLongIsCutOutsideAnEscape)
{
    const QString name = QString(84, u'a') + QString(100, u' ') + ".png"; // 84 + 300 bytes once encoded
    // Unencoded, the name has 188 bytes and would fit, so the cut has to come after the encoding.
    // Of the 251 bytes before ".png", 84 are letters and 55 whole escapes take 165; the 2 left
    // over stay unused, since they would hold only part of an escape.
    const QString fixed = FixFileName(name, true);
    EXPECT_LE(fixed.toUtf8().size(), 255);
    EXPECT_TRUE(fixed.endsWith("%20.png")) << qPrintable(fixed);
    EXPECT_TRUE(fixed.startsWith(QString(84, u'a') + "%20"));
}

TEST(OutputNaming, NewNameCandidatesNumberFromTheTakenNameAndFitTheLimit)
{
    EXPECT_EQ(NewNameCandidate("photo.png", 1), "photo.1.png");
    EXPECT_EQ(NewNameCandidate("photo.png", 2), "photo.2.png");
    EXPECT_EQ(NewNameCandidate("README", 3), "README.3");
    const QString longBase(260, u'p');
    // The base gives way, not the number: ".12.png" takes 7 characters, which leaves 248 of the
    // 260.
    const QString candidate = NewNameCandidate(longBase + ".png", 12);
    EXPECT_EQ(candidate.size(), 255);
    EXPECT_TRUE(candidate.endsWith("p.12.png"));
}

// A New Name candidate gives back the name and number it was made from; any other name gives nothing.
TEST(OutputNaming, ANewNameCandidateTellsTheNameAndNumberItCameFrom)
{
    struct Case
    {
        QString name;
        std::optional<std::pair<QString, int>> origin;
    };
    const QString longBase(260, u'p');
    // Only the last number is taken off, so "photo.1.2.png" leads back to "photo.1.png". For a
    // name that was cut, the origin is the shortened base. Numbers that counting from 1 would not
    // write, such as 03, 0 or -1, are not accepted, nor is a number with no name before it.
    const Case cases[] = {
        { "photo.3.png", std::pair { QString("photo.png"), 3 } },
        { "README.3", std::pair { QString("README"), 3 } },
        { "photo.1.2.png", std::pair { QString("photo.1.png"), 2 } },
        { NewNameCandidate(longBase + ".png", 12), std::pair { QString(248, u'p') + ".png", 12 } }, // cut to the limit
        { "photo.png", std::nullopt },
        { "photo.03.png", std::nullopt },
        { "photo.0.png", std::nullopt },
        { "photo.-1.png", std::nullopt },
        { ".3", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewNameOrigin(c.name), c.origin) << qPrintable(c.name);
}

TEST(OutputNaming, RenameVariables)
{
    // Hour, minute and second are all below ten, so a missing leading zero would show.
    const QDateTime now = at(9, 5, 7);
    struct Case
    {
        int kind;
        int index;
        int lastIndex;
        QString text;
    };
    // The index counts from 0: kind 1 shows 2 and 9 as "3 of 10", while kind 2 shows the index
    // itself. Kinds 3 to 5 are padded to two digits, but the day and month of 8 and 9 are not.
    // Kind 0 and numbers without a meaning give an empty text.
    const Case cases[] = {
        { 0, 2, 9, "" },
        { 1, 2, 9, "3 of 10" },
        { 1, 0, 0, "1 of 1" },
        { 2, 0, 4, "0" },
        { 2, 3, 4, "3" },
        { 3, 0, 0, "09" },
        { 4, 0, 0, "05" },
        { 5, 0, 0, "07" },
        { 8, 0, 0, "7" },
        { 9, 0, 0, "3" },
        { 10, 0, 0, "2026" },
        { 11, 0, 0, "" },
        { -1, 0, 0, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetExtraFileNameVariable(c.kind, c.index, c.lastIndex, now), c.text) << c.kind;
}

TEST(OutputNaming, OutputFileNames)
{
    struct Case
    {
        bool rename;
        qint32 prepend;
        QString fileName;
        qint32 append;
        bool webSafe;
        QString source;
        qint32 kind;
        int index;
        int lastIndex;
        QString out;
    };
    const QString n300(300, u'n');
    // With renaming on, the source name is ignored and the parts are joined in order: variable 2,
    // "-" and nothing give "0-". With it off, the last extension of the source is replaced, or
    // added where there is none. Either way the kind decides the extension: 1 png, 2 jpg, 4 tiff,
    // 11 jp2.
    const Case cases[] = {
        { true, 0, "image ", 1, false, "x.tif", 1, 2, 9, "image 3 of 10.png" },
        { true, 2, "-", 0, false, "x.tif", 2, 0, 0, "0-.jpg" },
        { true, 0, n300, 0, false, "x.tif", 2, 0, 0, n300.left(251) + ".jpg" },
        { true, 0, "../up/a:b", 0, false, "x.tif", 4, 0, 0, "...up.a.b.tiff" },
        { true, 0, "my photo", 0, true, "x.tif", 1, 0, 0, "my%20photo.png" },
        { false, 0, "", 0, false, "a.b.c.tif", 1, 0, 0, "a.b.c.png" },
        { false, 0, "", 0, false, "noext", 2, 0, 0, "noext.jpg" },
        { false, 0, "", 0, false, "IMG.jpeg", 2, 0, 0, "IMG.jpg" },
        { false, 0, "", 0, true, "caf\u00e9 1.jpg", 11, 0, 0, "caf%C3%A9%201.jp2" },
    };
    for (const Case& c : cases) {
        TWSettings settings;
        settings.RenameEnabled = c.rename;
        settings.RenamePrependage = c.prepend;
        settings.RenameFileName = c.fileName;
        settings.RenameAppendage = c.append;
        settings.UseWebSafeFileNames = c.webSafe;
        EXPECT_EQ(OutputFileName(settings, c.source, c.kind, c.index, c.lastIndex, at(1, 2, 3)), c.out)
            << qPrintable(c.out);
    }
}

TEST(OutputNaming, DateAndTimeVariablesComeFromTheLocaleAndEndUpSafe)
{
    // A default-constructed QLocale copies the current default, which is put back as soon as the
    // name has been made.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TWSettings settings;
    settings.RenameEnabled = true;
    settings.RenamePrependage = 7; // "3/7/26" in this locale
    settings.RenameFileName = " at ";
    settings.RenameAppendage = 6; // "10:15:30 AM ..." in this locale
    const QString name = OutputFileName(settings, "x.png", 1, 0, 0, at(10, 15, 30));
    QLocale::setDefault(saved);
    // The slashes of the date and the colons of the time have become dots. What follows the
    // seconds comes from the locale's data, so it is not compared.
    EXPECT_TRUE(name.startsWith("3.7.26 at 10.15.30")) << qPrintable(name);
    EXPECT_TRUE(name.endsWith(".png"));
    EXPECT_FALSE(name.contains(u'/') || name.contains(u':'));
}

TEST(OutputNaming, DurationsInTicks)
{
    struct Case
    {
        double ticks;
        QString text;
    };
    // 60 ticks make a second: 223500 are 3725 seconds, or 1 hour, 2 minutes and 5 seconds. Part of
    // a second is dropped, not rounded, so 59.9 seconds show as 59. Hours run on past 24 and take
    // a third digit when they need it.
    const Case cases[] = {
        { 0, "00:00:00" },
        { 59, "00:00:00" },
        { 60, "00:00:01" },
        { 223500, "01:02:05" },
        { 100.0 * 3600 * 60, "100:00:00" },
        { 59.9 * 60, "00:00:59" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDuration(c.ticks), c.text) << c.ticks;
}
