#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "support/IccProfiles.h"
#include "support/ImageFixtures.h"

#include "engine/ThreadProcessImage.h"
#include "files/SmartFolderItemVBK.h"
#include "foundation/ThreadPoller.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/ThumbnailStore.h"
#include "job/FoundItemVBK.h"
#include "mainwindow/SourceRow.h"
#include "platform/FolderItemFaults.h"
#include "platform/SystemLog.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QPainter>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <utility>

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

namespace {

// The toolkit's own warnings while it lives ("qUncompress: Input data is corrupted").
class ToolkitWarnings
{
public:
    ToolkitWarnings() { s_previous = qInstallMessageHandler(&ToolkitWarnings::keep); }
    ~ToolkitWarnings() { qInstallMessageHandler(s_previous); }
    static QStringList Taken() { return std::exchange(s_lines, {}); }

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            s_lines << message;
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

} // namespace

// A disk that fails to read the rows' thumbnails (EIO) leaves them blank only while it fails: drawn again once reads
// work, the rows show their thumbnails. The failure is logged once with the system's reason, not at every row drawn.
TEST_F(RowThumbnail, RowsWhoseThumbnailsCouldNotBeReadShowThemOnceReadsWorkAgain)
{
    QTemporaryDir dir;
    for (const char* name : { "a.jpg", "b.jpg", "c.png" })
        detailed(200, 150, false).save(QDir(dir.path()).filePath(QString::fromLatin1(name)));
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    QStringList logged;
    const ScopedSystemLog log([&](const QString& line) { logged << line; });
    const ToolkitWarnings warnings;
    std::atomic<bool> failing { true };
    const ScopedFolderItemFaults faults([&](FolderItemFaults::Step step, const QString& path) {
        const std::shared_ptr<ThumbnailStore>& store = window->Intake().Thumbnails();
        return failing && step == FolderItemFaults::Step::Read && path == store->Measure().folder ? EIO : 0;
    });
    window->cvsPreview_DropObject({ dir.path() });
    ASSERT_TRUE(WaitForIntake(window));
    SidebarListbox* list = window->lstFiles();
    ASSERT_EQ(list->ListCount(), 3);
    for (int draw = 0; draw < 5; ++draw)
        GuiTestKit::Grab(list->viewport());
    for (int row = 0; row < list->ListCount(); ++row)
        EXPECT_EQ(list->RowPictureRetina(row, false), nullptr) << "row " << row << " read while reads fail";
    const QStringList told = logged.filter(QStringLiteral("thumbnails"));
    ASSERT_EQ(told.size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].endsWith(QStringLiteral("Input/output error"))) << told[0].toStdString();
    EXPECT_EQ(ToolkitWarnings::Taken(), QStringList());

    failing = false;
    const QImage drawnAgain = GuiTestKit::Grab(list->viewport());
    for (int row = 0; row < list->ListCount(); ++row)
        list->RowPictureRetina(row, pairMadeTheOldWay(SourceRow::Item(list->RowTag(row))->IntakePath));
    EXPECT_TRUE(drawnAgain == GuiTestKit::Grab(list->viewport())) << "a row stays blank after reads work again";
}

// A listed photo written again shows its new thumbnail and size in its row once the preview has read it: the row
// is the one a fresh drop of the photo gives, under the same reference to the file.
TEST_F(RowThumbnail, APhotoChangedOnDiskIsListedAsItIsOnceThePreviewReadsIt)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("photo.jpg"));
    detailed(300, 200, false).save(path, "JPG", 90);
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    window->cvsPreview_DropObject({ path });
    ASSERT_TRUE(WaitForIntake(window));
    SidebarListbox* list = window->lstFiles();
    const std::shared_ptr<FoundItemVBK> listed = SourceRow::Item(list->RowTag(0));
    QImage changed = detailed(120, 333, false).mirrored(true, false);
    changed.save(path, "JPG", 90);

    list->ListIndex(0); // the preview reads the file
    ASSERT_TRUE(GuiTestKit::WaitFor([&] { return SourceRow::Item(list->RowTag(0)) != listed; }))
        << "the row of the changed photo is never made again";
    const std::shared_ptr<FoundItemVBK> made = SourceRow::Item(list->RowTag(0));
    EXPECT_EQ(QSize(made->Width, made->Height), QSize(120, 333));
    EXPECT_EQ(made->Item, listed->Item);
    EXPECT_EQ(made->IntakePath, listed->IntakePath);
    const QImage shown = GuiTestKit::Grab(list->viewport());
    list->RowPictureRetina(0, pairMadeTheOldWay(path));
    EXPECT_TRUE(shown == GuiTestKit::Grab(list->viewport())) << "the row does not show the photo's new thumbnail";
}
