// The owner and the processing thread: taken names answered through the progress sheet's question, remembered
// answers, Cancel and Stop, and a preview handing over its picture among its status hand-overs.
#include "ProcessRunOwner.h"

#include "foundation/ThreadPoller.h"
#include "platform/FolderItemFaults.h"

#include "support/Fifo.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <atomic>
#include <set>
#include <utility>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Answer = ProcessRunOwner::Answer;
enum Choice : qint32 { NewName = 0, Replace = 1, Skip = 2, Stop = 3 };

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString fixtureQuestion(const QString& name)
{
    return "It appears the file \"" + name + "\" already exists at the destination. What would you like to do?";
}

// Three sources a, b, c (PNG) and a destination in which a.png and b.png are already taken.
struct TakenNames
{
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    std::vector<FolderItem> sources;
    TWSettings settings;

    TakenNames()
    {
        for (const char* name : { "a.png", "b.png", "c.png" }) {
            ImageFixtures::WritePng(src.file(name), ImageFixtures::Pattern(16, 8));
            sources.emplace_back(src.file(name));
        }
        ImageFixtures::WriteBytes(dest.file("a.png"), "old a");
        ImageFixtures::WriteBytes(dest.file("b.png"), "old b");
        settings.NewFormatKind = 1;
    }

    QString question(const QString& name) const { return fixtureQuestion(name); }
};

} // namespace

TEST(ThreadProcessImageThread, EachAnswerToATakenName)
{
    struct Case
    {
        qint32 choice;
        QStringList files;
        QStringList errors;
        bool finished;
    };
    const Case cases[] = {
        { NewName, { "a.1.png", "a.png", "b.1.png", "b.png", "c.png" }, {}, true },
        { Replace, { "a.png", "b.png", "c.png" }, {}, true },
        { Skip, { "a.png", "b.png", "c.png" },
            { "Skipped \"a.png\" as it exists at destination.", "Skipped \"b.png\" as it exists at destination." },
            true },
        // Stop: the image that asked is not written and nothing after it.
        { Stop, { "a.png", "b.png" }, { "Halted as file \"a.png\" as it exists at destination." }, true },
    };
    for (const Case& c : cases) {
        TakenNames fixture;
        ProcessRunOwner owner;
        owner.answers = { Answer { c.choice, false }, Answer { c.choice, false } };
        auto worker = ProcessRunOwner::Batch(fixture.settings, fixture.sources, fixture.dest.path());
        ASSERT_TRUE(owner.Run(worker));
        const QStringList asked = c.choice == Stop
            ? QStringList { fixture.question("a.png") }
            : QStringList { fixture.question("a.png"), fixture.question("b.png") };
        EXPECT_EQ(owner.questions, asked) << c.choice;
        EXPECT_EQ(filesIn(fixture.dest.path()), c.files) << c.choice;
        EXPECT_EQ(worker->ErrorMessages, c.errors) << c.choice;
        EXPECT_EQ(bool(worker->Finished()), c.finished);
        const bool replaced = c.choice == Replace;
        EXPECT_EQ(ImageFixtures::ReadBytes(fixture.dest.file("a.png")) != "old a", replaced) << c.choice;
    }
}

TEST(ThreadProcessImageThread, ARememberedAnswerLastsForTheRestOfOneRun)
{
    TakenNames fixture;
    ProcessRunOwner owner;
    owner.answers = { Answer { Skip, true } };
    auto worker = ProcessRunOwner::Batch(fixture.settings, fixture.sources, fixture.dest.path());
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(owner.questions.size(), 1);
    EXPECT_EQ(worker->ErrorMessages.size(), 2);

    // The next run is a new thread and asks again.
    ProcessRunOwner next;
    next.answers = { Answer { NewName, false }, Answer { NewName, false }, Answer { NewName, false } };
    auto again = ProcessRunOwner::Batch(fixture.settings, fixture.sources, fixture.dest.path());
    ASSERT_TRUE(next.Run(again));
    EXPECT_EQ(next.questions.size(), 3); // c.png is taken now too
    EXPECT_TRUE(next.answers.empty());

    // Stop with the box ticked ends the run at once anyway.
    ProcessRunOwner stopped;
    stopped.answers = { Answer { Stop, true } };
    auto third = ProcessRunOwner::Batch(fixture.settings, fixture.sources, fixture.dest.path());
    ASSERT_TRUE(stopped.Run(third));
    EXPECT_EQ(third->ErrorMessages, QStringList { "Halted as file \"a.png\" as it exists at destination." });
    EXPECT_TRUE(third->Finished());
}

TEST(ThreadProcessImageThread, ReplaceKeepsTheOldFileUntilTheNewOneIsComplete)
{
    TakenNames fixture;
    QFile::setPermissions(fixture.dest.file("a.png"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    // The scale fails for lack of memory after the answer: the old file must still be there, whole.
    TWSettings failing = fixture.settings;
    failing.ScaleMode = 2;
    failing.ScaleWidthEnabled = true;
    failing.ScaleNewWidth = 70000;
    ProcessRunOwner owner;
    owner.answers = { Answer { Replace, true } };
    auto worker = ProcessRunOwner::Batch(failing, { fixture.sources[0] }, fixture.dest.path());
    ASSERT_TRUE(owner.Run(worker));
    ASSERT_EQ(worker->ErrorMessages.size(), 1);
    EXPECT_TRUE(worker->ErrorMessages[0].startsWith("Skipped \"a.png\" as Tarnwick 2 ran out of memory."));
    EXPECT_EQ(ImageFixtures::ReadBytes(fixture.dest.file("a.png")), "old a");
    EXPECT_EQ(filesIn(fixture.dest.path()), (QStringList { "a.png", "b.png" })); // no staging left behind

    // A replacement that succeeds keeps the old file's permissions.
    ProcessRunOwner second;
    second.answers = { Answer { Replace, false } };
    auto ok = ProcessRunOwner::Batch(fixture.settings, { fixture.sources[0] }, fixture.dest.path());
    ASSERT_TRUE(second.Run(ok));
    EXPECT_TRUE(ok->ErrorMessages.isEmpty()) << qPrintable(ok->ErrorMessages.join('\n'));
    EXPECT_TRUE(ImageFixtures::ReadBytes(fixture.dest.file("a.png")).startsWith("\x89PNG"));
    constexpr int kOwnerGroupOther = 0x7077; // Qt's "user" bits depend on who runs the test
    EXPECT_EQ(int(QFile::permissions(fixture.dest.file("a.png"))) & kOwnerGroupOther,
        int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    EXPECT_EQ(filesIn(fixture.dest.path()), (QStringList { "a.png", "b.png" }));

    // A folder of the output's name is never replaced.
    QDir().mkdir(fixture.dest.file("c.png"));
    ProcessRunOwner third;
    third.answers = { Answer { Replace, false } };
    auto folder = ProcessRunOwner::Batch(fixture.settings, { fixture.sources[2] }, fixture.dest.path());
    ASSERT_TRUE(third.Run(folder));
    EXPECT_EQ(folder->ErrorMessages, QStringList { "Skipped \"c.png\" as it the existing item could not be deleted." });
    EXPECT_TRUE(QFileInfo(fixture.dest.file("c.png")).isDir());
}

// A folder processed into itself: a.jpg's output name a.png is a source still to be read, so even a remembered
// Replace gives a.jpg's output a new name; a.png itself, once read, may be replaced by its own output.
TEST(ThreadProcessImageThread, ReplaceNeverDestroysASourceStillToBeRead)
{
    TestSupport::TempDir dir;
    ImageFixtures::WriteJpeg(dir.file("a.jpg"), ImageFixtures::Pattern(40, 30));
    ImageFixtures::WritePng(dir.file("a.png"), ImageFixtures::Pattern(16, 8));
    // A hard link of a.png under another name is the same file.
    ASSERT_EQ(
        ::link(QFile::encodeName(dir.file("a.png")).constData(), QFile::encodeName(dir.file("b.png")).constData()), 0);
    ImageFixtures::WriteJpeg(dir.file("b.jpg"), ImageFixtures::Pattern(20, 20));
    TWSettings settings;
    settings.NewFormatKind = 1;
    ProcessRunOwner owner;
    owner.answers = { Answer { Replace, true } };
    auto worker = ProcessRunOwner::Batch(settings,
        { FolderItem(dir.file("a.jpg")), FolderItem(dir.file("b.jpg")), FolderItem(dir.file("a.png")) }, dir.path());
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(owner.questions, QStringList { fixtureQuestion("a.png") });
    EXPECT_EQ(worker->ErrorMessages,
        (QStringList { "Saved \"a.jpg\" as \"a.1.png\" instead of replacing \"a.png\", which is a source image still "
                       "waiting to be processed.",
            "Saved \"b.jpg\" as \"b.1.png\" instead of replacing \"b.png\", which is a source image still "
            "waiting to be processed." }));
    EXPECT_EQ(filesIn(dir.path()), (QStringList { "a.1.png", "a.jpg", "a.png", "b.1.png", "b.jpg", "b.png" }));
    EXPECT_EQ(QImage(dir.file("a.1.png")).size(), QSize(40, 30));
    EXPECT_EQ(QImage(dir.file("b.1.png")).size(), QSize(20, 20));
    EXPECT_EQ(QImage(dir.file("a.png")).size(), QSize(16, 8));
}

// Each name question says whether the taken file is an output an earlier run made from the same source, both
// unchanged since: only then may Return replace it. A file another program wrote or changed is not, nor the earlier
// output of another photo of that name (from another folder, or the same path holding a photo edited since), nor one
// of this run's own files, even an earlier output this run has just replaced (two photos of one name from two
// folders).
TEST(ThreadProcessImageThread, ANameQuestionSaysWhetherTheTakenFileIsAnEarlierOutput)
{
    TestSupport::TempDir src;
    TestSupport::TempDir out;
    QDir().mkpath(src.file("day1"));
    for (const char* name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg", "f.jpg", "day1/e.jpg" })
        ImageFixtures::WriteJpeg(src.file(name), ImageFixtures::Pattern(16, 12));
    QDir().mkpath(src.file("day2"));
    ImageFixtures::WriteJpeg(src.file("day2/d.jpg"), ImageFixtures::Pattern(10, 10));
    ImageFixtures::WriteJpeg(src.file("e.jpg"), ImageFixtures::Pattern(16, 12));
    TWSettings settings;
    settings.NewFormatKind = 1;
    const auto sources = [&](const QStringList& names) {
        std::vector<FolderItem> items;
        for (const QString& name : names)
            items.emplace_back(src.file(name));
        return items;
    };
    ProcessRunOwner earlier;
    ASSERT_TRUE(earlier.Run(
        ProcessRunOwner::Batch(settings, sources({ "a.jpg", "b.jpg", "d.jpg", "day1/e.jpg", "f.jpg" }), out.path())));
    ASSERT_EQ(filesIn(out.path()), (QStringList { "a.png", "b.png", "d.png", "e.png", "f.png" }));
    ImageFixtures::WriteJpeg(src.file("f.jpg"), ImageFixtures::Pattern(16, 14));
    QFile changed(out.file("b.png"));
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("x");
    changed.close();
    ImageFixtures::WritePng(out.file("c.png"), ImageFixtures::Pattern(8, 8));

    ProcessRunOwner owner;
    owner.answers = { Answer { Skip, false }, Answer { Skip, false }, Answer { Skip, false }, Answer { Replace, false },
        Answer { Skip, false }, Answer { Skip, false }, Answer { Skip, false } };
    std::vector<bool> aboutEarlierOutput;
    owner.onHandOver = [&](ThreadProcessImage& worker, const ProcessRunOwner::HandOver& h) {
        if (h.reason == 2)
            aboutEarlierOutput.push_back(worker.SleepTakenIsEarlierOutput);
    };
    auto worker = ProcessRunOwner::Batch(
        settings, sources({ "a.jpg", "b.jpg", "c.jpg", "d.jpg", "day2/d.jpg", "e.jpg", "f.jpg" }), out.path());
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(owner.questions,
        (QStringList { fixtureQuestion("a.png"), fixtureQuestion("b.png"), fixtureQuestion("c.png"),
            fixtureQuestion("d.png"), fixtureQuestion("d.png"), fixtureQuestion("e.png"), fixtureQuestion("f.png") }));
    EXPECT_EQ(aboutEarlierOutput, (std::vector<bool> { true, false, false, true, false, false, false }));
}

// A remembered answer answers only for the later taken files of the kind it was given about. An earlier run wrote
// a.png and c.png; b.png and d.png are a person's photos; camA, camB and camC hold three photos named e.jpg, whose
// outputs take one name in this run. A Replace remembered about an earlier output replaces the next earlier output
// without a question, while the person's photo is still asked about, New Name the default; any other answer
// remembered about one kind leaves the other kinds asked about, until an answer about it is remembered. A name this
// run's own output took is a kind of its own: asked about, New Name the default, whatever was remembered about the
// person's photos or the earlier outputs, and answered by what was remembered about such a name; a name counts as
// this run's only once its output is in place, so a photo whose write failed over the person's b.png leaves b.png
// the person's, asked about again.
TEST(ThreadProcessImageThread, ARememberedAnswerAnswersForTakenFilesOfItsOwnKindOnly)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> order;
        std::vector<Answer> answers;
        std::vector<bool> askedAboutEarlierOutput;
        QStringList files;
        bool personsPhotoKept;
        int failedWriteAfterQuestion = 0; // the write after that question fails (a failed rename), 0 none
    };
    const Case cases[] = {
        { "Replace about a.png", { "a.jpg", "b.jpg", "c.jpg" }, { { Replace, true }, { NewName, false } },
            { true, false }, { "a.png", "b.1.png", "b.png", "c.png", "d.png" }, true },
        { "Replace about a.png, then New Name about b.png", { "a.jpg", "b.jpg", "c.jpg", "d.jpg" },
            { { Replace, true }, { NewName, true } }, { true, false },
            { "a.png", "b.1.png", "b.png", "c.png", "d.1.png", "d.png" }, true },
        { "Skip about a.png, then Skip about b.png", { "a.jpg", "b.jpg", "c.jpg", "d.jpg" },
            { { Skip, true }, { Skip, true } }, { true, false }, { "a.png", "b.png", "c.png", "d.png" }, true },
        { "New Name about a.png", { "a.jpg", "b.jpg", "c.jpg" }, { { NewName, true }, { NewName, false } },
            { true, false }, { "a.1.png", "a.png", "b.1.png", "b.png", "c.1.png", "c.png", "d.png" }, true },
        { "Replace about b.png, then about a.png", { "b.jpg", "a.jpg", "c.jpg" },
            { { Replace, true }, { Replace, true } }, { false, true }, { "a.png", "b.png", "c.png", "d.png" }, false },
        { "Replace about b.png, then two photos of one name", { "b.jpg", "camA/e.jpg", "camB/e.jpg" },
            { { Replace, true }, { NewName, false } }, { false, false },
            { "a.png", "b.png", "c.png", "d.png", "e.1.png", "e.png" }, false },
        { "Replace about a.png, then two photos of one name", { "a.jpg", "camA/e.jpg", "camB/e.jpg" },
            { { Replace, true }, { NewName, false } }, { true, false },
            { "a.png", "b.png", "c.png", "d.png", "e.1.png", "e.png" }, true },
        { "New Name about this run's e.png", { "camA/e.jpg", "camB/e.jpg", "camC/e.jpg" }, { { NewName, true } },
            { false }, { "a.png", "b.png", "c.png", "d.png", "e.1.png", "e.2.png", "e.png" }, true },
        { "Replace about this run's e.png, then b.png", { "camA/e.jpg", "camB/e.jpg", "b.jpg", "camC/e.jpg" },
            { { Replace, true }, { NewName, false } }, { false, false },
            { "a.png", "b.1.png", "b.png", "c.png", "d.png", "e.png" }, true },
        { "Replace about this run's e.png, then a failed Replace of b.png",
            { "camA/e.jpg", "camB/e.jpg", "b.jpg", "camC/b.jpg" },
            { { Replace, true }, { Replace, false }, { NewName, false } }, { false, false, false },
            { "a.png", "b.1.png", "b.png", "c.png", "d.png", "e.png" }, true, 2 },
    };
    for (const Case& c : cases) {
        TestSupport::TempDir src;
        TestSupport::TempDir out;
        for (const char* name : { "a.jpg", "b.jpg", "c.jpg", "d.jpg" })
            ImageFixtures::WriteJpeg(src.file(name), ImageFixtures::Pattern(16, 12));
        for (const char* folder : { "camA", "camB", "camC" }) {
            QDir().mkpath(src.file(folder));
            ImageFixtures::WriteJpeg(src.file(folder + QStringLiteral("/e.jpg")), ImageFixtures::Pattern(16, 12));
        }
        ImageFixtures::WriteJpeg(src.file("camC/b.jpg"), ImageFixtures::Pattern(16, 12));
        TWSettings settings;
        settings.NewFormatKind = 1;
        ProcessRunOwner earlier;
        ASSERT_TRUE(earlier.Run(ProcessRunOwner::Batch(
            settings, { FolderItem(src.file("a.jpg")), FolderItem(src.file("c.jpg")) }, out.path())));
        ImageFixtures::WriteBytes(out.file("b.png"), "a person's photo");
        // Another of the person's photos, asked about no more once an answer about b.png is remembered.
        ImageFixtures::WriteBytes(out.file("d.png"), "another photo of theirs");

        ProcessRunOwner owner;
        owner.answers.assign(c.answers.begin(), c.answers.end());
        std::vector<bool> asked;
        std::atomic<bool> failNextMove { false };
        owner.onHandOver = [&](ThreadProcessImage& worker, const ProcessRunOwner::HandOver& h) {
            if (h.reason == 2) {
                asked.push_back(worker.SleepTakenIsEarlierOutput);
                failNextMove = int(asked.size()) == c.failedWriteAfterQuestion;
            }
        };
        const ScopedFolderItemFaults failedMove([&](FolderItemFaults::Step step, const QString&) {
            return step == FolderItemFaults::Step::Rename && failNextMove.exchange(false) ? EIO : 0;
        });
        std::vector<FolderItem> listed;
        for (const char* name : c.order)
            listed.emplace_back(src.file(name));
        auto worker = ProcessRunOwner::Batch(settings, listed, out.path());
        ASSERT_TRUE(owner.Run(worker)) << c.what;
        EXPECT_EQ(asked, c.askedAboutEarlierOutput) << c.what;
        EXPECT_TRUE(owner.answers.empty()) << c.what;
        EXPECT_EQ(filesIn(out.path()), c.files) << c.what << ": " << filesIn(out.path()).join(' ').toStdString();
        EXPECT_EQ(ImageFixtures::ReadBytes(out.file("b.png")) == "a person's photo", c.personsPhotoKept) << c.what;
        EXPECT_EQ(ImageFixtures::ReadBytes(out.file("d.png")), "another photo of theirs") << c.what;
    }
}

TEST(ThreadProcessImageThread, CancelEndsTheRunBeforeTheNextImage)
{
    TakenNames fixture;
    TestSupport::TempDir dest;
    ProcessRunOwner owner;
    owner.onHandOver = [](ThreadProcessImage& worker, const ProcessRunOwner::HandOver& h) {
        if (h.major == "Processing image... a.png")
            worker.AskedToStop = true;
    };
    auto worker = ProcessRunOwner::Batch(fixture.settings, fixture.sources, dest.path());
    ASSERT_TRUE(owner.Run(worker));
    EXPECT_EQ(filesIn(dest.path()), QStringList { "a.png" }); // the image in progress is finished
    const ProcessRunOwner::HandOver& last = owner.handOvers.back();
    EXPECT_EQ(last.major, "Cancelling...");
    EXPECT_EQ(last.minor, "Please wait.");
    EXPECT_EQ(last.maximum, 0);
    EXPECT_EQ(last.value, 0);
    EXPECT_FALSE(worker->Finished());
    EXPECT_TRUE(worker->ErrorMessages.isEmpty());
}

// A FIFO where a photo was (it took the photo's place after the list was made) is one more file that fails; the run
// goes on to the next and ends.
TEST(ThreadProcessImageThread, AFifoAmongTheSourcesNeitherBlocksNorEndsTheRun)
{
    TakenNames fixture;
    ASSERT_TRUE(QFile::remove(fixture.src.file("b.png")));
    const Fifo fifo(fixture.src.file("b.png"));
    ASSERT_TRUE(fifo.Made());
    for (const int format : { 1, 2 }) { // PNG; JPEG, which looks at each source's size first
        fixture.settings.NewFormatKind = format;
        TestSupport::TempDir out;
        ProcessRunOwner owner;
        auto worker = ProcessRunOwner::Batch(fixture.settings, fixture.sources, out.path());
        ASSERT_TRUE(owner.Run(worker)) << "format " << format;
        EXPECT_EQ(filesIn(out.path()).size(), 2) << filesIn(out.path()).join(' ').toStdString();
        EXPECT_EQ(worker->ErrorMessages.size(), 1) << worker->ErrorMessages.join('\n').toStdString();
    }
}

TEST(ThreadProcessImageThread, PreviewHandsOverAmongStatusSuspensions)
{
    TestSupport::TempDir src;
    ImageFixtures::WritePng(src.file("p.png"), ImageFixtures::Pattern(12, 10, true));
    ProcessRunOwner owner;
    auto worker = ProcessRunOwner::Preview(TWSettings(), FolderItem(src.file("p.png")), true);
    ASSERT_TRUE(owner.Run(worker));
    std::vector<int> reasons;
    for (const auto& h : owner.handOvers)
        reasons.push_back(h.reason);
    EXPECT_EQ(reasons, (std::vector<int> { -1, -1, -1, 1, -1 }));
    ASSERT_EQ(owner.pictures.size(), 1u);
    // PNG keeps transparency: the mask comes along.
    EXPECT_TRUE(owner.pictures[0]->HasMask());
    EXPECT_EQ(worker->State(), ThreadVBK::NotRunning);
}

// Two runs at once writing the same names into one folder, as two instances of the program do, each answering New
// Name: every output of both is there under a name of its own and whole, nothing is lost and nothing written over.
TEST(ThreadProcessImageThread, TwoRunsWritingTheSameNamesIntoOneFolderLoseNoOutput)
{
    constexpr int kImages = 78;
    constexpr int kWidths[] = { 16, 24 }; // which run an output came from
    TestSupport::TempDir dest;
    TestSupport::TempDir sources[2];
    std::vector<std::shared_ptr<ThreadProcessImage>> runs;
    TWSettings settings;
    settings.NewFormatKind = 1;
    for (int run = 0; run < 2; ++run) {
        std::vector<FolderItem> files;
        for (int i = 0; i < kImages; ++i) {
            const QString name = QStringLiteral("photo-%1.png").arg(i, 2, 10, QLatin1Char('0'));
            ImageFixtures::WritePng(sources[run].file(name), ImageFixtures::Pattern(kWidths[run], 4 + i));
            files.emplace_back(sources[run].file(name));
        }
        runs.push_back(ProcessRunOwner::Batch(settings, files, dest.path()));
    }
    ThreadPoller poller(1);
    poller.Reason = [](ThreadVBK& worker) {
        auto& run = static_cast<ThreadProcessImage&>(worker);
        if (run.SuspendReason() == 2) {
            run.SleepResponse = NewName;
            run.SleepAskedToRemember = true;
        }
        return true;
    };
    for (const auto& run : runs)
        run->Run();
    for (const auto& run : runs)
        poller.Track(run);
    ASSERT_TRUE(QTest::qWaitFor([&] { return poller.Count() == 0; }, TestSupport::kHangGuardMs));

    for (const auto& run : runs)
        EXPECT_TRUE(run->ErrorMessages.isEmpty()) << qPrintable(run->ErrorMessages.join('\n'));
    // Each source's output once, told apart by its size.
    std::set<std::pair<int, int>> outputs;
    const QStringList written = filesIn(dest.path());
    for (const QString& name : written) {
        const QImage output(dest.file(name));
        EXPECT_FALSE(output.isNull()) << qPrintable(name);
        outputs.emplace(output.width(), output.height());
    }
    EXPECT_EQ(written.size(), 2 * kImages) << qPrintable(written.join(' '));
    EXPECT_EQ(outputs.size(), size_t(2 * kImages));
}
