// The program on a screen whose points are not a whole number of pixels (QT_SCALE_FACTOR 1.5, as a desktop set to
// 150 % runs it), as a person sees it: the preview at "Zoom 100%" shows the photo pixel for pixel, and a row's
// thumbnail is its double-size pixels scaled smoothly to the device pixels it covers.
#include "ProgramEndToEnd.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace E2E;

namespace {

// Every pixel tells where it lies in the photo: red and green the low bits of x and y, blue their high bits.
QString writeCoordinatePhoto(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) & 15) | ((y >> 8) << 4)));
    image.save(path, "PNG");
    return path;
}

QPoint photoPointOf(QRgb pixel)
{
    return { qRed(pixel) | ((qBlue(pixel) & 15) << 8), qGreen(pixel) | ((qBlue(pixel) >> 4) << 8) };
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)) });
}

// The largest channel difference between `expected` and the part of `shown` whose top left is `at`; the comparison
// stops once it passes `enough`.
int largestDifference(const QImage& shown, QPoint at, const QImage& expected, int enough = 255)
{
    int largest = 0;
    for (int y = 0; y < expected.height() && largest <= enough; ++y)
        for (int x = 0; x < expected.width(); ++x)
            largest = std::max(largest, channelDifference(shown.pixel(at.x() + x, at.y() + y), expected.pixel(x, y)));
    return largest;
}

// The program's scale comes from the test's own QT_SCALE_FACTOR, which CTest gives the case's run labelled
// "fractional".
class ProgramAtFractionalScale : public ProgramEndToEnd
{
protected:
    static void SetUpTestSuite() { s_desktop = new Desktop(QSize(1920, 1080)); }

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        ProgramScaleFactor = qEnvironmentVariable("QT_SCALE_FACTOR");
        ratio = ProgramScaleFactor.isEmpty() ? 1 : ProgramScaleFactor.toDouble();
    }

    double ratio = 1;
};

} // namespace

TEST_F(ProgramAtFractionalScale, ThePreviewAtActualSizeShowsThePhotoPixelForPixel)
{
    // Its middle (1152, 672) lies away from where the low bits wrap, so a blend of neighbouring pixels there still
    // tells the place: the wait below ends on a stretched photo too, and the comparison says what is wrong with it.
    const QSize photoSize(2304, 1344);
    const QString main = StartByKeyboard({ writeCoordinatePhoto(Photos() + QStringLiteral("/photo.png"), photoSize) });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel, ratio))) << "the photo is never added";

    // Down selects the photo, shown as imported at "Zoom 100%". The middle of the preview (its canvas is 650 x 264
    // points at the top of the content) shows the photo's middle.
    desk().Key(QStringLiteral("Down"));
    const QPoint middle = InMain(main, QRect(325, 132, 1, 1), ratio).topLeft();
    QImage shot;
    const auto showsPhotoMiddle = [&] {
        shot = desk().Shot(main);
        if (shot.isNull() || !shot.rect().contains(middle))
            return false;
        const QPoint shown = photoPointOf(shot.pixel(middle));
        return std::abs(shown.x() - photoSize.width() / 2) < 40 && std::abs(shown.y() - photoSize.height() / 2) < 40;
    };
    ASSERT_TRUE(Desktop::WaitFor(showsPhotoMiddle)) << "the preview never shows the photo's middle at ratio " << ratio;
    ASSERT_TRUE(desk().WaitStill(main, QRect(middle - QPoint(200, 100), QSize(400, 200))));
    shot = desk().Shot(main);

    // Around the middle every device pixel is the photo's next pixel: nothing stretched, nothing blended.
    const QPoint offset = photoPointOf(shot.pixel(middle)) - middle;
    int largest = 0;
    QPoint first;
    for (int y = middle.y() - 100; y < middle.y() + 100; ++y)
        for (int x = middle.x() - 200; x < middle.x() + 200; ++x) {
            const QPoint photo = QPoint(x, y) + offset;
            const QRgb want = qRgb(photo.x() & 255, photo.y() & 255, ((photo.x() >> 8) & 15) | ((photo.y() >> 8) << 4));
            const QRgb got = shot.pixel(x, y);
            const int d = channelDifference(got, want);
            if (d > largest) {
                largest = d;
                first = QPoint(x, y);
            }
        }
    EXPECT_EQ(largest, 0) << "at ratio " << ratio << " the screen's pixel " << first.x() << "," << first.y()
                          << " of the main window differs by " << largest << " from the photo's pixel "
                          << (first + offset).x() << "," << (first + offset).y();
    Quit(main);
}

// A photo of the list's thumbnail size at double density (64 x 64 pixels) is its row's thumbnail as it is: on the
// screen it is those pixels scaled smoothly to the 48 x 48 device pixels its 32 points cover, never the half-size
// thumbnail stretched.
TEST_F(ProgramAtFractionalScale, ARowsThumbnailIsDrawnFromItsPixelsAtTheDevicePixels)
{
    QImage photo(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, qRgb(x * 4, ((x / 3 + y / 3) % 2) * 200 + 20, y * 4));
    const QString path = Photos() + QStringLiteral("/small.png");
    ASSERT_TRUE(photo.save(path, "PNG"));
    const QString main = StartByKeyboard({ path });
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(desk().WaitStill(main, InMain(main, MainContent::kBusyWheel, ratio))) << "the photo is never added";

    const int side = int(std::lround(32 * ratio));
    QImage expected(side, side, QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(expected.rect(), photo);
    }
    // The first row of the list, its top 300 points below the top of the content, and a little above.
    const QRect rows = InMain(main, QRect(0, 281, 120, 80), ratio);
    ASSERT_TRUE(desk().WaitStill(main, rows));
    const QImage shot = desk().Shot(main);
    ASSERT_TRUE(shot.rect().contains(rows));
    int best = 256;
    QPoint at;
    for (int y = rows.top(); y + side <= rows.bottom() + 1; ++y)
        for (int x = rows.left(); x + side <= rows.right() + 1; ++x)
            if (const int d = largestDifference(shot, QPoint(x, y), expected, best); d < best) {
                best = d;
                at = QPoint(x, y);
            }
    EXPECT_LE(best, 1) << "at ratio " << ratio << " the thumbnail is nowhere in the list as the photo scaled to "
                       << side << " x " << side << " device pixels; at best at " << at.x() << "," << at.y()
                       << " it differs by " << best;
    Quit(main);
}
