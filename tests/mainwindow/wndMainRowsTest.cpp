#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "files/SmartFolderItemVBK.h"
#include "job/FoundItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "support/LookUpWatch.h"

#include <QFile>
#include <QTemporaryDir>

using namespace SourceImages;

namespace {

using SourceRows = MainWindowFixture;

// A paint shows what each file's last look-up found and looks nothing up itself (a file that has gone can take
// its whole folder to search for); the painted rows are looked up again afterwards, off the main thread.
TEST_F(SourceRows, APaintLooksNoFileUpAndTheRowsFollowTheirFilesAfterwards)
{
    QTemporaryDir dir;
    wndMain* window = NewMainWindow();
    window->AddNewItem(FolderItem(WritePng(QDir(dir.path()), QStringLiteral("kept.png"))));
    window->AddNewItem(FolderItem(WritePng(QDir(dir.path()), QStringLiteral("gone.png"))));
    ASSERT_TRUE(WaitForIntake(window));
    SidebarListbox* list = window->lstFiles();
    ASSERT_EQ(list->ListCount(), 2);
    std::shared_ptr<FoundItemVBK> gone;
    for (int row = 0; row < 2; ++row) {
        const std::shared_ptr<FoundItemVBK> item = SourceRow::Item(list->RowTag(row));
        EXPECT_EQ(item->GetKnownEnglishImageType(), "PNG Image");
        if (item->Item->GetLastFound().displayName == "gone.png")
            gone = item;
    }
    ASSERT_TRUE(gone);
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("gone.png"))));

    {
        const LookUpWatch watch;
        list->grab();
        EXPECT_EQ(watch.Lines(), QStringList());
    }

    EXPECT_TRUE(GuiTestKit::WaitFor([&] { return gone->GetKnownEnglishImageType() == "Unknown Image Type"; }));
    EXPECT_EQ(gone->Item->GetLastFound().displayName, "gone.png");
}

} // namespace
