// What the progress sheet tells a person while a run works on a large photo that came after a burst of quick ones:
// the photo in hand and its count (the time spent going on meanwhile is the unit cases' to show, on a clock of their
// own: here a machine may end the photo within one shown second).
#include "ProgramEndToEnd.h"

#include <QFile>
#include <QImageWriter>

#include <algorithm>
#include <functional>
#include <vector>

using namespace E2E;

namespace {

// The main window's places (its content's coordinates) on the way to the output format.
const QRect kFormatPageTab(276, 303, 80, 24);
const QRect kNewFormatPopup(326, 456, 193, 28);
// The sheet's place (its own coordinates) of the status sentence, the bar and the count line below them.
const QRect kSheetStatus(20, 14, 300, 63);

} // namespace

class ProgressSheetDuringARun : public ProgramEndToEnd
{
protected:
    // A grey photo of fine grain: a whole picture in memory of `size` for the program, a fraction of that for the
    // test (one byte a pixel), and slow to encode as PNG, as real photos are.
    QString MakeGrainyPhoto(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_Grayscale8);
        quint32 state = 2463534242u;
        for (int y = 0; y < size.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < size.width(); ++x) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                row[x] = uchar(((x + y) & 255) / 2 + (state & 63));
            }
        }
        const QString path = Photos() + QLatin1Char('/') + name;
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }
};

// Eleven quick photos, then one so large that its work may begin only once the run has reached it (it needs more
// memory than the work ahead of a one-core run may hold), then two more; PNG output. While the large one is worked on
// the sheet names it, "Images processed: 12 of 14". What the sheet shows for that photo is read off the sheet
// itself: a person's file has the large photo's output name, so once its work is done the run publishes its progress
// (long after the quick ones, so the throttle lets it through) and asks about the name, and the sheet behind the
// question is the reference.
TEST_F(ProgressSheetDuringARun, TheSheetNamesTheLargePhotoInHandWithItsCountWhileItIsWorkedOn)
{
    constexpr int kLarge = 12;
    constexpr int kCount = 14;
    QStringList outputs;
    for (int number = 1; number <= kCount; ++number) {
        const QString name = QStringLiteral("p%1").arg(number, 2, 10, QLatin1Char('0'));
        if (number == kLarge)
            MakeGrainyPhoto(name + QStringLiteral(".jpg"), { 6400, 4800 });
        else
            MakePhoto(name + QStringLiteral(".jpg"), QColor::fromHsv(number * 25, 200, 160));
        outputs << name + QStringLiteral(".png");
    }
    const QString out = m_account.file(QStringLiteral("out"));
    QDir().mkpath(out);
    QFile own(out + QStringLiteral("/p12.png"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("a person's own file");
    own.close();
    // The photos before the large one written, the person's file beside them, nothing staged.
    QStringList before = outputs.mid(0, kLarge);
    before.sort();

    // One core: the work ahead may hold 192 MiB, which the large photo's work (its picture and its PNG) exceeds.
    ProgramCores = QStringLiteral("0");
    const QString main = StartByKeyboard({ Photos() });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kFormatPageTab))) << "Tab never reaches the Format page's button";
    ASSERT_TRUE(desk().KeyChanging(main, QStringLiteral("space"))) << "Space shows no other page";
    ASSERT_TRUE(desk().FocusInto(main, InMain(main, kNewFormatPopup))) << "Tab never reaches the new format";
    desk().Type(QStringLiteral("png"));
    ASSERT_NO_FATAL_FAILURE(ProcessByKeyboard(main, out));
    const QString sheet = desk().WaitWindow(kProgress);
    ASSERT_FALSE(sheet.isEmpty()) << "no progress sheet";

    // Looks at the sheet while the large photo is worked on: the photos before it written, no question yet.
    std::vector<QImage> looks;
    ASSERT_TRUE(Desktop::WaitFor([&] {
        if (desk().HasWindow(kQuestion))
            return true;
        const QStringList first = entries(out);
        const QImage shot = desk().Shot(sheet);
        if (!shot.isNull() && first == before && entries(out) == before)
            looks.push_back(shot.copy(kSheetStatus));
        return false;
    })) << "no question about the large photo's output; the destination holds "
        << entries(out).join(u' ').toStdString();
    const QString question = desk().WaitWindow(kQuestion);
    const QImage told = desk().Shot(sheet).copy(kSheetStatus);

    // The sheet named the large photo with its count while it was worked on.
    EXPECT_NE(std::find(looks.begin(), looks.end(), told), looks.end())
        << "of " << looks.size() << " looks while the large photo was worked on, none showed it";

    // New Name, the question's default for a person's file: the run goes on to its end.
    desk().Activate(question);
    desk().Key(QStringLiteral("Return"));
    ASSERT_TRUE(desk().WaitNoWindow(kQuestion)) << "Return does not answer the question";
    QStringList all = outputs + QStringList { QStringLiteral("p12.1.png") };
    all.sort();
    ASSERT_TRUE(Desktop::WaitFor([&] { return entries(out) == all && !desk().HasWindow(kProgress); }))
        << entries(out).join(u' ').toStdString();
    Quit(main);
}

// A question about an output's name is asked over a sheet that names the photo asked about and its count, however
// soon after the sheet's last update the run reached it. 24 photos on one core, every third a large one, and a
// person's photo where the tenth one's output goes: the run works ahead while the sheet takes its updates, then
// reaches q10.jpg moments after the last of them. The sheet behind the question reads as it reads behind the same
// question in a run of the same names whose tenth photo is so large that the sheet names it and its count long
// before the question.
TEST_F(ProgressSheetDuringARun, WhileANameQuestionIsUpTheSheetNamesThePhotoAskedAbout)
{
    constexpr int kCount = 24;
    constexpr int kAsked = 10;
    // More than the work ahead of a one-core run may hold: its work begins once the run has reached it.
    const QSize kLarger(9000, 7000);
    const auto photos = [&](const QString& folder, const std::function<QString(int, const QString&)>& make) {
        QDir().mkpath(Photos() + QLatin1Char('/') + folder);
        QStringList made;
        for (int number = 1; number <= kCount; ++number)
            made << make(number, folder + QStringLiteral("/q%1.jpg").arg(number, 2, 10, QLatin1Char('0')));
        return made;
    };
    const QStringList asInTheIssue = photos(QStringLiteral("run"), [&](int number, const QString& name) {
        return MakePhoto(
            name, QColor::fromHsv(number * 15, 200, 160), number % 3 == 0 ? QSize(6000, 4000) : QSize(320, 240));
    });
    const QStringList slowTenth = photos(QStringLiteral("reference"), [&](int number, const QString& name) {
        return MakePhoto(name, QColor::fromHsv(number * 15, 200, 160), number == kAsked ? kLarger : QSize(320, 240));
    });
    // The sheet's status, bar and count behind the question about q10.jpg's output in `dest`; New Name, the
    // question's default for a person's photo, lets the run go on to its end.
    const auto sheetAtTheQuestion = [&](const QString& main, const QString& dest) {
        QDir().mkpath(dest);
        QImage theirs(64, 48, QImage::Format_RGB32);
        theirs.fill(Qt::darkYellow);
        EXPECT_TRUE(theirs.save(dest + QStringLiteral("/q10.jpg"), "JPEG"));
        Process(main, dest);
        if (HasFatalFailure())
            return QImage();
        const QString sheet = desk().WaitWindow(kProgress);
        const QString question = desk().WaitWindow(kQuestion);
        EXPECT_FALSE(question.isEmpty()) << "no question about q10.jpg";
        const QImage told = desk().Shot(sheet);
        desk().Activate(question);
        desk().Key(QStringLiteral("Return"));
        EXPECT_TRUE(Desktop::WaitFor([&] {
            return entries(dest).size() == kCount + 1 && !desk().HasWindow(kProgress);
        })) << entries(dest).join(u' ').toStdString();
        return told.isNull() ? told : told.copy(kSheetStatus);
    };

    ProgramCores = QStringLiteral("0");
    QString main = StartFirstTime(asInTheIssue);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    const QImage told = sheetAtTheQuestion(main, m_account.file(QStringLiteral("dest")));
    Quit(main);

    Start(slowTenth);
    main = desk().WaitWindow(kMain);
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel))) << "the photos are never all added";
    const QImage reference = sheetAtTheQuestion(main, m_account.file(QStringLiteral("reference")));
    Quit(main);

    ASSERT_FALSE(told.isNull());
    ASSERT_FALSE(reference.isNull());
    if (told != reference) {
        told.save(QDir::currentPath() + QStringLiteral("/e2e-sheet-at-the-question.png"));
        reference.save(QDir::currentPath() + QStringLiteral("/e2e-sheet-naming-q10.png"));
    }
    EXPECT_TRUE(told == reference) << "behind the question about q10.jpg the sheet names another photo or count";
}
