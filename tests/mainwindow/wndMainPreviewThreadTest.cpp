#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "engine/ThreadProcessImage.h"
#include "files/SmartFolderItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>

using namespace SourceImages;

namespace {

// A window with three listed images, the first one selected and its render shown.
class Preview : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = NewMainWindow();
        for (const char* name : {"a.png", "b.png", "c.png"})
            window->AddNewItem(FolderItem(WritePng(QDir(dir.path()), QLatin1String(name))));
        ASSERT_TRUE(WaitForIntake(window));
        ASSERT_EQ(window->lstFiles()->ListCount(), 3);
    }

    PictureRef Select(int row)
    {
        window->lstFiles()->ListIndex(row);
        EXPECT_TRUE(WaitForPreview(window));
        return window->cvsPreview()->ComposedImage();
    }

    static QRgb Corner(const PictureRef& picture) { return picture ? picture->Image().pixel(0, 0) : 0; }

    QTemporaryDir dir;
    wndMain* window = nullptr;
};

} // namespace

TEST_F(Preview, ShowsTheImageAsImportedUntilTheLivePreviewIsOn)
{
    const PictureRef shown = Select(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Corner(shown), qRgb(255, 0, 0));

    // Live preview off: an edit renders nothing.
    window->chkFlipHorizontal()->setChecked(true);
    EXPECT_FALSE(window->xPreviewThread);
    EXPECT_EQ(window->cvsPreview()->ComposedImage(), shown);

    window->chkLivePreview()->Value(true);
    EXPECT_EQ(window->lblPreviewStatus()->text(), QStringLiteral("On"));
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue(QStringLiteral("LivePreview")));
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(Corner(window->cvsPreview()->ComposedImage()), qRgb(0, 0, 255));

    // The render works on its own copy: a later edit of the preset does not reach a render already made.
    window->chkFlipHorizontal()->setChecked(false);
    ASSERT_TRUE(window->xPreviewThread);
    EXPECT_TRUE(window->xPreviewThread->Settings.OrientationFlipHoriz == false);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(Corner(window->cvsPreview()->ComposedImage()), qRgb(255, 0, 0));
}

TEST_F(Preview, ANewerRequestCancelsThePendingRender)
{
    window->lstFiles()->ListIndex(0);
    const std::shared_ptr<ThreadProcessImage> first = window->xPreviewThread;
    ASSERT_TRUE(first);
    window->tmrThreadCheckPreview_Action(); // started
    window->RecreatePreview(true);
    EXPECT_TRUE(first->Killed());
    EXPECT_NE(window->xPreviewThread, first);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_TRUE(window->cvsPreview()->ComposedImage());

    const std::shared_ptr<PreviewSourceCache> kept = first->SourceCache;
    const int reads = kept->Reads();

    // Deselecting makes no render, clears the picture and lets the kept source go: the file is read anew.
    window->lstFiles()->ListIndex(-1);
    EXPECT_FALSE(window->xPreviewThread);
    EXPECT_FALSE(window->cvsPreview()->ComposedImage());
    EXPECT_TRUE(Select(0));
    EXPECT_EQ(kept->Reads(), reads + 1);
}

TEST_F(Preview, AFileGoneSinceItWasListedKeepsItsRowAndShowsNoPicture)
{
    // Rows come in the order the intake threads hand over, so the row is looked up by its file.
    int row = 0;
    while (row < 3 && !SourceRow::Item(window->lstFiles()->RowTag(row))->Item->GetFile().NativePath().endsWith("b.png"))
        ++row;
    ASSERT_LT(row, 3);
    QFile::remove(dir.filePath(QStringLiteral("b.png")));
    EXPECT_FALSE(Select(row));
    EXPECT_EQ(window->lstFiles()->ListCount(), 3);
    EXPECT_FALSE(window->tmrThreadCheckPreview()->isActive());
}

TEST_F(Preview, ZoomButtonsAndTheZoomText)
{
    window->btnFitWithinView_Action(0, 0); // nothing shown: no change
    EXPECT_EQ(window->sldZoom()->Value(), 100);
    ASSERT_TRUE(Select(0));
    window->btnFitWithinView_Action(0, 0);
    EXPECT_EQ(window->sldZoom()->Value(), 825); // min(650 / 64, 264 / 32), not held to the slider's range
    EXPECT_EQ(window->lblZoom()->text(), QStringLiteral("Zoom: 825%"));
    window->btnActualSize_Action(0, 0);
    EXPECT_EQ(window->lblZoom()->text(), QStringLiteral("Zoom: 100%"));
}
