// The files a run writes, as the system sees them: nothing of the destination stays open once a run is done, and a
// run killed while it writes leaves nothing behind.
#include "ProgramEndToEnd.h"

#include "platform/codecs/TiffReader.h"

#include <QFileInfo>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

using namespace E2E;

namespace {

// The files of `folder` the process holds open, by the names the system gives them.
QStringList openIn(qint64 pid, const QString& folder)
{
    QStringList open;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length
            = ::readlink(QFile::encodeName(descriptors.filePath(fd)).constData(), target, sizeof target - 1);
        const QString path = length > 0 ? QFile::decodeName(QByteArray(target, int(length))) : QString();
        if (path.startsWith(canonical + QLatin1Char('/')))
            open << path.mid(canonical.size() + 1);
    }
    return open;
}

bool isStaging(const QString& name)
{
    return name.startsWith(QStringLiteral(".VBKTemp-"));
}

// The size of a whole TIFF file; none when it cannot be read to its end.
QSize tiffSize(const QString& path)
{
    TiffImage image;
    QString reason;
    return TiffReader::Read(path, image, reason) ? QSize(image.Width, image.Height) : QSize();
}

bool holdsStaging(const QString& folder)
{
    const QStringList names = entries(folder);
    return std::any_of(names.begin(), names.end(), isStaging);
}

} // namespace

// Once a run is done, its last output included, nothing of the destination is open: the drive can be unmounted.
TEST_F(ProgramEndToEnd, AFinishedRunKeepsNoFileOfItsDestinationOpen)
{
    const QStringList photos = { MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen),
        MakePhoto(QStringLiteral("second.jpg"), Qt::darkYellow), MakePhoto(QStringLiteral("third.jpg"), Qt::darkBlue) };
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList expected
        = { QStringLiteral("first.jpg"), QStringLiteral("second.jpg"), QStringLiteral("third.jpg") };

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out) == expected && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    const QStringList open = openIn(m_program.processId(), out);
    EXPECT_TRUE(open.isEmpty()) << "still open: " << open.join(u' ').toStdString();
    expectWholePhotos(out, expected);
    Quit(main);
}

// A run killed while it writes an output: after the next run into the folder, nothing of the killed one is left.
TEST_F(ProgramEndToEnd, ARunKilledMidWriteLeavesNothingOnceTheNextRunIsDone)
{
    // Large photos written as TIFF, which is encoded into its file once the image has its name (a JPEG is encoded in
    // memory and written at once), on one core: an output is still being written when the kill comes.
    const QSize size(4000, 3000);
    QStringList photos;
    for (int index = 0; index < 12; ++index)
        photos << MakePhoto(QStringLiteral("photo-%1.jpg").arg(index, 2, 10, QLatin1Char('0')),
            QColor::fromHsv(index * 20, 200, 160), size);
    ASSERT_NO_FATAL_FAILURE(StorePreset("<key>NewFormatKind</key><integer>4</integer>"));
    ProgramCores = QStringLiteral("0");
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    // An output being written: a file of the destination the program holds that has no name of its own yet.
    const auto writing = [&] {
        const QStringList open = openIn(m_program.processId(), out);
        return std::any_of(
            open.begin(), open.end(), [](const QString& name) { return isStaging(name) || name.startsWith(u'#'); });
    };
    ASSERT_TRUE(Desktop::WaitFor(writing, TestSupport::kHangGuardMs)) << "no output was ever written";
    ::kill(m_program.processId(), SIGKILL);
    ASSERT_TRUE(m_program.waitForFinished(TestSupport::kHangGuardMs));

    // The program again, with one more photo into the same folder.
    const QString after = MakePhoto(QStringLiteral("after.jpg"), Qt::darkMagenta);
    Start({ after });
    ASSERT_TRUE(Desktop::WaitFor([&] { return desk().HasWindow(kMain) || desk().HasWindow(kSetup); }));
    QString again;
    if (desk().HasWindow(kSetup)) { // the kill may come before the finished assistant was saved
        const QString setup = desk().WaitWindow(kSetup);
        again = FinishSetup(setup, [&] { return desk().ClickChanging(setup, kContinue[0], kContinue[1]); });
    } else {
        again = desk().WaitWindow(kMain);
    }
    ASSERT_FALSE(again.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Process(again, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out).contains(QStringLiteral("after.tiff")); }))
        << entries(out).join(u' ').toStdString();
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_FALSE(holdsStaging(out)) << entries(out).join(u' ').toStdString();
    EXPECT_EQ(tiffSize(out + QStringLiteral("/after.tiff")), QSize(320, 240));
    QStringList killed = entries(out);
    killed.removeOne(QStringLiteral("after.tiff"));
    for (const QString& name : killed)
        EXPECT_EQ(tiffSize(out + u'/' + name), size) << name.toStdString();
    Quit(again);
}
