#include "engine/OutputNaming.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace OutputNaming;

namespace {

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
    EXPECT_EQ(cut.toUtf8().size(), 4 * 62 + 4);
    EXPECT_FALSE(cut.at(cut.size() - 5).isHighSurrogate());
}

TEST(OutputNaming, WebSafeEncodingThatGrowsTooLongIsCutOutsideAnEscape)
{
    const QString name = QString(84, u'a') + QString(100, u' ') + ".png"; // 84 + 300 bytes once encoded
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
    const QString candidate = NewNameCandidate(longBase + ".png", 12);
    EXPECT_EQ(candidate.size(), 255);
    EXPECT_TRUE(candidate.endsWith("p.12.png"));
}

TEST(OutputNaming, RenameVariables)
{
    const QDateTime now = at(9, 5, 7);
    struct Case
    {
        int kind;
        int index;
        int lastIndex;
        QString text;
    };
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

TEST(OutputNaming, TimeAndDateVariablesComeFromTheLocaleAndEndUpSafe)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString time = GetExtraFileNameVariable(6, 0, 0, at(10, 15, 30));
    const QString date = GetExtraFileNameVariable(7, 0, 0, at(10, 15, 30));
    QLocale::setDefault(saved);
    EXPECT_TRUE(time.startsWith("10:15:30")) << qPrintable(time);
    EXPECT_TRUE(date.contains(u'/')) << qPrintable(date);
    const QString name = FixFileName("shot " + date + " " + time + ".png", false);
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_FALSE(name.contains(u':'));
    EXPECT_TRUE(name.endsWith(".png"));
}

TEST(OutputNaming, DurationsInTicks)
{
    struct Case
    {
        double ticks;
        QString text;
    };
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
