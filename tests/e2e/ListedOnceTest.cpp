// A photo is listed once, however often it is given: the folder twice on the command line, then one of its photos
// handed over by a second launch. Each time the program says how many were listed already, and the run makes one
// output of each photo.
#include "ProgramEndToEnd.h"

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
    ASSERT_TRUE(desk().WaitStill(main, kBusyWheel)) << "the photos are never added";

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(TARNWICK_PROGRAM), { Photos() + QStringLiteral("/d2.jpg"), Photos() });
    ASSERT_TRUE(second.waitForFinished(TestSupport::kHangGuardMs)) << "the second launch does not end";
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("3 files were already in the list.") + kListedOnce));
    Quit(main);
}
