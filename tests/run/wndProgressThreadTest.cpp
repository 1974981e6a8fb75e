// Whole batch runs through the sheet, its questions and its error log, over temporary folders; and a sheet closed in
// the middle of a run.
#include "RunTestKit.h"

#include "files/SmartFolderItemVBK.h"
#include "job/FoundItemVBK.h"
#include "platform/codecs/TiffWriter.h"
#include "platform/FolderItemTestFiles.h"
#include "platform/Interruption.h"
#include "run/wndThreadSameNameError.h"
#include "support/gui/GuiTestKit.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <atomic>

#include <gtest/gtest.h>

using namespace RunTestKit;

namespace {

QString question(const QString& name)
{
    return "It appears the file \"" + name + "\" already exists at the destination. What would you like to do?";
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList rowsOf(const wndErrors& log)
{
    QStringList rows;
    for (int row = 0; row < log.lstErrors()->ListCount(); ++row)
        rows << log.lstErrors()->Cell(row, 0);
    return rows;
}

// Holds the batch run's TIFF writes (encoded once the image has its name, into its temporary file) from the
// `holdFrom`th on inside their rows, the file half-written, until the run is killed or the gate opens: a sheet closed
// then is closed in the middle of a write, however fast the machine is.
struct WriteGate
{
    std::atomic<int> holdFrom { -1 };
    std::atomic<int> writes { 0 };
    std::atomic<bool> holding { false };
    TestSupport::Gate open { "the held TIFF writes' end" };
};

class HeldTiffWriter : public Codecs::TiffWriter
{
public:
    explicit HeldTiffWriter(WriteGate& gate)
        : m_gate(gate)
    {
    }
    Codecs::WriteResult WriteRGB(const Picture& picture) override
    {
        m_gate.holding = true;
        m_gate.open.Wait(Interruption::Point);
        return TiffWriter::WriteRGB(picture);
    }

private:
    WriteGate& m_gate;
};

class GatedRun : public ThreadProcessImage
{
public:
    explicit GatedRun(WriteGate& gate)
        : m_gate(gate)
    {
    }

protected:
    std::unique_ptr<Codecs::TiffWriter> NewTIFFWriter() const override
    {
        const int holdFrom = m_gate.holdFrom;
        if (holdFrom >= 0 && m_gate.writes++ >= holdFrom)
            return std::make_unique<HeldTiffWriter>(m_gate);
        return ThreadProcessImage::NewTIFFWriter();
    }

private:
    WriteGate& m_gate;
};

class BatchThroughSheet : public ::testing::Test
{
protected:
    void TearDown() override
    {
        gate.open.Open();
        WindowVBK::SetAppQuittingVBK(false);
        CloseRunWindows();
        wndProgress::SetWorkerFactory(previousFactory);
    }

    void source(const QString& name, int side = 16)
    {
        ImageFixtures::WritePng(src.file(name), ImageFixtures::Pattern(side, side));
        sources.push_back(SmartFolderItemVBK::Create(src.file(name)));
    }
    void taken(const QString& name) { ImageFixtures::WriteBytes(dest.file(name), "old " + name.toUtf8()); }
    QByteArray contentOf(const QString& name) const { return ImageFixtures::ReadBytes(dest.file(name)); }

    void start(qint32 kind = 1)
    {
        TWSettings settings;
        settings.NewFormatKind = kind;
        sheet = wndProgress::StartProcessing(&parent, settings, sources, FolderItem(dest.path()));
    }

    // Waits for the next question, records it and answers it with the named button.
    bool answer(const QString& button, bool remember = false)
    {
        auto* dialog = WaitForWindow<wndThreadSameNameError>();
        if (!dialog)
            return false;
        questions << dialog->lblBigInfo()->text();
        dialog->chkRemember()->setChecked(remember);
        QPointer<wndThreadSameNameError> asked = dialog;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == button)
                b->click();
        return GuiTestKit::WaitFor([&] { return asked.isNull() || !asked->isVisible(); }, TestSupport::kHangGuardMs);
    }

    bool ended()
    {
        return GuiTestKit::WaitFor([&] { return sheet.isNull(); }, TestSupport::kHangGuardMs);
    }

    WriteGate gate;
    const wndProgress::WorkerFactory previousFactory
        = wndProgress::SetWorkerFactory([this] { return std::make_shared<GatedRun>(gate); });
    QWidget parent;
    TestSupport::TempDir src;
    TestSupport::TempDir dest;
    wndProgress::Sources sources;
    QPointer<wndProgress> sheet;
    QStringList questions;
};

} // namespace

TEST_F(BatchThroughSheet, EachAnswerDoesWhatItSaysAndTheLogListsEveryFailure)
{
    for (const char* name : { "a.png", "b.png", "c.png" })
        source(name);
    ImageFixtures::WriteBytes(src.file("broken.png"), "not a picture");
    sources.push_back(SmartFolderItemVBK::Create(src.file("broken.png")));
    sources.push_back(SmartFolderItemVBK::Create(src.file("gone.png")));
    source("e.png");
    source("d.png");
    for (const char* name : { "a.png", "b.png", "c.png", "e.png" })
        taken(name);

    start();
    ASSERT_TRUE(answer("New Name"));
    ASSERT_TRUE(answer("Replace"));
    ASSERT_TRUE(answer("Skip"));
    ASSERT_TRUE(answer("Stop"));
    ASSERT_TRUE(ended());

    EXPECT_EQ(questions, (QStringList { question("a.png"), question("b.png"), question("c.png"), question("e.png") }));
    // New Name beside a; Replace put a whole PNG over b; c and e untouched; Stop left d unwritten; nothing staged.
    EXPECT_EQ(filesIn(dest.path()), (QStringList { "a.1.png", "a.png", "b.png", "c.png", "e.png" }));
    EXPECT_EQ(QImage(dest.file("a.1.png")).size(), QSize(16, 16));
    EXPECT_EQ(contentOf("a.png"), "old a.png");
    EXPECT_EQ(QImage(dest.file("b.png")).size(), QSize(16, 16));
    EXPECT_EQ(contentOf("c.png"), "old c.png");
    EXPECT_EQ(contentOf("e.png"), "old e.png");

    const QList<wndErrors*> logs = OpenWindows<wndErrors>();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs.front()->windowTitle(), "Error Log");
    EXPECT_EQ(rowsOf(*logs.front()).join('\n'),
        (QStringList { "Source file \"gone.png\" could not be found!", "Skipped \"c.png\" as it exists at destination.",
             "Failed to load file: " + src.file("broken.png") + " (Not a PNG file)",
             "Halted as file \"e.png\" as it exists at destination." })
            .join('\n'));
}

TEST_F(BatchThroughSheet, ARememberedAnswerAsksOnceAndTheNextRunAsksAgain)
{
    for (const char* name : { "a.png", "b.png", "c.png" }) {
        source(name);
        taken(name);
    }
    start();
    ASSERT_TRUE(answer("Skip", true));
    ASSERT_TRUE(ended());
    EXPECT_EQ(questions.size(), 1);
    ASSERT_EQ(OpenWindows<wndErrors>().size(), 1);
    EXPECT_EQ(OpenWindows<wndErrors>().front()->lstErrors()->ListCount(), 3);

    // A second run with errors opens a second log beside the first.
    questions.clear();
    start();
    ASSERT_TRUE(answer("Skip"));
    ASSERT_TRUE(answer("New Name"));
    ASSERT_TRUE(answer("Skip"));
    ASSERT_TRUE(ended());
    EXPECT_EQ(questions.size(), 3);
    EXPECT_EQ(OpenWindows<wndErrors>().size(), 2);
    EXPECT_EQ(filesIn(dest.path()), (QStringList { "a.png", "b.1.png", "b.png", "c.png" }));
}

TEST_F(BatchThroughSheet, AFinishedRunWithoutFailuresClosesWithoutALog)
{
    source("a.png");
    source("b.png");
    start();
    ASSERT_TRUE(ended());
    EXPECT_EQ(filesIn(dest.path()), (QStringList { "a.png", "b.png" }));
    EXPECT_TRUE(OpenWindows<wndErrors>().isEmpty());
}

// Closed while the worker writes, or while a question waits, or by the quit sequence: the worker has ended by the
// time the close returns, the files written before are whole, and the one being written is gone without a trace.
TEST_F(BatchThroughSheet, ClosingMidRunEndsTheWorkerAndLeavesNoPartialFile)
{
    for (int i = 0; i < 8; ++i)
        source(QString("img%1.png").arg(i, 2, 10, QChar('0')));
    gate.holdFrom = 2;
    start(4); // TIFF
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return gate.holding.load(); }, TestSupport::kHangGuardMs));
    // img02.tiff half-written: a hidden file, or one with no name yet.
    EXPECT_FALSE(FolderItemTestFiles::openIn(dest.path()).isEmpty()) << "img02.tiff is not being written";
    std::shared_ptr<ThreadProcessImage> worker = sheet->xThread;
    // A close from the desktop changes nothing; quitting closes the sheet.
    ASSERT_FALSE(sheet->close());
    EXPECT_EQ(sheet->xThread, worker);
    WindowVBK::SetAppQuittingVBK(true);
    ASSERT_TRUE(sheet->close());
    WindowVBK::SetAppQuittingVBK(false);
    EXPECT_EQ(worker->State(), ThreadVBK::NotRunning);
    EXPECT_EQ(filesIn(dest.path()), (QStringList { "img00.tiff", "img01.tiff" }));
    for (const QString& name : filesIn(dest.path())) {
        const FoundItemVBK written(dest.file(name));
        EXPECT_EQ(QSize(written.Width, written.Height), QSize(16, 16)) << qPrintable(name);
    }
    EXPECT_TRUE(FolderItemTestFiles::openIn(dest.path()).isEmpty()) << "the half-written file's space is kept";
    EXPECT_TRUE(OpenWindows<wndErrors>().isEmpty());
    CloseRunWindows();
    for (const QString& name : filesIn(dest.path()))
        QFile::remove(dest.file(name));

    // The same while the question about img05.png waits.
    gate.holdFrom = -1;
    taken("img05.png");
    start();
    auto* dialog = WaitForWindow<wndThreadSameNameError>();
    ASSERT_NE(dialog, nullptr);
    worker = sheet->xThread;
    WindowVBK::SetAppQuittingVBK(true);
    ASSERT_TRUE(sheet->close());
    WindowVBK::SetAppQuittingVBK(false);
    EXPECT_EQ(worker->State(), ThreadVBK::NotRunning);
    dialog->btnReplace()->click();
    EXPECT_EQ(contentOf("img05.png"), "old img05.png");
    EXPECT_EQ(filesIn(dest.path()).filter(QRegularExpression("^\\.")), QStringList());
}
