// A run killed while it writes: the next run into the folder leaves no hidden file of the killed one behind.
#include "ProgramEndToEnd.h"

#include "platform/codecs/TiffReader.h"

#include <algorithm>

#include <signal.h>

using namespace E2E;

namespace {

bool isStaging(const QString& name)
{
    return name.startsWith(QStringLiteral(".VBKTemp-"));
}

bool holdsStaging(const QString& folder)
{
    const QStringList names = entries(folder);
    return std::any_of(names.begin(), names.end(), isStaging);
}

} // namespace

TEST_F(ProgramEndToEnd, AHiddenFileOfARunKilledMidWriteGoesWithTheNextRun)
{
    // Large photos written as TIFF, which is encoded into its hidden file once the image has its name (a JPEG is
    // encoded in memory and written at once), on one core: an output is still being written when the kill comes.
    const QSize size(4000, 3000);
    QStringList photos;
    for (int index = 0; index < 12; ++index)
        photos << MakePhoto(QStringLiteral("photo-%1.jpg").arg(index, 2, 10, QLatin1Char('0')),
            QColor::fromHsv(index * 20, 200, 160), size);
    QFile prefs(PrefsFile());
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>DefaultPreset</key>"
                "<dict><key>NewFormatKind</key><integer>4</integer></dict></dict></plist>\n");
    prefs.close();
    ProgramCores = QStringLiteral("0");
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return holdsStaging(out); }, 120000)) << "no output was ever written";
    ::kill(m_program.processId(), SIGKILL);
    ASSERT_TRUE(m_program.waitForFinished(120000));
    ASSERT_TRUE(holdsStaging(out)) << "the kill came after the write: nothing to show";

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
    TiffImage written;
    QString reason;
    EXPECT_TRUE(TiffReader::Read(out + QStringLiteral("/after.tiff"), written, reason)) << reason.toStdString();
    EXPECT_EQ(QSize(written.Width, written.Height), QSize(320, 240));
    Quit(again);
}
