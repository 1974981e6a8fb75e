// The whole job as a person does it: photos in, a run, the name question, the error log, the keyboard alone.
#include "ProgramEndToEnd.h"

#include <QFileInfo>

#include <algorithm>

using namespace E2E;

TEST_F(ProgramEndToEnd, PhotosFromTheCommandLineAreProcessedAndARepeatedRunAsksAboutTheNames)
{
    const QString first = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString second = MakePhoto(QStringLiteral("second.jpg"), Qt::darkYellow);
    const QString main = StartFirstTime({ first, second });
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList expected = { QStringLiteral("first.jpg"), QStringLiteral("second.jpg") };

    Process(main, out);
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out) == expected && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    expectWholePhotos(out, expected);
    const ino_t firstOutput = inode(out + QStringLiteral("/first.jpg"));
    const ino_t secondOutput = inode(out + QStringLiteral("/second.jpg"));

    // The same run again: the question waits over the progress sheet; Skip, remembered, keeps both outputs.
    Process(main, out);
    QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    EXPECT_FALSE(desk().WaitWindow(kProgress).isEmpty()) << "no progress sheet under the question";
    ASSERT_TRUE(desk().ClickChanging(question, kRemember[0], kRemember[1]));
    desk().Click(question, kSkip[0], kSkip[1]);
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion)) << "Skip does not answer the question";
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_FALSE(desk().HasWindow(kQuestion)) << "the decision was not remembered";
    EXPECT_EQ(entries(out), expected);
    EXPECT_EQ(inode(out + QStringLiteral("/first.jpg")), firstOutput);
    EXPECT_EQ(inode(out + QStringLiteral("/second.jpg")), secondOutput);

    // Once more, Replace, remembered: new files take the old names, and nothing else is left in the folder.
    Process(main, out);
    question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    ASSERT_TRUE(desk().ClickChanging(question, kRemember[0], kRemember[1]));
    desk().Click(question, kReplace[0], kReplace[1]);
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion)) << "Replace does not answer the question";
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return inode(out + QStringLiteral("/first.jpg")) != firstOutput
            && inode(out + QStringLiteral("/second.jpg")) != secondOutput && !desk().HasWindow(kProgress);
    }));
    EXPECT_FALSE(desk().HasWindow(kQuestion)) << "the decision was not remembered";
    EXPECT_EQ(entries(out), expected);
    expectWholePhotos(out, expected);

    Quit(main);
    QFile prefs(PrefsFile());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly)) << "no preferences written";
    EXPECT_TRUE(prefs.readAll().contains("CompletedInitialSetup"));
}

TEST_F(ProgramEndToEnd, ADamagedAndAMissingFileReachTheErrorLog)
{
    const QString good = MakePhoto(QStringLiteral("good.jpg"), Qt::darkBlue);
    // Refused by the intake; the others are whole while they are listed and spoilt before the run.
    const QString refused = Photos() + QStringLiteral("/refused.jpg");
    QFile::copy(good, refused);
    QFile::resize(refused, 200);
    const QString damaged = MakePhoto(QStringLiteral("damaged.jpg"), Qt::darkGreen);
    const QString missing = MakePhoto(QStringLiteral("missing.jpg"), Qt::darkRed);
    const QString main = StartFirstTime({ good, refused, damaged, missing });
    ASSERT_FALSE(main.isEmpty());
    // The refused photo gives no row: the intake tells it once every file is read. The message box is untitled, so
    // the desktop names it after the program, as it names the progress sheet.
    const QString told = desk().WaitWindow(kProgress);
    ASSERT_FALSE(told.isEmpty()) << "the refused photo is not told";
    desk().Activate(told);
    // What it says, as Ctrl+C copies it: the count, why, and the file.
    desk().Key(QStringLiteral("ctrl+c"));
    const QString toldText = QStringLiteral("1 file could not be added.\n\nThese files are damaged, not in a format "
                                            "that can be read, or larger than 50 MB:\n\n")
        + QFileInfo(refused).canonicalFilePath();
    EXPECT_TRUE(Desktop::WaitFor([&] { return desk().Clipboard() == toldText; }))
        << "the message says: " << desk().Clipboard().toStdString();
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kProgress)) << "Return does not answer the message";
    QFile::resize(damaged, 200);
    QFile::remove(missing);
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);

    Process(main, out);
    // Each of the two files that cannot be read may be asked about first; one click on Skip goes on with the run.
    QString question;
    for (int asked = 0;; ++asked) {
        ASSERT_TRUE(Desktop::WaitFor([&] {
            question = desk().Window(kQuestion);
            return !question.isEmpty() || desk().HasWindow(kErrorLog);
        })) << "no error log";
        if (question.isEmpty())
            break;
        ASSERT_LT(asked, 2) << "a question comes again";
        desk().Click(question, kReadErrorSkip[0], kReadErrorSkip[1]);
        ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().IsVisible(question); })) << "Skip does not answer";
    }
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), QStringList { QStringLiteral("good.jpg") });
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/good.jpg")));

    // The log's lines, as Select All and Copy give them to any other program.
    const QStringList logged = { QStringLiteral("Source file \"missing.jpg\" could not be found!"),
        QStringLiteral("Failed to load file: ") + damaged
            + QStringLiteral(" (The file is cut short before the end of its picture)") };
    const QString log = desk().WaitWindow(kErrorLog);
    desk().Activate(log);
    desk().Key(QStringLiteral("ctrl+a"));
    desk().Key(QStringLiteral("ctrl+c"));
    QString copied;
    EXPECT_TRUE(Desktop::WaitFor([&] {
        copied = desk().Clipboard();
        return std::ranges::all_of(logged, [&](const QString& line) { return copied.split(u'\n').contains(line); });
    })) << "the error log copies: "
        << copied.toStdString();
    EXPECT_FALSE(copied.contains(QStringLiteral("refused.jpg")));
}

TEST_F(ProgramEndToEnd, ChooseImagesAddsAFileAndPreferencesOpen)
{
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());
    const QString photo = MakePhoto(QStringLiteral("chosen.jpg"), Qt::darkCyan);

    ASSERT_NO_FATAL_FAILURE(AddByPanel(main, photo));

    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    Process(main, out);
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return entries(out) == QStringList { QStringLiteral("chosen.jpg") } && !desk().HasWindow(kProgress);
    })) << "the chosen file was not processed";
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/chosen.jpg")));

    desk().Activate(main);
    desk().Key(QStringLiteral("ctrl+comma"));
    EXPECT_FALSE(desk().WaitWindow(kPreferences).isEmpty()) << "Preferences... opens no window";
    Quit(main);
}

TEST_F(ProgramEndToEnd, TheWholeJobIsDoneWithTheKeyboardAlone)
{
    const QString first = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString second = MakePhoto(QStringLiteral("second.jpg"), Qt::darkYellow);
    desk().ParkPointer();
    Start({ first, second });
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    const QString main = FinishSetup(setup, [&] { return desk().KeyChanging(setup, QStringLiteral("Return")); });
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList expected = { QStringLiteral("first.jpg"), QStringLiteral("second.jpg") };

    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out) == expected && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    expectWholePhotos(out, expected);
    const ino_t firstOutput = inode(out + QStringLiteral("/first.jpg"));
    const ino_t secondOutput = inode(out + QStringLiteral("/second.jpg"));

    // The question opens on its default, Replace: Return with the focus moved to Skip must answer Skip.
    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    const QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no name question";
    ASSERT_TRUE(desk().FocusInto(question, kRememberArea)) << "Tab never reaches Remember this decision";
    ASSERT_TRUE(desk().KeyChanging(question, QStringLiteral("space")));
    ASSERT_TRUE(desk().FocusInto(question, kSkipArea)) << "Tab never reaches Skip";
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion));
    ASSERT_TRUE(desk().WaitNoWindow(kProgress));
    EXPECT_EQ(entries(out), expected);
    EXPECT_EQ(inode(out + QStringLiteral("/first.jpg")), firstOutput) << "Return answered the default";
    EXPECT_EQ(inode(out + QStringLiteral("/second.jpg")), secondOutput) << "Return answered the default";

    Quit(main);
}

TEST_F(ProgramEndToEnd, ARunGoesOnWhenItsSheetIsAskedToClose)
{
    // Many large photos, so that the run still goes on when the close arrives.
    LongRun run;
    ASSERT_NO_FATAL_FAILURE(StartLongRun(run));
    const QString& sheet = run.sheet;
    const QString& out = run.out;
    // What a person presses, and a close sent straight to the window as a desktop with a close button would.
    desk().Activate(sheet);
    desk().Key(QStringLiteral("alt+F4"));
    desk().Close(sheet);
    const qsizetype doneAtClose = entries(out).size();
    EXPECT_LT(doneAtClose, LongRun::kCount) << "the run ended before the close was sent";

    ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().HasWindow(kProgress); }));
    EXPECT_EQ(entries(out), run.names) << "the run stopped at " << entries(out).size() << " of " << LongRun::kCount;
    expectWholePhotos(out, entries(out), run.size);
    Quit(run.main);
}

TEST_F(ProgramEndToEnd, AMinimisedSetupAssistantKeepsTheProgramAndComesBack)
{
    Start({});
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    desk().Minimise(setup);
    ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().IsVisible(setup); })) << "the assistant does not minimise";

    desk().Activate(setup);
    ASSERT_TRUE(Desktop::WaitFor([&] { return desk().IsVisible(setup) || m_program.state() == QProcess::NotRunning; }));
    ASSERT_EQ(m_program.state(), QProcess::Running) << "minimising the assistant ended the program";
    const QString main = FinishSetup(setup, [&] { return desk().ClickChanging(setup, kContinue[0], kContinue[1]); });
    ASSERT_FALSE(main.isEmpty());
    Quit(main);
}
