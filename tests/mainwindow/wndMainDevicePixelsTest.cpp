#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"

#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace SourceImages;

namespace {

// The preview and the list's thumbnails as the screen shows them, at the device pixel ratio the test runs at: 1 and
// 2 in the window tests' two runs, 1.25, 1.5 and 1.75 in the runs labelled "fractional".
using PicturesAtEveryScale = MainWindowFixture;

// Every pixel tells where it lies in the photo: red and green the low bits of x and y, blue their high bits.
QImage coordinatePhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) & 15) | ((y >> 8) << 4)));
    return image;
}

QPoint photoPointOf(QRgb pixel)
{
    return { qRed(pixel) | ((qBlue(pixel) & 15) << 8), qGreen(pixel) | ((qBlue(pixel) >> 4) << 8) };
}

// A photo-like picture: smooth gradients with detail down to a few pixels, which a stretched picture loses.
QImage detailedPhoto(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb((x * 255) / side, ((x / 20 + y / 20) % 2) * 200 + 20, (y * 255) / side));
    return image;
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
}

// The largest channel difference between `expected` and the part of `shown` whose top left is `at`, and the first
// pixel where it is reached.
struct Difference
{
    int largest = 0;
    QPoint first;
};
Difference compare(const QImage& shown, QPoint at, const QImage& expected)
{
    Difference d;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const int here = channelDifference(shown.pixel(at.x() + x, at.y() + y), expected.pixel(x, y));
            if (here > d.largest)
                d = { here, QPoint(x, y) };
        }
    return d;
}

// The control's rectangle in the window's grab, in device pixels.
QRect deviceRect(QWidget* window, QWidget* control, qreal ratio)
{
    const QRectF logical(control->mapTo(window, QPoint(0, 0)), control->size());
    return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect();
}

} // namespace

// At "Zoom 100%" one pixel of the composed picture lies on one device pixel: the grab of the preview is the composed
// picture itself, centred, with nothing stretched or blended.
TEST_F(PicturesAtEveryScale, ThePreviewAtActualSizeShowsOnePicturePixelOnEachDevicePixel)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("photo.png");
    // Larger than the preview in device pixels at every scale, also in a window maximized on a compositor.
    ASSERT_TRUE(coordinatePhoto(2400, 1200).save(path, "PNG"));
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    window->AddNewItem(FolderItem(path));
    ASSERT_TRUE(WaitForIntake(window));
    window->lstFiles()->ListIndex(0);
    ASSERT_TRUE(WaitForPreview(window));
    const PictureRef composed = window->cvsPreview()->ComposedImage();
    ASSERT_TRUE(composed);
    ASSERT_EQ(window->lblZoom()->text(), QStringLiteral("Zoom: 100%"));

    const qreal ratio = window->devicePixelRatioF();
    const QImage grab = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The canvas's edge pixels may be shared with what lies beside it at a fractional ratio.
    const QRect canvas = deviceRect(window, window->cvsPreview(), ratio).adjusted(1, 1, -1, -1);
    const QPoint centre = canvas.center();
    const QPoint shownThere = photoPointOf(grab.pixel(centre));
    const QPoint offset = shownThere - centre; // photo pixel = device pixel + offset
    const QImage expected = composed->Image().copy(QRect(canvas.topLeft() + offset, canvas.size()));
    const Difference d = compare(grab, canvas.topLeft(), expected);
    EXPECT_EQ(d.largest, 0) << "at ratio " << ratio << " the device pixel " << (canvas.topLeft() + d.first).x() << ","
                            << (canvas.topLeft() + d.first).y() << " differs by " << d.largest
                            << " from the composed picture's pixel there";
    // Centred: the picture's middle within a device pixel of the canvas's.
    const QRectF whole = QRectF(deviceRect(window, window->cvsPreview(), ratio));
    const QPointF photoMiddle = QPointF(composed->Width(), composed->Height()) / 2.0 - QPointF(offset);
    EXPECT_LE(std::abs(photoMiddle.x() - whole.center().x()), 1.5) << "at ratio " << ratio;
    EXPECT_LE(std::abs(photoMiddle.y() - whole.center().y()), 1.5) << "at ratio " << ratio;
}

// A row's thumbnail is the 2x member of its pair above one device pixel to a point (the 1x member on a 1x screen),
// scaled smoothly to the device pixels the thumbnail covers, on the device pixel grid: never the 1x member stretched.
TEST_F(PicturesAtEveryScale, ARowsThumbnailIsItsMemberScaledToTheDevicePixels)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("photo.png");
    ASSERT_TRUE(detailedPhoto(640).save(path, "PNG"));
    wndMain* window = NewMainWindow();
    GuiTestKit::ShowAndWait(window);
    window->AddNewItem(FolderItem(path));
    ASSERT_TRUE(WaitForIntake(window));
    SidebarListbox* list = window->lstFiles();
    const PictureVBKRef pair = list->RowPictureRetina(0, false);
    ASSERT_TRUE(pair && pair->Pic && pair->Pic2x);

    const qreal ratio = window->devicePixelRatioF();
    const QSize size(int(std::lround(pair->WidthVBK() * ratio)), int(std::lround(pair->HeightVBK() * ratio)));
    const QImage member = (ratio > 1 ? pair->Pic2x : pair->Pic)->ToScreenImage();
    QImage expected = member;
    if (member.size() != size) {
        expected = QImage(size, QImage::Format_RGB32);
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(QRect(QPoint(0, 0), size), member);
    }
    const QImage grab = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The thumbnail is looked for in the first row, wherever the row's layout puts it.
    const QRect row = deviceRect(window, list->viewport(), ratio).intersected(grab.rect());
    std::optional<Difference> best;
    QPoint bestAt;
    for (int y = row.top(); y + size.height() <= std::min(row.bottom() + 1, row.top() + int(46 * ratio)); ++y)
        for (int x = row.left(); x + size.width() <= row.left() + int(120 * ratio); ++x) {
            const Difference d = compare(grab, QPoint(x, y), expected);
            if (!best || d.largest < best->largest) {
                best = d;
                bestAt = QPoint(x, y);
            }
        }
    ASSERT_TRUE(best);
    EXPECT_LE(best->largest, 1) << "at ratio " << ratio
                                << " the thumbnail is nowhere in the row as its member scaled to " << size.width()
                                << "x" << size.height() << " device pixels; at best " << bestAt.x() << "," << bestAt.y()
                                << " differs by " << best->largest << " first at its pixel " << best->first.x() << ","
                                << best->first.y();
}
