// What Return does on the way to a run: Start Processing, the folder chooser, the name question. Return, Return,
// Return never replaces a photo the program did not write, nor an earlier output of another photo, and replaces the
// outputs an earlier run made of the same photos; in a panel of folders Return chooses what the panel's button
// chooses.
#include "ProgramEndToEnd.h"

#include <QCryptographicHash>

using namespace E2E;

namespace {

const QString kMenu = QStringLiteral("^Tarnwick 2$"); // a pop-up menu is named after the program
const QRect kAddButtonArea(2, 562, 38, 36); // main window: the image list's + button and its focus ring

struct Photo
{
    ino_t inode = 0;
    QByteArray digest;
};

Photo photoAt(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return { inode(path), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) };
}

bool samePhoto(const Photo& a, const Photo& b)
{
    return a.inode == b.inode && a.digest == b.digest;
}

QString savePhoto(const QString& path, QColor colour, QSize size)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPEG", 90);
    return path;
}

class WhatReturnChooses : public ProgramEndToEnd
{
protected:
    QString Home() const { return m_account.file(QStringLiteral("home")); }

    // Start Processing pressed from the keyboard: the folder chooser, active.
    QString OpenChooser(const QString& main)
    {
        EXPECT_TRUE(desk().FocusInto(main, InMain(main, MainContent::kStartProcessingArea)))
            << "Tab never reaches Start Processing";
        desk().Key(QStringLiteral("space"));
        const QString chooser = desk().WaitWindow(kDestination);
        EXPECT_FALSE(chooser.isEmpty()) << "Space on Start Processing shows no folder chooser";
        desk().Activate(chooser);
        return chooser;
    }

    // One Return, which must close the window.
    void ReturnCloses(const QString& window)
    {
        desk().Key(QStringLiteral("Return"));
        ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().IsVisible(window); })) << "Return does not close it";
    }

    // Replace on the name question the run asks next, with Remember this decision ticked when `remember`.
    void ReplaceOnTheNextQuestion(bool remember)
    {
        const QString question = desk().WaitWindow(kQuestion);
        ASSERT_FALSE(question.isEmpty()) << "no name question";
        if (remember) {
            ASSERT_TRUE(desk().ClickChanging(question, kRemember[0], kRemember[1]))
                << "Remember this decision does not tick";
        }
        desk().Click(question, kReplace[0], kReplace[1]);
        ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().IsVisible(question); })) << "Replace does not close it";
    }

    // Return on the next name question, should the run ask one before it ends; whether it asked.
    void ReturnIfAskedBeforeTheEnd(bool& asked)
    {
        ASSERT_TRUE(Desktop::WaitFor([&] { return desk().HasWindow(kQuestion) || !desk().HasWindow(kProgress); }))
            << "the run never ends";
        asked = desk().HasWindow(kQuestion);
        if (asked) {
            const QString question = desk().WaitWindow(kQuestion);
            desk().Activate(question);
            ASSERT_NO_FATAL_FAILURE(ReturnCloses(question));
        }
        ASSERT_TRUE(Desktop::WaitFor([&] { return !desk().HasWindow(kProgress); })) << "the run never ends";
    }

    // Return once on each name question the run asks, until `done` holds and the run has ended.
    void ReturnOnEachQuestionUntil(const std::function<bool()>& done)
    {
        // No run here asks as many questions: one that does asks again and again.
        constexpr int kMostQuestions = 50;
        for (int asked = 0;; ++asked) {
            ASSERT_LT(asked, kMostQuestions) << "the run is still asking after " << kMostQuestions << " questions";
            ASSERT_TRUE(Desktop::WaitFor([&] {
                return desk().HasWindow(kQuestion) || (done() && !desk().HasWindow(kProgress));
            })) << "the run never ends";
            if (!desk().HasWindow(kQuestion))
                return;
            const QString question = desk().WaitWindow(kQuestion);
            ASSERT_FALSE(question.isEmpty()) << "the question went before it was answered";
            desk().Activate(question);
            ASSERT_NO_FATAL_FAILURE(ReturnCloses(question));
        }
    }
};

} // namespace

// First run: the person's photo and, in the Pictures folder, another camera's photo of the same name. Return in the
// chooser, Return on anything asked: the output goes to the program's own folder in Pictures, and the photo already
// in Pictures stays whole.
TEST_F(WhatReturnChooses, AtFirstTheChooserOpensInAFolderOfItsOwnInPictures)
{
    const QString theirs = savePhoto(Home() + QStringLiteral("/Pictures/IMG_0001.jpg"), Qt::darkBlue, { 200, 150 });
    const Photo before = photoAt(theirs);
    const QString mine = MakePhoto(QStringLiteral("IMG_0001.jpg"), Qt::darkGreen);
    const QString main = StartFirstTime({ mine });
    ASSERT_FALSE(main.isEmpty());

    ASSERT_NO_FATAL_FAILURE(ReturnCloses(OpenChooser(main)));
    const QString output = Home() + QStringLiteral("/Pictures/Tarnwick/IMG_0001.jpg");
    ASSERT_NO_FATAL_FAILURE(
        ReturnOnEachQuestionUntil([&] { return QFile::exists(output) || !samePhoto(photoAt(theirs), before); }));
    EXPECT_TRUE(samePhoto(photoAt(theirs), before)) << "the photo in Pictures was replaced";
    EXPECT_TRUE(wholePhoto(output)) << "the output is not in the program's own folder";
    Quit(main);
}

// A folder chosen on purpose as the destination of its own photos is where the chooser opens at the next launch. Its
// photos are no output of the program: Return on the question about one keeps it and writes beside it.
TEST_F(WhatReturnChooses, ReturnKeepsThePhotosOfTheLastDestinationAtTheNextLaunch)
{
    const QString album = Home() + QStringLiteral("/Album");
    const QString original = savePhoto(album + QStringLiteral("/IMG_0001.jpg"), Qt::darkGreen, { 320, 240 });
    const Photo before = photoAt(original);
    QString main = StartFirstTime({ original });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Process(main, album));
    ASSERT_NO_FATAL_FAILURE(
        ReturnOnEachQuestionUntil([&] { return QFile::exists(album + QStringLiteral("/IMG_0001.1.jpg")); }));
    Quit(main);

    // The next launch: a card's photo of the same name (its counter started again).
    const QString card = savePhoto(m_account.file(QStringLiteral("card/IMG_0001.jpg")), Qt::darkRed, { 200, 150 });
    Start({ card });
    main = desk().WaitWindow(kMain);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";
    ASSERT_NO_FATAL_FAILURE(ReturnCloses(OpenChooser(main)));
    const QString beside = album + QStringLiteral("/IMG_0001.2.jpg");
    ASSERT_NO_FATAL_FAILURE(
        ReturnOnEachQuestionUntil([&] { return QFile::exists(beside) || !samePhoto(photoAt(original), before); }));
    EXPECT_TRUE(samePhoto(photoAt(original), before)) << "Return replaced a photo the program did not write";
    EXPECT_TRUE(wholePhoto(beside, { 200, 150 }));
    Quit(main);
}

// The same photos run again into the same folder: Return on each question replaces the earlier run's output.
TEST_F(WhatReturnChooses, ReturnReplacesTheOutputsOfAnEarlierRun)
{
    const QStringList photos
        = { MakePhoto(QStringLiteral("a.jpg"), Qt::darkGreen), MakePhoto(QStringLiteral("b.jpg"), Qt::darkBlue) };
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never added";
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QStringList names = { QStringLiteral("a.jpg"), QStringLiteral("b.jpg") };
    ASSERT_NO_FATAL_FAILURE(ReturnOnEachQuestionUntil([&] { return entries(out) == names; }));
    const ino_t first = inode(out + QStringLiteral("/a.jpg"));
    const ino_t second = inode(out + QStringLiteral("/b.jpg"));

    ASSERT_NO_FATAL_FAILURE(ReturnCloses(OpenChooser(main)));
    ASSERT_NO_FATAL_FAILURE(ReturnOnEachQuestionUntil([&] {
        return inode(out + QStringLiteral("/a.jpg")) != first && inode(out + QStringLiteral("/b.jpg")) != second;
    }));
    EXPECT_EQ(entries(out), names) << "Return did not replace the earlier outputs";
    expectWholePhotos(out, names);
    Quit(main);
}

// Two folders selected in the list of the folders panel: Return adds both, as the panel's button does.
TEST_F(WhatReturnChooses, ReturnInTheFoldersPanelAddsEveryFolderSelected)
{
    savePhoto(Home() + QStringLiteral("/alpha/one.jpg"), Qt::darkGreen, { 320, 240 });
    savePhoto(Home() + QStringLiteral("/beta/two.jpg"), Qt::darkBlue, { 320, 240 });
    const QString main = StartFirstTime({});
    ASSERT_FALSE(main.isEmpty());

    // The list's + button, Space, then its menu's first item: Choose Folder...
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kAddButtonArea))) << "Tab never reaches the + button";
    desk().Key(QStringLiteral("space"));
    ASSERT_FALSE(desk().WaitWindow(kMenu).isEmpty()) << "the + button opens no menu";
    desk().Key(QStringLiteral("Down"));
    desk().Key(QStringLiteral("Return"));
    const QString panel = desk().WaitWindow(kChooseImages);
    ASSERT_FALSE(panel.isEmpty()) << "Choose Folder... shows no panel";
    // From the name field back to the list of folders; the first folder (the focus is on it), then every folder to
    // the last.
    ASSERT_TRUE(desk().KeyChanging(panel, QStringLiteral("shift+Tab")));
    ASSERT_TRUE(desk().KeyChanging(panel, QStringLiteral("space")));
    ASSERT_TRUE(desk().KeyChanging(panel, QStringLiteral("shift+End")));
    ASSERT_NO_FATAL_FAILURE(ReturnCloses(panel));
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the folders are never added";

    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_NO_FATAL_FAILURE(ReturnOnEachQuestionUntil([&] { return entries(out).size() >= 2; }));
    EXPECT_EQ(entries(out), (QStringList { QStringLiteral("one.jpg"), QStringLiteral("two.jpg") }));
    Quit(main);
}

// In the destination chooser, Return in the list of folders chooses what the Choose button chooses: the folder shown
// when it is new and empty, the folder selected when there is one.
TEST_F(WhatReturnChooses, ReturnInTheDestinationChooserChoosesWhatItsButtonChooses)
{
    const QString photo = MakePhoto(QStringLiteral("first.jpg"), Qt::darkGreen);
    const QString main = StartFirstTime({ photo });
    ASSERT_FALSE(main.isEmpty());
    const QString own = Home() + QStringLiteral("/Pictures/Tarnwick");

    QString chooser = OpenChooser(main);
    ASSERT_TRUE(desk().KeyChanging(chooser, QStringLiteral("shift+Tab"))) << "the list of folders takes no focus";
    ASSERT_NO_FATAL_FAILURE(ReturnCloses(chooser));
    ASSERT_NO_FATAL_FAILURE(
        ReturnOnEachQuestionUntil([&] { return QFile::exists(own + QStringLiteral("/first.jpg")); }));
    EXPECT_TRUE(wholePhoto(own + QStringLiteral("/first.jpg")));

    // The chooser opens there again; a folder made in it meanwhile is selected and Return chooses it.
    QDir().mkpath(own + QStringLiteral("/Holiday"));
    chooser = OpenChooser(main);
    ASSERT_TRUE(desk().KeyChanging(chooser, QStringLiteral("shift+Tab")));
    ASSERT_TRUE(desk().KeyChanging(chooser, QStringLiteral("space"))) << "the new folder is not listed";
    ASSERT_NO_FATAL_FAILURE(ReturnCloses(chooser));
    const QString inHoliday = own + QStringLiteral("/Holiday/first.jpg");
    ASSERT_NO_FATAL_FAILURE(ReturnOnEachQuestionUntil([&] { return QFile::exists(inHoliday); }));
    EXPECT_TRUE(wholePhoto(inHoliday));
    Quit(main);
}

// A Replace remembered about an earlier output answers for the earlier outputs only. Here a1.jpg's output of the first
// run, and a2.jpg, a photo the program never wrote, copied into the folder by hand: Return with Remember ticked
// replaces a1.jpg's output; a2.jpg is still asked about, New Name the default, and Return keeps it whole.
TEST_F(WhatReturnChooses, ARememberedReplaceNeverReplacesAPhotoTheProgramDidNotWrite)
{
    const QString a1 = MakePhoto(QStringLiteral("a1.jpg"), Qt::darkGreen);
    const QString main = StartFirstTime({ a1 });
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return QFile::exists(out + QStringLiteral("/a1.jpg")) && !desk().HasWindow(kProgress);
    })) << "the first run never ends";
    const ino_t earlier = inode(out + QStringLiteral("/a1.jpg"));

    const QString a2 = MakePhoto(QStringLiteral("a2.jpg"), Qt::darkBlue, { 200, 150 });
    ASSERT_TRUE(QFile::copy(a2, out + QStringLiteral("/a2.jpg")));
    const Photo theirs = photoAt(out + QStringLiteral("/a2.jpg"));
    ASSERT_NO_FATAL_FAILURE(AddByPanel(main, a2));
    ASSERT_NO_FATAL_FAILURE(Process(main, out));

    const QString aboutA1 = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(aboutA1.isEmpty()) << "no question about a1.jpg";
    ASSERT_TRUE(desk().ClickChanging(aboutA1, kRemember[0], kRemember[1])) << "Remember this decision does not tick";
    ASSERT_NO_FATAL_FAILURE(ReturnCloses(aboutA1));

    ASSERT_TRUE(Desktop::WaitFor([&] { return desk().HasWindow(kQuestion) || !desk().HasWindow(kProgress); }))
        << "the run never ends";
    const bool asked = desk().HasWindow(kQuestion);
    if (asked) {
        const QString aboutA2 = desk().WaitWindow(kQuestion);
        desk().Activate(aboutA2);
        ASSERT_NO_FATAL_FAILURE(ReturnCloses(aboutA2));
    }
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return (QFile::exists(out + QStringLiteral("/a2.1.jpg"))
                   || !samePhoto(photoAt(out + QStringLiteral("/a2.jpg")), theirs))
            && !desk().HasWindow(kProgress);
    })) << "the run never ends";
    EXPECT_TRUE(asked) << "a2.jpg, a photo the program never wrote, was not asked about";
    EXPECT_TRUE(samePhoto(photoAt(out + QStringLiteral("/a2.jpg")), theirs))
        << "the remembered Replace replaced a2.jpg";
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/a2.1.jpg"), { 200, 150 })) << "Return did not answer New Name";
    EXPECT_NE(inode(out + QStringLiteral("/a1.jpg")), earlier) << "Return did not replace a1.jpg's earlier output";
    EXPECT_EQ(
        entries(out), (QStringList { QStringLiteral("a1.jpg"), QStringLiteral("a2.1.jpg"), QStringLiteral("a2.jpg") }))
        << entries(out).join(u' ').toStdString();
    Quit(main);
}

// Two days' photos of one name, each run on its own day into the same folder: the first day's output is no output of
// the second day's photo, so the question about it offers New Name, and Return keeps the first day's photo.
TEST_F(WhatReturnChooses, ReturnKeepsTheEarlierOutputOfAnotherPhotoOfTheSameName)
{
    const QString day1 = savePhoto(Photos() + QStringLiteral("/day1/IMG_0001.jpg"), Qt::darkGreen, { 320, 240 });
    QString main = StartFirstTime({ day1 });
    ASSERT_FALSE(main.isEmpty());
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString output = out + QStringLiteral("/IMG_0001.jpg");
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    ASSERT_TRUE(Desktop::WaitFor([&] { return QFile::exists(output) && !desk().HasWindow(kProgress); }))
        << "the first run never ends";
    const Photo first = photoAt(output);
    Quit(main);

    const QString day2 = savePhoto(Photos() + QStringLiteral("/day2/IMG_0001.jpg"), Qt::darkRed, { 200, 150 });
    Start({ day2 });
    main = desk().WaitWindow(kMain);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photo is never added";
    ASSERT_NO_FATAL_FAILURE(Process(main, out));
    const QString question = desk().WaitWindow(kQuestion);
    ASSERT_FALSE(question.isEmpty()) << "no question about IMG_0001.jpg";
    desk().Activate(question);
    ASSERT_NO_FATAL_FAILURE(ReturnCloses(question));
    const QString beside = out + QStringLiteral("/IMG_0001.1.jpg");
    ASSERT_TRUE(Desktop::WaitFor([&] {
        return (QFile::exists(beside) || !samePhoto(photoAt(output), first)) && !desk().HasWindow(kProgress);
    })) << "the run never ends";
    EXPECT_TRUE(samePhoto(photoAt(output), first)) << "Return replaced the first day's photo";
    EXPECT_TRUE(wholePhoto(beside, { 200, 150 })) << "Return did not answer New Name";
    EXPECT_EQ(entries(out), (QStringList { QStringLiteral("IMG_0001.1.jpg"), QStringLiteral("IMG_0001.jpg") }))
        << entries(out).join(u' ').toStdString();
    Quit(main);
}

// A Replace remembered about a photo the program did not write never replaces what this run has just written: two
// cameras' IMG_0001.jpg in one run, after a Replace remembered about a1.jpg, another program's file. The second
// camera's output is asked about, New Name the default, and Return keeps the first camera's output.
TEST_F(WhatReturnChooses, ARememberedReplaceNeverReplacesWhatThisRunHasJustWritten)
{
    const QString out = m_account.file(QStringLiteral("out"));
    savePhoto(out + QStringLiteral("/a1.jpg"), Qt::darkYellow, { 160, 120 });
    const Photo theirs = photoAt(out + QStringLiteral("/a1.jpg"));
    const QStringList photos = { MakePhoto(QStringLiteral("a1.jpg"), Qt::darkGreen),
        savePhoto(Photos() + QStringLiteral("/camA/IMG_0001.jpg"), Qt::darkBlue, { 320, 240 }),
        savePhoto(Photos() + QStringLiteral("/camB/IMG_0001.jpg"), Qt::darkRed, { 200, 150 }) };
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never added";
    ASSERT_NO_FATAL_FAILURE(Process(main, out));

    ASSERT_NO_FATAL_FAILURE(ReplaceOnTheNextQuestion(true)); // about a1.jpg
    bool asked = false;
    ASSERT_NO_FATAL_FAILURE(ReturnIfAskedBeforeTheEnd(asked));
    EXPECT_TRUE(asked) << "camB's IMG_0001.jpg took the name of camA's output without a question";
    EXPECT_FALSE(samePhoto(photoAt(out + QStringLiteral("/a1.jpg")), theirs)) << "Replace did not replace a1.jpg";
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/IMG_0001.jpg"), { 320, 240 })) << "camA's output was replaced";
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/IMG_0001.1.jpg"), { 200, 150 })) << "Return did not answer New Name";
    EXPECT_EQ(entries(out),
        (QStringList { QStringLiteral("IMG_0001.1.jpg"), QStringLiteral("IMG_0001.jpg"), QStringLiteral("a1.jpg") }))
        << entries(out).join(u' ').toStdString();
    Quit(main);
}

// A name counts as this run's only once its output is in place. Two cameras' e.jpg, then x/b.jpg and y/b.jpg, into a
// folder that holds the person's own b.png, written as PNG: Replace with Remember ticked about camB's e.png (the name
// camA's output took), then Replace about the person's b.png, whose write fails (a disk that cannot rename a large
// file). y/b.jpg is still asked about, New Name the default, and Return keeps the person's photo.
TEST_F(WhatReturnChooses, AFailedWriteNeverMakesAPersonsPhotoThisRunsOutput)
{
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    if (!OnAFailingDisk(out, QStringLiteral("rename"), 200 * 1024))
        GTEST_SKIP() << "this machine does not preload the failing-disk library into the program, so no rename can "
                        "fail here; ThreadProcessImageThread.ARememberedAnswerAnswersForTakenFilesOfItsOwnKindOnly "
                        "covers it";
    QImage persons(160, 120, QImage::Format_RGB32);
    persons.fill(Qt::darkYellow);
    ASSERT_TRUE(persons.save(out + QStringLiteral("/b.png"), "PNG"));
    const Photo theirs = photoAt(out + QStringLiteral("/b.png"));
    ASSERT_NO_FATAL_FAILURE(StorePreset("<key>NewFormatKind</key><integer>1</integer>"));
    const QString large = MakeDetailedPhoto(QStringLiteral("b.jpg"), { 800, 600 });
    QDir().mkpath(Photos() + QStringLiteral("/x"));
    ASSERT_TRUE(QFile::rename(large, Photos() + QStringLiteral("/x/b.jpg")));
    const QStringList photos = { savePhoto(Photos() + QStringLiteral("/camA/e.jpg"), Qt::darkBlue, { 320, 240 }),
        savePhoto(Photos() + QStringLiteral("/camB/e.jpg"), Qt::darkRed, { 200, 150 }),
        Photos() + QStringLiteral("/x/b.jpg"),
        savePhoto(Photos() + QStringLiteral("/y/b.jpg"), Qt::darkGreen, { 100, 80 }) };
    const QString main = StartFirstTime(photos);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never added";
    ASSERT_NO_FATAL_FAILURE(Process(main, out));

    ASSERT_NO_FATAL_FAILURE(ReplaceOnTheNextQuestion(true)); // about camB's e.png
    ASSERT_NO_FATAL_FAILURE(ReplaceOnTheNextQuestion(false)); // about the person's b.png
    bool asked = false;
    ASSERT_NO_FATAL_FAILURE(ReturnIfAskedBeforeTheEnd(asked));
    EXPECT_TRUE(asked) << "y/b.jpg took the name of the person's b.png without a question";
    EXPECT_TRUE(samePhoto(photoAt(out + QStringLiteral("/b.png")), theirs)) << "the person's b.png was replaced";
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/b.1.png"), { 100, 80 })) << "Return did not answer New Name";
    EXPECT_TRUE(wholePhoto(out + QStringLiteral("/e.png"), { 200, 150 })) << "the remembered Replace did not replace";
    EXPECT_EQ(
        entries(out), (QStringList { QStringLiteral("b.1.png"), QStringLiteral("b.png"), QStringLiteral("e.png") }))
        << entries(out).join(u' ').toStdString();
    Quit(main);
}
