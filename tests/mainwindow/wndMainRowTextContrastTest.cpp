#include "MainWindowFixture.h"
#include "SourceImages.h"

#include "mainwindow/SourceRow.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace SourceImages;

namespace {

using RowText = MainWindowFixture;

double luminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest pixel of the row's type and size lines, right of the thumbnail, against the row's own fill.
double secondaryLinesContrast(SidebarListbox* list)
{
    const QImage image = GuiTestKit::Grab(list->viewport());
    const int h = list->RowHeight();
    const QColor fill = GuiTestKit::PixelAt(image, { list->Width() - 6, 5 }); // inside the focus ring
    QColor darkest = fill;
    for (int y = h / 3 + 2; y < h - 2; ++y)
        for (int x = 45; x < list->Width() - 4; ++x) {
            const QColor c = GuiTestKit::PixelAt(image, { x, y });
            if (luminance(c) < luminance(darkest))
                darkest = c;
        }
    return contrast(darkest, fill);
}

} // namespace

// The greyed type and size lines of an unselected row read on the list's fill, in an active window and in one in
// the background.
TEST_F(RowText, SecondaryLinesReadOnTheRowFill)
{
    QTemporaryDir dir;
    const QString path = WritePng(QDir(dir.path()), QStringLiteral("photo.png"));
    wndMain* window = NewMainWindow();
    SidebarListbox* list = window->lstFiles();
    GuiTestKit::ShowAndWait(window);
    list->AddRowSmartVBK(QString(), false, SourceRow::Tag(std::make_shared<FoundItemVBK>(path)), nullptr, 0);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, TestSupport::kHangGuardMs));
    EXPECT_GE(secondaryLinesContrast(list), 3.0) << "active";

    QWidget other;
    GuiTestKit::ShowAndWait(&other);
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, TestSupport::kHangGuardMs));
    EXPECT_GE(secondaryLinesContrast(list), 3.0) << "in the background";
}
