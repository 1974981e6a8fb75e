/*
 * Supplies the main window's pictures and some of its drawing. Open and AskForIcons handlers join
 * a picture and its 2x variant through pair() and hand the result to their control; the paint
 * handlers draw straight into the Graphics they are given. The live-preview handler passes the
 * switch's value on to the label, the preview and the stored preferences.
 */
#include "mainwindow/wndMain.h"

#include "foundation/CorePreferences.h"
#include "graphics/AppPictures.h"
#include "graphics/ExtensionGraphics.h"
#include "graphics/Graphics.h"
#include "ui/controls/CanvasVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"

#include "platform/Convert.h"
#include "ui/controls/list/ListAppearance.h"
#include "ui/controls/list/SidebarListbox.h"

#include <QLabel>

// The pictures and the dark bar's drawing, and the live-preview switch.

namespace {
PictureVBKRef pair(const PictureRef& pic, const PictureRef& pic2x)
{
    // Null only when both pictures are missing; with just one of them a PictureVBK is still made.
    return pic || pic2x ? std::make_shared<PictureVBK>(pic, pic2x) : nullptr;
}
} // namespace

void wndMain::cvsBlackToolbar_Paint(Graphics& g)
{
    const int right = g.Width() - 1;
    g.state.ForeColor = Color(0x090909);
    g.DrawLine(0, 0, right, 0);
    g.state.ForeColor = Color(0x707070);
    g.DrawLine(0, 1, right, 1);
    // Starts at row 2, below the two lines, hence the height less 2: a bar 36 high leaves 34.
    ExtensionGraphics::PaintGlassVBK(
        g, 0, 2, g.Width(), g.Height() - 2, Color(0x444444), Color(0x2B2B2B), Color(0x222222), Color(0x2A2A2A));
}

void wndMain::cvsImageBigger_Open()
{
    cvsImageBigger()->BackdropVBK(pair(picImageSizeBigger(), picImageSizeBigger2x()));
}

void wndMain::cvsImageSmaller_Open()
{
    cvsImageSmaller()->BackdropVBK(pair(picImageSizeSmaller(), picImageSizeSmaller2x()));
}

void wndMain::cvsImagesAdd_AskForIcons()
{
    cvsImagesAdd()->Icon = pair(picModernSidebarAdd(), picModernSidebarAdd2x());
}

void wndMain::cvsImagesRemove_AskForIcons()
{
    cvsImagesRemove()->Icon = pair(picModernSidebarTrash(), picModernSidebarTrash2x());
}

void wndMain::cvsUtilityBarStart_AskForIcons()
{
    PictureVBKRef play = pair(picToolbandPlay(), picToolbandPlay2x());
    cvsUtilityBarStart()->Icon = play;
    // Without a play picture there is nothing to derive the disabled one from, so both icons end
    // up null.
    cvsUtilityBarStart()->IconDisabled = play ? play->MakeDisabledVBK(2) : nullptr;
}

// Not guarded: set-up relies on it to show a stored "On".
void wndMain::chkLivePreview_ValueChanged()
{
    const bool on = chkLivePreview()->Value();
    lblPreviewStatus()->setText(on ? QStringLiteral("On") : QStringLiteral("Off"));
    RecreatePreview(true);
    CorePreferences::SetPrefsValue(QStringLiteral("LivePreview"), on, false);
}

// The hint of the empty list, in the first row's place.
bool wndMain::lstFiles_CellBackgroundPaint(Graphics& g, int row, int column)
{
    (void)column;
    // Any row but the first, or a list with rows, draws nothing.
    if (lstFiles()->ListCount() != 0 || row != 0)
        return false;
    g.state.ForeColor = ListAppearance::DisabledTextColor();
    g.state.TextFont = QStringLiteral("System");
    g.state.TextSize = 0;
    // Centres the text line and adds the ascent to reach its baseline: with a row of 46, a text
    // height of 16 and an ascent of 12, y is 15 + 12 = 27. Dividing by 2.0 keeps the half point
    // until the conversion.
    const int y = Convert::DoubleToInt32((lstFiles()->RowHeight() - g.TextHeight()) / 2.0 + g.TextAscent());
    g.DrawString(QStringLiteral("Drop images here."), 4, y, g.Width() - 8, true);
    return false;
}
