// Why an image failed, as the Error Log tells it: each sentence is followed by the reason the reader, the writer or
// the system gave.
#include "ProgramEndToEnd.h"

#include <QRegularExpression>

#include <algorithm>

using namespace E2E;

namespace {

// The Error Log's lines, as Select All and Copy give them to any other program, once they hold every line that
// `wanted` matches (or the guard ran out).
QStringList copiedLog(Desktop& desk, const std::function<bool(const QStringList&)>& wanted)
{
    const QString log = desk.WaitWindow(kErrorLog);
    EXPECT_FALSE(log.isEmpty()) << "no error log";
    if (log.isEmpty())
        return {};
    desk.Activate(log);
    desk.Key(QStringLiteral("ctrl+a"));
    desk.Key(QStringLiteral("ctrl+c"));
    QStringList lines;
    EXPECT_TRUE(Desktop::WaitFor([&] {
        lines = desk.Clipboard().split(u'\n');
        return wanted(lines);
    })) << "the copied Error Log never held the lines looked for";
    return lines;
}

// That the Error Log holds the line `expected`.
void expectLogged(Desktop& desk, const QString& expected)
{
    const QStringList logged = copiedLog(desk, [&](const QStringList& lines) { return lines.contains(expected); });
    EXPECT_TRUE(logged.contains(expected)) << "the error log copies: " << logged.join(u'\n').toStdString();
}

} // namespace

TEST_F(ProgramEndToEnd, TheErrorLogSaysWhyAPhotoCouldNotBeRead)
{
    const QString good = MakePhoto(QStringLiteral("good.jpg"), Qt::darkBlue);
    const QString damaged = MakePhoto(QStringLiteral("damaged.jpg"), Qt::darkGreen);
    const QString main = StartFirstTime({ good, damaged });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    // Listed as a photo, then replaced by a PNG under the same name: the JPEG reader refuses what it reads.
    QImage(8, 8, QImage::Format_RGB32).save(damaged, "PNG");
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    Process(main, out);
    const QString expected = QStringLiteral("Failed to load file: ") + damaged
        + QStringLiteral(" (Not a JPEG file: starts with 0x89 0x50)");
    expectLogged(desk(), expected);
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("good.jpg") });
    Quit(main);
}

TEST_F(ProgramEndToEnd, TheErrorLogSaysTheDestinationDiskIsFull)
{
    const QString full = m_account.file(QStringLiteral("full"));
    QDir().mkpath(full);
    if (!tmpfsAllowed(full))
        GTEST_SKIP() << "this machine refuses user and mount namespaces (unshare -rm with a tmpfs), so no full disk "
                        "can be made here; ImageWriters.AFullDiskIsToldWithTheSystemsReason covers the sentences";
    // Photos with detail, which no tmpfs of 64 KiB holds.
    const QStringList photos = { MakeDetailedPhoto(QStringLiteral("first.jpg"), { 800, 600 }),
        MakeDetailedPhoto(QStringLiteral("second.jpg"), { 800, 600 }) };
    const QString tarnwick = Program;
    Program = QStringLiteral("unshare");
    const QString main = StartFirstTime(onATmpfs(full, QStringLiteral("size=64k"), tarnwick, photos));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";

    Process(main, full);
    const QRegularExpression told(QStringLiteral(
        R"(^Failed to export "(first|second)\.jpg" as JEPG due to error code: \d+\. \(No space left on device\)$)"));
    const auto bothTold = [&](const QStringList& lines) {
        return std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
            return told.match(line).hasMatch();
        }) == 2;
    };
    const QStringList logged = copiedLog(desk(), bothTold);
    EXPECT_TRUE(bothTold(logged)) << "the error log copies: " << logged.join(u'\n').toStdString();
    Quit(main);
}

TEST_F(ProgramEndToEnd, AReadOnlyDestinationIsToldWithTheSystemsReason)
{
    const QString readOnly = m_account.file(QStringLiteral("read-only"));
    QDir().mkpath(readOnly);
    if (!tmpfsAllowed(readOnly))
        GTEST_SKIP() << "this machine refuses user and mount namespaces (unshare -rm with a tmpfs), so no read-only "
                        "file system can be mounted here";
    const QString tarnwick = Program;
    Program = QStringLiteral("unshare");
    const QString main = StartFirstTime(onATmpfs(
        readOnly, QStringLiteral("ro,size=64k"), tarnwick, { MakePhoto(QStringLiteral("a.jpg"), Qt::darkRed) }));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";

    Process(main, readOnly);
    const QString expected = QStringLiteral("Destination is not writable. (Read-only file system)");
    expectLogged(desk(), expected);
    Quit(main);
}

TEST_F(ProgramEndToEnd, AFileSizeLimitIsToldAsTheReasonAndTheRunGoesOn)
{
    // Under `ulimit -f 200` a write past 200 KiB is refused: told like a full disk, never the end of the program.
    const QString big = MakeDetailedPhoto(QStringLiteral("big.jpg"), { 1600, 1000 });
    const QString small = MakePhoto(QStringLiteral("small.jpg"), Qt::darkCyan, { 2560, 1600 });
    ASSERT_GT(QFileInfo(big).size(), 200 * 1024) << "the big photo's output would fit under the limit";
    const QString tarnwick = Program;
    Program = QStringLiteral("prlimit"); // sets the limit on itself, then runs the program in its place
    const QString main = StartFirstTime({ QStringLiteral("--fsize=204800"), tarnwick, big, small });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    Process(main, out);
    const QRegularExpression told(
        QStringLiteral(R"(^Failed to export "big\.jpg" as JEPG due to error code: \d+\. \(File too large\)$)"));
    const auto bigTold = [&](const QStringList& lines) {
        return std::any_of(
            lines.begin(), lines.end(), [&](const QString& line) { return told.match(line).hasMatch(); });
    };
    const QStringList logged = copiedLog(desk(), bigTold);
    EXPECT_TRUE(bigTold(logged)) << "the error log copies: " << logged.join(u'\n').toStdString();
    ASSERT_EQ(m_program.state(), QProcess::Running) << "the program ended, status " << m_program.exitCode();
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("small.jpg") }) << "a partial file is left, or none written";
    expectWholePhotos(out, { QStringLiteral("small.jpg") }, { 2560, 1600 });
    Quit(main);
}

TEST_F(ProgramEndToEnd, APhotoCutShortIsWrittenAsFarAsItReadsAndTheErrorLogNamesIt)
{
    // A copy broken off early: the reader gives its top rows, the rest is grey.
    const QString good = MakePhoto(QStringLiteral("good.jpg"), Qt::darkBlue);
    const QString cut = MakeDetailedPhoto(QStringLiteral("cut.jpg"), { 2560, 1600 });
    ASSERT_TRUE(QFile::resize(cut, 5000));
    const QString main = StartFirstTime({ good, cut });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    Process(main, out);
    const QString expected = QStringLiteral("Damaged file loaded as far as it could be read: ") + cut
        + QStringLiteral(" (Premature end of JPEG file)");
    expectLogged(desk(), expected);
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), (QStringList { QStringLiteral("cut.jpg"), QStringLiteral("good.jpg") }));
    expectWholePhotos(out, { QStringLiteral("cut.jpg") }, { 2560, 1600 });
    Quit(main);
}

// A disk that cannot keep what was written (a network file system's or a failing drive's input/output error when the
// file is flushed): the photo that was to replace an older file is a failed write, told with the system's reason.
// The older file keeps its bytes, nothing of the failed file is left, and the run goes on with the next photo.
TEST_F(ProgramEndToEnd, AFlushThatFailsIsAFailedWriteAndTheOlderFileIsKept)
{
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    if (!OnAFailingDisk(out, QStringLiteral("fsync,fdatasync")))
        GTEST_SKIP() << "this machine does not preload the failing-disk library into the program, so no flush can "
                        "fail here; ImageWritersMove.AFailedCloseOrFlushIsAFailedWriteAndKeepsTheOlderFile covers it";
    QImage older(200, 150, QImage::Format_RGB32);
    older.fill(Qt::darkYellow);
    ASSERT_TRUE(older.save(out + QStringLiteral("/a_big.jpg"), "JPEG"));
    QFile olderFile(out + QStringLiteral("/a_big.jpg"));
    ASSERT_TRUE(olderFile.open(QIODevice::ReadOnly));
    const QByteArray before = olderFile.readAll();
    olderFile.close();
    const QString main = StartFirstTime({ MakePhoto(QStringLiteral("a_big.jpg"), Qt::darkRed, { 2560, 1600 }),
        MakePhoto(QStringLiteral("next.jpg"), Qt::darkCyan) });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no question about a_big.jpg";
    desk().Click(question, kReplace[0], kReplace[1]);
    ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().IsVisible(question); })) << "Replace does not close it";
    const QString expected = QStringLiteral("Failed to save \"a_big.jpg\" as JPEG because the temporary file could not "
                                            "be moved to the destination. (Input/output error)");
    expectLogged(desk(), expected);
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    ASSERT_TRUE(olderFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(olderFile.readAll(), before) << "the older file was replaced";
    EXPECT_EQ(entries(out), (QStringList { QStringLiteral("a_big.jpg"), QStringLiteral("next.jpg") }));
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/next.jpg")));
    Quit(main);
}

// A file whose close fails (a network file system tells a delayed write error only then) is a failed write: a TIFF is
// told with the system's reason and never put in place.
TEST_F(ProgramEndToEnd, AnOutputWhoseCloseFailsIsToldAndNeverPutInPlace)
{
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    if (!OnAFailingDisk(out, QStringLiteral("close")))
        GTEST_SKIP() << "this machine does not preload the failing-disk library into the program, so no close can "
                        "fail here; ImageWritersMove.AFailedCloseOrFlushIsAFailedWriteAndKeepsTheOlderFile covers it";
    ASSERT_NO_FATAL_FAILURE(StorePreset("<key>NewFormatKind</key><integer>4</integer>"));
    const QString main = StartFirstTime({ MakePhoto(QStringLiteral("photo.jpg"), Qt::darkBlue) });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString expected = QStringLiteral(
        "Failed to save \"photo.tiff\" as TIFF because the 'WriteRGB' method failed. (Input/output error)");
    expectLogged(desk(), expected);
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), QStringList()) << "the file whose close failed was put in place";
    Quit(main);
}
