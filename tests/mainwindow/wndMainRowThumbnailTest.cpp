#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "graphics/ExtensionGraphics.h"
#include "job/FoundItemVBK.h"
#include "mainwindow/SourceRow.h"

#include <QPainter>
#include <QTemporaryDir>

using namespace SourceImages;

namespace {

using RowThumbnail = MainWindowFixture;

// A photo-like picture with detail in every channel and, with alpha, a soft transparent edge.
QImage detailed(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                qRgba((x * 7 + y * 3) % 256, (x * x + y) % 256, (y * 11) % 256, alpha ? std::min(255, x * 4) : 255));
    return image;
}

// The row's pair made as the intake made it before thumbnails were kept compactly: the thumbnail of a reduced import
// as the 2x member of a PictureVBK.
PictureVBKRef pairMadeTheOldWay(const QString& path)
{
    FoundItemVBK::ImportOptions options;
    options.ReducedFor = QSize(64, 64);
    options.FirstFrameOnly = true;
    const FoundItemVBK item(path, options);
    return std::make_shared<PictureVBK>(
        nullptr, ExtensionGraphics::ScaleVBK(item.ImportedPicture, 64, 64, true, true, true, true));
}

} // namespace

// Every row draws the same pixels as a row whose thumbnail pair was held whole: photos wide and tall, opaque and
// with transparency, reduced or not (the GUI suites run at scale 1 and 2).
TEST_F(RowThumbnail, RowsDrawTheSamePixelsAsAThumbnailHeldWhole)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    detailed(300, 200, false).save(folder.filePath("a-wide.jpg"), "JPG", 90);
    detailed(120, 333, false).save(folder.filePath("b-tall.jpg"), "JPG", 90);
    detailed(250, 250, true).save(folder.filePath("c-alpha.png"), "PNG");
    detailed(40, 20, false).save(folder.filePath("d-small.png"), "PNG");
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    window->resize(window->width(), 900); // every row on screen
    window->cvsPreview_DropObject({ dir.path() });
    ASSERT_TRUE(WaitForIntake(window));
    SidebarListbox* list = window->lstFiles();
    ASSERT_EQ(list->ListCount(), 4);
    const QImage kept = GuiTestKit::Grab(list->viewport());

    for (int row = 0; row < list->ListCount(); ++row)
        list->RowPictureRetina(
            row, pairMadeTheOldWay(SourceRow::Item(list->RowTag(row))->IntakePath));
    const QImage whole = GuiTestKit::Grab(list->viewport());
    ASSERT_EQ(kept.size(), whole.size());
    EXPECT_TRUE(kept == whole);
}
