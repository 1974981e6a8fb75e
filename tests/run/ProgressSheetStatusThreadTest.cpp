// What the progress sheet shows between its worker's hand-overs: the newest of a burst of updates that the throttle
// dropped, the image a run waits for with its count and its time going on, and a cancel told while the run waits
// for an image's work or for a write.
#include "RunTestKit.h"

#include "files/SmartFolderItemVBK.h"
#include "platform/Clock.h"
#include "platform/codecs/TiffWriter.h"
#include "platform/Interruption.h"
#include "support/gui/GuiTestKit.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace RunTestKit;

namespace {

QStringList outputsIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Where a test holds a run: the work on one source's picture, or the TIFF writes, until it opens.
struct RunHold
{
    QString adjusting; // the source whose adjustments wait
    bool writes = false; // every TIFF write waits
    std::atomic<bool> holding { false };
    std::atomic<bool> open { false };

    void Wait()
    {
        holding = true;
        while (!open) {
            Interruption::Point();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

class HoldingTiffWriter : public Codecs::TiffWriter
{
public:
    explicit HoldingTiffWriter(RunHold& hold)
        : m_hold(hold)
    {
    }
    Codecs::WriteResult WriteRGB(const Picture& picture) override
    {
        m_hold.Wait();
        return TiffWriter::WriteRGB(picture);
    }

private:
    RunHold& m_hold;
};

class HeldRun : public ThreadProcessImage
{
public:
    explicit HeldRun(RunHold& hold)
        : m_hold(hold)
    {
    }

protected:
    void AdjustForOutput(const FolderItem& source, PictureRef& picture, bool alphaCapable, bool smoothScaling) override
    {
        if (source.Name() == m_hold.adjusting)
            m_hold.Wait();
        ThreadProcessImage::AdjustForOutput(source, picture, alphaCapable, smoothScaling);
    }
    std::unique_ptr<Codecs::TiffWriter> NewTIFFWriter() const override
    {
        if (m_hold.writes)
            return std::make_unique<HoldingTiffWriter>(m_hold);
        return ThreadProcessImage::NewTIFFWriter();
    }

private:
    RunHold& m_hold;
};

class SheetBetweenHandOvers : public ::testing::Test
{
protected:
    void TearDown() override
    {
        hold.open = true;
        CloseRunWindows();
        wndProgress::SetWorkerFactory(previousFactory);
    }

    void source(const QString& name)
    {
        ImageFixtures::WritePng(src.file(name), ImageFixtures::Pattern(16, 16));
        sources.push_back(SmartFolderItemVBK::Create(src.file(name)));
    }

    void start(qint32 kind)
    {
        TWSettings settings;
        settings.NewFormatKind = kind;
        sheet = wndProgress::StartProcessing(&parent, settings, sources, FolderItem(dest.path()));
    }

    bool shows(const QString& message, const QString& status)
    {
        return GuiTestKit::WaitFor([&] {
            return !sheet.isNull() && sheet->lblMessage()->text() == message && sheet->lblStatus()->text() == status;
        });
    }

    bool ended()
    {
        return GuiTestKit::WaitFor([&] { return sheet.isNull(); });
    }

    RunHold hold;
    const wndProgress::WorkerFactory previousFactory
        = wndProgress::SetWorkerFactory([this] { return std::make_shared<HeldRun>(hold); });
    QWidget parent;
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    wndProgress::Sources sources;
    QPointer<wndProgress> sheet;
};

} // namespace

// The clock stands still through a burst of unforced updates: the first is handed over, the throttle drops the
// rest, and the worker then waits. Once the throttle's period has passed, the sheet shows the last of the burst.
TEST_F(SheetBetweenHandOvers, TheLastOfABurstIsShownWhileTheWorkerWaits)
{
    std::atomic<double> now { 1000e6 };
    const ScopedClock clock([&] { return now.load(); });
    std::atomic<bool> waiting { false };
    ScriptedRuns runs([&](ScriptedWorker& worker) {
        for (int image = 1; image <= 6; ++image) {
            worker.Status.LastMajorStatus = QStringLiteral("Processing image... %1.png").arg(image);
            worker.Status.LastMinorStatus = QStringLiteral("Images processed: %1 of 9").arg(image);
            worker.Status.ProgressMaximum = 100;
            worker.Status.ProgressValue = (image - 1) * 100 / 8;
            worker.Status.ProgressShowRemaining = true;
            worker.Status.ProgressTimeElapsed = QStringLiteral("00:00:0%1").arg(image);
            worker.RequestGUIUpdate(false);
        }
        waiting = true;
        while (!hold.open)
            worker.Sleep(1);
    });
    start(1);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return waiting.load(); }));
    EXPECT_EQ(sheet->lblStatus()->text(), "Images processed: 1 of 9");

    now = now + 250001; // past the throttle's period
    ASSERT_TRUE(shows("Processing image... 6.png", "Images processed: 6 of 9"));
    EXPECT_EQ(sheet->progStatus()->value(), 62);
    EXPECT_EQ(sheet->lblTimeSpent()->text(), "00:00:06");
    hold.open = true;
    EXPECT_TRUE(ended());
}

// A name question right after a burst of updates that the throttle dropped (the clock stands still): before the
// question opens, the sheet shows the last of the burst, the image the question is about.
TEST_F(SheetBetweenHandOvers, ANameQuestionIsAskedOverTheImageItIsAbout)
{
    std::atomic<double> now { 1000e6 };
    const ScopedClock clock([&] { return now.load(); });
    ScriptedRuns runs([&](ScriptedWorker& worker) {
        for (int image = 1; image <= 3; ++image) {
            worker.Status.LastMajorStatus = QStringLiteral("Processing image... %1.png").arg(image);
            worker.Status.LastMinorStatus = QStringLiteral("Images processed: %1 of 9").arg(image);
            worker.Status.ProgressMaximum = 100;
            worker.Status.ProgressValue = (image - 1) * 100 / 8;
            worker.RequestGUIUpdate(false);
        }
        worker.SleepMessage = QStringLiteral("It appears the file \"3.png\" already exists at the destination.");
        worker.SuspendForReason(2);
    });
    start(1);
    ASSERT_NE(WaitForWindow<RunDecisionDialog>(), nullptr) << "no question";
    EXPECT_EQ(sheet->lblMessage()->text(), "Processing image... 3.png");
    EXPECT_EQ(sheet->lblStatus()->text(), "Images processed: 3 of 9");
    EXPECT_EQ(sheet->progStatus()->value(), 25);
}

// Two quick images, then one whose work takes long: while the run waits for it the sheet names it with its count,
// the time spent goes on, and a Cancel is told at once. The image in hand is still finished; the next is not begun.
TEST_F(SheetBetweenHandOvers, ARunWaitingForAnImageNamesItCountsItsTimeAndTellsACancel)
{
    for (const char* name : { "a.png", "b.png", "big.png", "d.png" })
        source(QString::fromLatin1(name));
    hold.adjusting = QStringLiteral("big.png");
    const auto release = qScopeGuard([&] { hold.open = true; });
    start(1);
    ASSERT_TRUE(shows("Processing image... big.png", "Images processed: 3 of 4"));
    EXPECT_EQ(sheet->progStatus()->maximum(), 100);
    EXPECT_EQ(sheet->progStatus()->value(), 67);
    EXPECT_TRUE(sheet->lblTimeSpent()->isVisible());
    const QString spent = sheet->lblTimeSpent()->text();
    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return sheet->lblTimeSpent()->text() != spent; }))
        << "the time spent stays " << spent.toStdString();

    GuiTestKit::Click(sheet->btnCancel(), QPoint(40, 10));
    ASSERT_TRUE(shows("Cancelling...", "Please wait."));
    EXPECT_EQ(sheet->progStatus()->maximum(), 0);
    EXPECT_EQ(outputsIn(dest.path()), (QStringList { "a.png", "b.png" }));
    hold.open = true;
    ASSERT_TRUE(ended());
    EXPECT_EQ(outputsIn(dest.path()), (QStringList { "a.png", "b.png", "big.png" }));
    EXPECT_TRUE(OpenWindows<wndErrors>().isEmpty());
}

// TIFF is written on a writer thread of its own while the run goes on; the run waits for that write before it names
// the next image. A Cancel meanwhile is told at once.
TEST_F(SheetBetweenHandOvers, ACancelIsToldWhileTheRunWaitsForAWrite)
{
    for (const char* name : { "a.png", "b.png", "c.png" })
        source(QString::fromLatin1(name));
    hold.writes = true;
    const auto release = qScopeGuard([&] { hold.open = true; });
    start(4);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return hold.holding.load(); }));
    GuiTestKit::Click(sheet->btnCancel(), QPoint(40, 10));
    ASSERT_TRUE(shows("Cancelling...", "Please wait."));
    EXPECT_FALSE(outputsIn(dest.path()).contains("a.tiff"));
    hold.open = true;
    ASSERT_TRUE(ended());
    // The write under way is finished; the run, held behind it before it could name c, ends before c.
    const QStringList written = outputsIn(dest.path());
    EXPECT_TRUE(written.contains("a.tiff")) << written.join(' ').toStdString();
    EXPECT_FALSE(written.contains("c.tiff")) << written.join(' ').toStdString();
}
