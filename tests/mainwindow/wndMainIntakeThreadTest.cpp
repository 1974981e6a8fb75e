// The duplicate check across intake threads that read the same files at the same time.
#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "files/SmartFolderItemVBK.h"
#include "job/FoundItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "shell/MsgBoxWindow.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

using namespace SourceImages;

namespace {

using IntakeThreads = MainWindowFixture;

QList<wndMsgBox*> intakeMessages()
{
    QList<wndMsgBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<wndMsgBox*>(widget))
            boxes << box;
    return boxes;
}

} // namespace

// One folder dropped three times and two of its files given with it, all queued before any is read, so that up to
// four intakes read the same files side by side: each file is listed once, in the first drop's order, and the message
// counts each file found again once, however many times it was found.
TEST_F(IntakeThreads, IntakesReadingTheSameFilesListEachOnce)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << QFileInfo(WritePng(folder, QStringLiteral("s%1.png").arg(i, 2, 10, QLatin1Char('0')), 300, 200))
                     .fileName();
    wndMain* window = NewMainWindow();
    window->cvsPreview_DropObject(
        { dir.path(), folder.filePath(names[5]), dir.path(), folder.filePath(names[7]), dir.path() });
    ASSERT_TRUE(WaitForIntake(window));
    QStringList listed;
    for (int row = 0; row < window->lstFiles()->ListCount(); ++row)
        listed << QFileInfo(SourceRow::Item(window->lstFiles()->RowTag(row))->Item->GetFile().NativePath()).fileName();
    EXPECT_EQ(listed, names);
    QStringList headers;
    for (wndMsgBox* box : intakeMessages()) {
        headers << box->ctnMsgBox->lblHeader->text();
        Track(box);
    }
    EXPECT_EQ(headers, QStringList { QStringLiteral("40 files were already in the list.") });
}
