#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "support/IccProfiles.h"
#include "support/ImageFixtures.h"

#include "engine/ThreadProcessImage.h"
#include "files/SmartFolderItemVBK.h"
#include "foundation/ThreadPoller.h"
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
        list->RowPictureRetina(row, pairMadeTheOldWay(SourceRow::Item(list->RowTag(row))->IntakePath));
    const QImage whole = GuiTestKit::Grab(list->viewport());
    ASSERT_EQ(kept.size(), whole.size());
    EXPECT_TRUE(kept == whole);
}

// A listed photo keeps none of its metadata: a run takes it from the file as the file is when the run reads it, as it
// takes the pixels. A photo whose EXIF, XMP and profile changed after it was listed gives an output with the new ones.
TEST_F(RowThumbnail, ARunCarriesTheMetadataTheFileHoldsWhenTheRunReadsIt)
{
    QTemporaryDir dir, outputs;
    const QString path = QDir(dir.path()).filePath("photo.jpg");
    const auto writePhoto = [&](char fill) {
        ImageFixtures::JpegOptions options;
        options.exif = QByteArray("Exif\0\0MM\0*\0\0\0\x08\0\0", 16) + QByteArray(3000, fill);
        options.xmp = QByteArray("http://ns.adobe.com/xap/1.0/\0<x/>", 33) + QByteArray(500, fill);
        options.icc = IccProfiles::PaddedRgb(fill == 'a' ? 4000 : 9000);
        ImageFixtures::WriteJpeg(path, detailed(120, 80, false), options);
        return FoundItemVBK(path);
    };
    writePhoto('a');
    wndMain* window = NewMainWindow();
    window->cvsPreview_DropObject({ path });
    ASSERT_TRUE(WaitForIntake(window));
    ASSERT_EQ(window->lstFiles()->ListCount(), 1);
    const FoundItemVBK now = writePhoto('b');

    auto worker = std::make_shared<ThreadProcessImage>();
    worker->UseSettings = true;
    worker->DestinationFolder = FolderItem(outputs.path());
    worker->DestinationIsFolder = true;
    worker->SourceItem.push_back(SourceRow::Item(window->lstFiles()->RowTag(0))->Item->GetFile());
    bool ended = false;
    ThreadPoller poller(10);
    poller.AllEnded = [&] { ended = true; };
    worker->Run();
    poller.Track(worker);
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return ended; }));
    const QStringList written = QDir(outputs.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << worker->ErrorMessages.join('\n').toStdString();
    const FoundItemVBK output(QDir(outputs.path()).filePath(written.first()));
    EXPECT_EQ(output.JPEGEXIFData, now.JPEGEXIFData);
    EXPECT_EQ(output.JPEGXMPData, now.JPEGXMPData);
    EXPECT_EQ(output.JPEGProfileData, now.JPEGProfileData);
}
