/*
 * Checks the widget helpers for class names, control paths, text height and backing scale. Widgets
 * are built on the stack with each parent declared before its children, so the children are
 * destroyed first and no parent deletes them.
 */
#include "graphics/ui/ExtensionRectControl.h"
#include "platform/Exceptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ExtensionRectControl;

TEST(ExtensionRectControl, ClassMatchesTheWholeBaseChain)
{
    QCheckBox box;
    // The lower-case name shows that letter case is ignored, and the base classes match as well as
    // the widget's own.
    for (const char* name : { "QCheckBox", "QAbstractButton", "QWidget", "QObject", "qcheckbox" })
        EXPECT_TRUE(ControlClassMatchesVBK(&box, name)) << name;
    EXPECT_FALSE(ControlClassMatchesVBK(&box, "QLabel"));
    EXPECT_THROW(ControlClassMatchesVBK(nullptr, "QWidget"), NilObjectException);
}

TEST(ExtensionRectControl, PathNamesTheWindowClassAndEveryParent)
{
    QWidget window;
    QWidget panel(&window);
    panel.setObjectName("panMain");
    QLabel label(&panel);
    label.setObjectName("lblTitle");
    QLabel direct(&window);
    direct.setObjectName("lblDirect");
    // The window contributes its class name and the widgets below it their object names.
    EXPECT_EQ(PathToControlVBK(&label), "QWidget.panMain.lblTitle");
    EXPECT_EQ(PathToControlVBK(&direct), "QWidget.lblDirect");
    EXPECT_THROW(PathToControlVBK(nullptr), NilObjectException);
}

TEST(ExtensionRectControl, BestHeightGrowsWithWrappedLines)
{
    QLabel label("Short");
    label.resize(400, 10);
    const int one = GetBestHeightVBK(&label);
    EXPECT_GE(one, label.fontMetrics().height());
    EXPECT_LT(one, 2 * label.fontMetrics().height());
    label.setText(QString("many words ").repeated(30));
    // The label's height is 10 in both measurements, so the growth has to come from the text and
    // the narrower width.
    label.resize(120, 10);
    EXPECT_GT(GetBestHeightVBK(&label), 4 * one);
}

// A picture of the size times this scale fills the widget pixel for pixel: the scale is the one the window paints at,
// asked of any widget inside it.
TEST(ExtensionRectControl, BackingScaleIsTheOneTheWindowPaintsAtAndOneWithoutAWindow)
{
    EXPECT_EQ(BackingScaleFactorVBK(nullptr), 1.0f);
    QWidget window;
    window.resize(40, 30);
    QWidget panel(&window);
    panel.setGeometry(5, 5, 20, 10);
    QLabel inner(&panel);
    const QPixmap painted = window.grab();
    // The grabbed pixmap is measured in device pixels and the window in logical ones: at a scale
    // of 1.5, 40 x 30 would give 60 x 45.
    const float scale = float(painted.width()) / window.width();
    EXPECT_EQ(float(painted.height()) / window.height(), scale);
    EXPECT_EQ(BackingScaleFactorVBK(&window), scale);
    EXPECT_EQ(BackingScaleFactorVBK(&inner), scale);
}
