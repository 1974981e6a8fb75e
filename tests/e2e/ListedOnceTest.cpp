// A photo is listed once, however often it is given: the folder twice on the command line, then one of its photos
// handed over by a second launch. Each time the program says how many were listed already, and the run makes one
// output of each photo.
#include "ProgramEndToEnd.h"
#include "WindowManagerView.h"

#include <QFileInfo>

using namespace E2E;

namespace {

// A message box has no title of its own: the desktop names it after the program.
const QString kIntakeMessage = QStringLiteral("^Tarnwick 2$");
const QString kListedOnce = QStringLiteral("\n\nA file is listed only once, however often it is added.");

} // namespace

class ListedOnce : public ProgramEndToEnd
{
protected:
    // The intake's message, its whole text copied as a person copies it, then dismissed with Return.
    void ExpectTold(const QString& expected)
    {
        const QString told = desk().WaitWindow(kIntakeMessage);
        ASSERT_FALSE(told.isEmpty()) << "nothing says that the photos were listed already";
        desk().Activate(told);
        desk().Key(QStringLiteral("ctrl+c"));
        EXPECT_TRUE(Desktop::WaitFor([&] { return desk().Clipboard() == expected; }))
            << "the message says: " << desk().Clipboard().toStdString();
        desk().Key(QStringLiteral("Return"));
        ASSERT_TRUE(desk().WaitNoWindow(kIntakeMessage)) << "Return does not dismiss the message";
    }
};

TEST_F(ListedOnce, TheSameFolderGivenTwiceListsEachPhotoOnce)
{
    QStringList names;
    for (int index = 0; index < 3; ++index) {
        names << QStringLiteral("photo-%1.jpg").arg(index);
        MakePhoto(names.back(), QColor::fromHsv(index * 100, 180, 170));
    }
    const QString main = StartFirstTime({ Photos(), Photos() });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("3 files were already in the list.") + kListedOnce));

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), { Photos() + QStringLiteral("/photo-1.jpg") });
    ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("1 file was already in the list.") + kListedOnce));

    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return !entries(out).isEmpty() && !desk().HasWindow(kProgress); })) << "no run";
    EXPECT_EQ(entries(out), names) << "a photo listed again is processed again";
    Quit(main);
}

// A second launch naming a listed photo and then its folder: each file is counted once, not once per item that named
// it.
TEST_F(ListedOnce, AFileNamedTwiceInOneHandOverIsCountedOnce)
{
    for (int index = 0; index < 3; ++index)
        MakePhoto(QStringLiteral("d%1.jpg").arg(index + 1), QColor::fromHsv(index * 100, 180, 170));
    const QString main = StartFirstTime({ Photos() });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never added";

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), { Photos() + QStringLiteral("/d2.jpg"), Photos() });
    ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("3 files were already in the list.") + kListedOnce));
    Quit(main);
}

// Launches close together, each naming three listed photos of its own, one that every launch names and a damaged
// one: while the intake's message is open, each launch's counts join it, its sentences saying the totals (the photo
// every launch names counted once, as when the launches come in one batch), and it stays in front of the main window
// that every hand-over raises. A message for each launch at the same place would show the last count only, the
// others under it or under the main window.
TEST_F(ListedOnce, CountsOfLaunchesCloseTogetherAddUpInOneMessageInFrontOfTheMainWindow)
{
    constexpr int kLaunches = 5;
    QStringList photos;
    for (int index = 0; index <= 3 * kLaunches; ++index)
        photos << MakePhoto(
            QStringLiteral("photo-%1.jpg").arg(index, 2, 10, QLatin1Char('0')), QColor::fromHsv(index * 20, 180, 170));
    const QString damagedFolder = m_account.file(QStringLiteral("damaged"));
    ASSERT_TRUE(QDir().mkpath(damagedFolder));
    const QString main = StartFirstTime({ Photos() });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never added";

    QStringList damaged;
    QString first;
    QImage before;
    for (int launch = 0; launch < kLaunches; ++launch) {
        const QString path = damagedFolder + QStringLiteral("/damaged-%1.jpg").arg(launch);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xFF\xD8\xFF\xE0 cut short");
        file.close();
        damaged << QFileInfo(path).canonicalFilePath();
        QProcess second;
        second.setProcessEnvironment(m_program.processEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(QStringLiteral(TARNWICK_PROGRAM), photos.mid(3 * launch, 3) << photos.last() << path);
        ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "launch " << launch << " does not end";
        EXPECT_EQ(second.exitCode(), 0);
        // Told: in a message of its own, or in the one open.
        ASSERT_TRUE(Desktop::WaitFor([&] {
            return desk().Windows(kIntakeMessage).size() > (first.isEmpty() ? 0 : 1)
                || (!first.isEmpty() && desk().Shot(first) != before);
        })) << "launch "
            << launch << " is not told";
        if (first.isEmpty())
            first = desk().Window(kIntakeMessage);
        const QSize size = desk().Shot(first).size();
        ASSERT_TRUE(desk().WaitStill(first, QRect(QPoint(0, 0), size)));
        before = desk().Shot(first);
    }

    const QStringList messages = desk().Windows(kIntakeMessage);
    EXPECT_EQ(messages.size(), 1) << "the launches' counts are told in " << messages.size() << " messages";
    WindowManagerView manager(desk().Display());
    const QStringList stack = manager.Stacking();
    for (const QString& message : messages)
        EXPECT_GT(stack.indexOf(message), stack.indexOf(main)) << "a message is behind the main window";
    const QString expected = QStringLiteral("5 files could not be added.\n\n16 other files were already in the list."
                                            "\n\nThese files are damaged, not in a format that can be read, or "
                                            "larger than 50 MB:\n\n")
        + damaged.join(u'\n');
    desk().Activate(messages.value(0));
    desk().Key(QStringLiteral("ctrl+c"));
    EXPECT_TRUE(Desktop::WaitFor([&] { return desk().Clipboard() == expected; }))
        << "the message says: " << desk().Clipboard().toStdString();
    desk().Key(QStringLiteral("Return"));
    EXPECT_TRUE(desk().WaitNoWindow(kIntakeMessage));
    Quit(main);
}
