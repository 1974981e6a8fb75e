#include "support/gui/GuiTestKit.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Red on its left half, blue on its right: enough to show that logical points map to the right device pixels.
class TwoHalves : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width() / 2, height(), Qt::red);
        p.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::blue);
    }
};

} // namespace

TEST(GuiTestKit, PixelsAreReadInLogicalCoordinatesAtAnyScale)
{
    TwoHalves widget;
    widget.resize(40, 10);
    GuiTestKit::ShowAndWait(&widget);
    const QImage image = GuiTestKit::Grab(&widget);
    EXPECT_EQ(image.width(), qRound(40 * image.devicePixelRatio()));
    EXPECT_TRUE(GuiTestKit::PixelIs(image, { 19, 5 }, Qt::red));
    EXPECT_TRUE(GuiTestKit::PixelIs(image, { 20, 5 }, Qt::blue));
    EXPECT_FALSE(GuiTestKit::PixelIs(image, { 39, 9 }, Qt::red));
}
