#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "engine/ThreadProcessImage.h"
#include "files/SmartFolderItemVBK.h"
#include "job/CoreEngine.h"
#include "job/LocalPreferences.h"
#include "mainwindow/PresetMenuItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "mainwindow/wndSetPresetName.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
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
        for (const char* name : { "a.png", "b.png", "c.png" })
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
    EXPECT_FALSE(window->Preview().xPreviewThread());
    EXPECT_EQ(window->cvsPreview()->ComposedImage(), shown);

    window->chkLivePreview()->Value(true);
    EXPECT_EQ(window->lblPreviewStatus()->text(), QStringLiteral("On"));
    EXPECT_TRUE(CorePreferences::GetPrefsBoolValue(QStringLiteral("LivePreview")));
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(Corner(window->cvsPreview()->ComposedImage()), qRgb(0, 0, 255));

    // The render works on its own copy: a later edit of the preset does not reach a render already made.
    window->chkFlipHorizontal()->setChecked(false);
    ASSERT_TRUE(window->Preview().xPreviewThread());
    EXPECT_TRUE(window->Preview().xPreviewThread()->Settings.OrientationFlipHoriz == false);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(Corner(window->cvsPreview()->ComposedImage()), qRgb(255, 0, 0));
}

TEST_F(Preview, ANewerRequestCancelsThePendingRender)
{
    window->lstFiles()->ListIndex(0);
    const std::shared_ptr<ThreadProcessImage> first = window->Preview().xPreviewThread();
    ASSERT_TRUE(first);
    window->tmrThreadCheckPreview_Action(); // started
    window->RecreatePreview(true);
    EXPECT_TRUE(first->Killed());
    EXPECT_NE(window->Preview().xPreviewThread(), first);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_TRUE(window->cvsPreview()->ComposedImage());

    const std::shared_ptr<PreviewSourceCache> kept = first->SourceCache;
    const int reads = kept->Reads();

    // Deselecting makes no render, clears the picture and lets the kept source go: the file is read anew.
    window->lstFiles()->ListIndex(-1);
    EXPECT_FALSE(window->Preview().xPreviewThread());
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
    // The view in device pixels over the picture's: min(650 / 64, 264 / 32) at 1x, twice that at 2x, where 100 %
    // puts one picture pixel on one device pixel; not held to the slider's range.
    const int fitted = qRound(825 * window->devicePixelRatioF());
    EXPECT_EQ(window->sldZoom()->Value(), fitted);
    EXPECT_EQ(window->lblZoom()->text(), QStringLiteral("Zoom: %1%").arg(fitted));
    window->btnActualSize_Action(0, 0);
    EXPECT_EQ(window->lblZoom()->text(), QStringLiteral("Zoom: 100%"));
}

// Loading a preset, or creating one, shows its picture at once, without waiting for the next edit.
TEST_F(Preview, LoadingOrCreatingAPresetRendersItsSettingsAtOnce)
{
    GuiTestKit::ShowAndWait(window);
    window->chkLivePreview()->Value(true);
    ASSERT_TRUE(WaitForPreview(window));
    ASSERT_EQ(Corner(Select(0)), qRgb(255, 0, 0));
    auto flipped = std::make_shared<TWSettings>();
    flipped->Name = QStringLiteral("Flipped");
    flipped->UniqueID = CoreEngine::GenerateNewPresetUID();
    flipped->OrientationFlipHoriz = true;
    LocalPreferences::MainPresets.append(flipped);

    const auto choose = [](const QString& tag) {
        QMenu menu;
        PresetMenuItemVBK::CreateMenu(&menu);
        for (auto* entry : menu.findChildren<PresetMenuItemVBK*>())
            if (entry->data().toString() == tag)
                return entry->trigger();
        ADD_FAILURE() << "no entry " << tag.toStdString();
    };
    choose(QStringLiteral("Load:") + flipped->UniqueID);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(Corner(window->cvsPreview()->ComposedImage()), qRgb(0, 0, 255));

    // A new preset has the default settings: no mirror.
    choose(QStringLiteral("MENU_CREATE_NEW_PRESET"));
    wndSetPresetName* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* named = qobject_cast<wndSetPresetName*>(w); named && named->isVisible())
            dialog = named;
    ASSERT_NE(dialog, nullptr);
    dialog->btnOK()->click();
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_EQ(Corner(window->cvsPreview()->ComposedImage()), qRgb(255, 0, 0));
}

// A setting whose render fails says in the preview's place which setting asked for a picture larger than any
// allowed, and the size it asked for, instead of leaving the preview blank.
TEST_F(Preview, ARenderThatFailsSaysWhichSettingFailedInThePreviewsPlace)
{
    window->AddNewItem(FolderItem(WritePng(QDir(dir.path()), QStringLiteral("wide.png"), 60000, 10)));
    ASSERT_TRUE(WaitForIntake(window));
    int row = 0;
    while (row < window->lstFiles()->ListCount()
        && !SourceRow::Item(window->lstFiles()->RowTag(row))->Item->GetFile().NativePath().endsWith("wide.png"))
        ++row;
    GuiTestKit::ShowAndWait(window);
    window->chkLivePreview()->Value(true);
    Select(row);
    const QString beyond
        = QStringLiteral(", more than a picture can have (at most 65535 pixels on a side and 250 million in all).");
    // 110 % of 60000 is wider than any side; turned by 45 degrees the picture covers far more than the budget.
    TWSettings& p = *window->Binding().xPresetRef();
    p.ScaleMode = 0;
    p.ScaleWidthEnabled = true;
    p.ScaleNewWidth = 110;
    window->RecreatePreview(false);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_FALSE(window->cvsPreview()->ComposedImage());
    EXPECT_EQ(window->PreviewFailure().toStdString(),
        ("The preview could not be made.\n\nThe scaling asks for 66000 x 10 pixels" + beyond).toStdString());
    p.ScaleNewWidth = 50;
    p.OrientationRotationAngleEnabled = true;
    p.OrientationRotationAngle = 45;
    window->RecreatePreview(false);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_TRUE(window->PreviewFailure().startsWith(
        QStringLiteral("The preview could not be made.\n\nThe rotation by 45° makes the picture ")))
        << window->PreviewFailure().toStdString();
    EXPECT_TRUE(window->PreviewFailure().endsWith(beyond));
    EXPECT_FALSE(window->PreviewFailure().contains(QStringLiteral("Preview.app")));
    const QImage shown = GuiTestKit::Grab(window->cvsPreview());
    int written = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            written += GuiTestKit::ColorDistance(shown.pixelColor(x, y), QColor(0x3A, 0x3A, 0x3A)) > 60;
    EXPECT_GT(written, 50); // the words, light on the dark ground

    // The next render that succeeds takes the words away.
    p.OrientationRotationAngleEnabled = false;
    window->RecreatePreview(false);
    ASSERT_TRUE(WaitForPreview(window));
    EXPECT_TRUE(window->cvsPreview()->ComposedImage());
    EXPECT_TRUE(window->PreviewFailure().isEmpty());
}
