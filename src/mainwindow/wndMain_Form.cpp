/*
 * Builds the main window's controls in numbered steps and then links them into one Tab chain. Step
 * 0 makes the containers that later steps hang their controls on: the dark bar, the stack of
 * option pages reached through page(n) and, inside page 1, a second stack reached through
 * formatPage(n). The steps share the member pointers they fill, so step 0 has to run first, and
 * SetKeyboardOrder, which dereferences pointers from all the steps, has to run after the last. A
 * page's controls are spread over several steps, so changing one page may mean editing more than
 * one method.
 */
#include "mainwindow/wndMainForm.h"

#include "graphics/Graphics.h"
#include "mainwindow/ProgressWheel.h"
#include "ui/controls/AlertCanvas.h"
#include "ui/controls/ButtonReach.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/FormFont.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/controls/TexturedButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

// The controls in their creation order: where controls overlap the later one lies on top, and every container comes
// before its children. Rectangles are window coordinates at the design size.

namespace {
constexpr int L = ControlLocks::L;
constexpr int T = ControlLocks::T;
constexpr int R = ControlLocks::R;
constexpr int B = ControlLocks::B;
constexpr Qt::Alignment Right = Qt::AlignRight;
constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;
// One text for the tooltips of both GIF check boxes, the one on format page 2 and its counterpart
// on format page 0.
const QString kGIFHelp = QStringLiteral("Will preserve all frames within GIF files.");
} // namespace

// Divides a window of 650 by 600 from the top down: the preview takes y 0 to 264, the dark bar 264
// to 300 and the list 300 to 562. The page panel starts at x 196, one point right of the 195 wide
// list, and ends at 324 + 227 = 551, where the bands of _CreateControls3 begin. A changed edge has
// to be carried into the neighbours' rectangles by hand.
void wndMainForm::_CreateControls0()
{
    m_cvsPreview = make<MainPreviewVBK>(m_content, "cvsPreview", QRect(0, 0, 650, 264), L | T | R | B);
    m_cvsBlackToolbar = make<CanvasVBK>(m_content, "cvsBlackToolbar", QRect(0, 264, 650, 36), L | R | B);
    // The origin and size repeat the bar's own rectangle, so the two lines must change together.
    // Children of the bar are still given in window coordinates: a button at y 273 lies 9 points
    // below the bar's top edge at 264.
    m_locks->AddContainer(m_cvsBlackToolbar, QPoint(0, 264), QSize(650, 36));

    // Each tuple carries the address of the member to fill, so the loop body can store the new
    // button there. The tuples deduce their string parts as const char*, whatever the length of
    // the text; that gives both the same type, which the braced list needs.
    for (auto [button, name, rect, caption] :
        { std::tuple { &m_btnActualSize, "btnActualSize", QRect(548, 273, 91, 19), "Actual Size" },
            std::tuple { &m_btnFitWithinView, "btnFitWithinView", QRect(428, 273, 108, 19), "Fit Within View" } }) {
        TexturedButtonVBK* b = *button = make<TexturedButtonVBK>(m_cvsBlackToolbar, name, rect, T | R);
        b->Caption(QLatin1String(caption));
        b->DarkButton(true);
        b->OnDarkBackground(true);
        b->DrawPressed(false);
        b->TextBold(false);
        b->TextItalic(false);
        b->TextUnderline(false);
    }
    // The two pictures stand on either side of the zoom slider: the smaller one ends at 230 + 16 =
    // 246, 12 points before the slider at 258, and the bigger one starts at 384, 10 points after
    // the slider's end at 374.
    m_cvsImageBigger = make<CanvasVBK>(m_cvsBlackToolbar, "cvsImageBigger", QRect(384, 271, 32, 24), T | R);
    m_cvsImageSmaller = make<CanvasVBK>(m_cvsBlackToolbar, "cvsImageSmaller", QRect(230, 277, 16, 12), T | R);
    m_lblPreview = darkBarLabel("lblPreview", QRect(12, 275, 42, 14), QStringLiteral("Preview:"), Right, L | T);
    // One line of the small font high, centred where the design's 16 points were.
    m_lblPreviewStatus = darkBarLabel("lblPreviewStatus", QRect(115, 274, 20, 14), QStringLiteral("Off"), Left, L | T);
    m_lblZoom = darkBarLabel("lblZoom", QRect(152, 275, 66, 14), QStringLiteral("Zoom: 100%"), Left, T | R);
    m_chkLivePreview = make<DarkSwitch>(m_cvsBlackToolbar, "chkLivePreview", QRect(66, 274, 37, 16), L | T);
    // Has to agree with the "Off" that m_lblPreviewStatus was created with; the label is rewritten
    // only when chkLivePreview_ValueChanged runs.
    m_chkLivePreview->Value(false);
    m_chkLivePreview->IsMouseDown = false;
    m_chkLivePreview->IsMouseWithin = false;
    m_sldZoom = make<DarkSliderVBK>(m_cvsBlackToolbar, "sldZoom", QRect(258, 276, 116, 13), T | R);
    // The range is set before the value, so that 100 already lies inside it. The start value is
    // the middle of 0 to 200 and goes with the first text of m_lblZoom, "Zoom: 100%".
    m_sldZoom->Minimum(0);
    m_sldZoom->Maximum(200);
    m_sldZoom->Value(100);
    m_sldZoom->LineStep = 0;
    m_sldZoom->PageStep = 0;
    m_sldZoom->LiveScroll = false;

    m_lstFiles = make<SidebarListbox>(m_content, "lstFiles", QRect(0, 300, 195, 262), L | R | B);
    SidebarListbox* list = m_lstFiles;
    list->ColumnCount(1);
    list->HasHeading(false);
    list->HeadingIndex(-1);
    // At the design height of 262 the list shows five full rows (5 × 46 = 230) and the top 32
    // points of a sixth. The heading is switched off, so it takes nothing from that height.
    list->DefaultRowHeight(46);
    list->TextFont(QStringLiteral("System"));
    list->SelectionType(1);
    list->RequiresSelection(false);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->EnableDrag(false);
    list->ColumnsResizable(false);
    list->BackgroundStyle(2);
    list->SearchOnKeydown = true;
    list->DefaultSearchColumn = 0;
    list->SkipDefaultIndent = true;
    list->CustomRowPictureColumn = -1;
    list->HasRightBorder(false);
    list->CompareRowsCellTag = false;
    list->ColumnsResizableFromRows(false);
    list->ShowGridLines(false);
    list->CellTextSize(0);
    list->CellTextFont(QString());

    m_cvsPageLayout = pageButton("cvsPageLayout", 196, 80, QStringLiteral("Layout"), false);
    // Layout is the one page button switched on during creation; its controls are on page 0.
    m_cvsPageLayout->Value(true);
    // The panel is handed the size and the storage of m_pages, and the calls to page(n) below
    // depend on it. Page 0 holds scaling, rotation and flipping, 1 format and renaming, 2
    // cropping, 3 the colour levels, 4 sepia, blur and sharpening, 5 the background colour.
    // SetKeyboardOrder lists its groups in the same sequence.
    m_panMain = pagePanel(m_content, "panMain", QRect(196, 324, 454, 227), R | B, m_pages.size(), m_pages.data());

    // The first argument is the button's index, not its place in the creation order: index 0,
    // "Allow transparency", is made third yet lies topmost at y 336. SetKeyboardOrder walks the
    // buttons by index, which here is also the order from top to bottom (336, 414, 442, 470).
    radio(1, QRect(216, 414, 370, 20), QStringLiteral("Merge image with mask on background"));
    radio(2, QRect(216, 442, 370, 20), QStringLiteral("Export mask only"));
    radio(0, QRect(216, 336, 418, 20), QStringLiteral("Allow transparency"));
    radio(3, QRect(216, 470, 370, 20), QStringLiteral("Export image only"));

    // A stack within a stack: its parent is page 1, so the page panel must exist before this line,
    // and formatPage(n) can be used only after it.
    m_panFormatOptions = pagePanel(
        page(1), "panFormatOptions", QRect(196, 481, 454, 69), L | T, m_formatPages.size(), m_formatPages.data());
    // Format page 1 holds the JPEG quality, page 2 the GIF option, page 0 both of them as separate
    // "Unchanged" controls, and page 3 just a caption. The controls on page 0 are widgets of their
    // own, so setting one does not by itself move its counterpart.
    m_chkGIFPreserveAnimation = check(
        formatPage(2), "chkGIFPreserveAnimation", QRect(330, 488, 300, 20), QStringLiteral("Preserve animation"));
    m_chkGIFPreserveAnimation->setToolTip(kGIFHelp);
    m_sldJPEGQuality = slider(formatPage(1), "sldJPEGQuality", QRect(330, 489, 185, 23), 100, 0, true);
    // The number identifies the caption and follows no order on screen or in the code. No two info
    // calls in these steps use the same one, so a new caption should take a number that is still
    // free.
    info(13, formatPage(1), QRect(216, 487, 102, 17), QStringLiteral("JPEG Quality:"), Right);
    info(12, formatPage(2), QRect(216, 489, 102, 17), QStringLiteral("Options:"), Right);
    m_lblJPEGQuality = label(formatPage(1), "lblJPEGQuality", QRect(527, 487, 46, 17), QStringLiteral("0%"), Left);
    // Same rectangle as m_sldJPEGQuality on format page 1, and the percent labels match too, so
    // the quality row stays in place when the stack changes between the two pages. Move both or
    // neither.
    m_sldJPEGQualityUnchanged
        = slider(formatPage(0), "sldJPEGQualityUnchanged", QRect(330, 489, 185, 23), 100, 0, true);
    info(15, formatPage(0), QRect(216, 487, 102, 17), QStringLiteral("JPEG Quality:"), Right);
    m_lblJPEGQualityUnchanged
        = label(formatPage(0), "lblJPEGQualityUnchanged", QRect(527, 487, 46, 17), QStringLiteral("0%"), Left);
    QLabel* nothingToSet = info(19, formatPage(3), QRect(314, 501, 207, 17), QString(), Centre);
    // Created without text and hidden; nothing in these steps shows it.
    nothingToSet->setVisible(false);
    // QWidget::font() returns a const reference, so a copy is made bold and set back. Family and
    // size stay as info() left them.
    QFont bold = nothingToSet->font();
    bold.setBold(true);
    nothingToSet->setFont(bold);
    m_chkGIFPreserveAnimationUnchanged = check(formatPage(0), "chkGIFPreserveAnimationUnchanged",
        QRect(330, 518, 243, 20), QStringLiteral("Preserve animation"));
    m_chkGIFPreserveAnimationUnchanged->setToolTip(kGIFHelp);
    info(16, formatPage(0), QRect(216, 519, 102, 17), QStringLiteral("GIF:"), Right);
}

// Continues on pages 0, 1, 2 and 5, all of which _CreateControls0 must have made. Pages are filled
// in turns here, so the parent argument, not the neighbouring line, tells where a control belongs.
void wndMainForm::_CreateControls1()
{
    info(11, page(1), QRect(216, 458, 102, 17), QStringLiteral("New Format:"), Right);
    m_popNewImageFormat = popup(page(1), "popNewImageFormat", QRect(330, 457, 185, 20));
    m_txtScaleWidth = field(page(0), "txtScaleWidth", QRect(330, 368, 50, 22), 5);
    m_txtScaleHeight = field(page(0), "txtScaleHeight", QRect(330, 398, 50, 22), 5);
    // A check box's standard height, beside the field's middle: the design's 17 points cut a desktop font whose line is
    // taller (Noto Sans needs 18).
    m_chkScaleWidth = check(page(0), "chkScaleWidth", QRect(255, 369, 63, 20), QStringLiteral("Width:"));
    // Page 0 lines its captions up on a common right edge: 251 + 67 = 318 here, 255 + 63 = 318 for
    // the width, 216 + 102 = 318 for the info captions. The fields begin 12 points further on, at
    // 330. A wider box therefore needs a smaller x.
    m_chkScaleHeight = check(page(0), "chkScaleHeight", QRect(251, 399, 67, 20), QStringLiteral("Height:"));

    // Handled as an element of an array: the index 0 appears in the object name, in the
    // memberIndex property and in m_cvsAlert[0], and all three have to agree. The name given to
    // make is replaced on the next line.
    AlertCanvas* alert = make<AlertCanvas>(page(5), "cvsAlert", QRect(236, 364, 16, 16), L | T);
    alert->setObjectName(QStringLiteral("cvsAlert_0"));
    alert->setProperty("memberIndex", 0);
    m_cvsAlert[0] = alert;
    m_lblSmallInfo = label(page(5), "lblSmallInfo", QRect(256, 364, 374, 42),
        QStringLiteral("Not all export types support transparency (ie. JPEG). In this case, the transparent background "
                       "will be replaced with the background color specified below."),
        Left);
    m_lblSmallInfo->setWordWrap(true);
    // Replaces the alignment given at creation. A QLabel centres its text vertically by default;
    // with AlignTop the first line starts at y 364, level with the top of the alert picture beside
    // it.
    m_lblSmallInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetFormFont(m_lblSmallInfo, QStringLiteral("SmallSystem"));
    info(5, page(5), QRect(216, 517, 119, 17), QStringLiteral("Background color:"), Right);
    separator(0, page(5), 502);

    m_popScalingUnits = popup(page(0), "popScalingUnits", QRect(330, 336, 140, 20));
    m_chkAspectLock = check(page(0), "chkAspectLock", QRect(330, 428, 211, 20), QStringLiteral("Lock aspect ratio"));
    m_txtCropTop = field(page(2), "txtCropTop", QRect(288, 400, 42, 22), 4);
    m_chkCrop = check(page(2), "chkCrop", QRect(216, 336, 225, 20), QStringLiteral("Crop image to dimensions"));
    // The four insets form a grid of two columns. Captions end 8 points before their fields (236 +
    // 44 = 280 for a field at 288, 342 + 49 = 391 for one at 399), and the rows are 30 points
    // apart, at y 400 and 430.
    info(14, page(2), QRect(236, 403, 44, 17), QStringLiteral("Top:"), Right);
    info(20, page(2), QRect(342, 403, 49, 17), QStringLiteral("Left:"), Right);
    info(21, page(2), QRect(236, 433, 44, 17), QStringLiteral("Right:"), Right);
    info(22, page(2), QRect(342, 433, 49, 17), QStringLiteral("Bottom:"), Right);
    m_txtCropRight = field(page(2), "txtCropRight", QRect(288, 430, 42, 22), 4);
    m_txtCropLeft = field(page(2), "txtCropLeft", QRect(399, 400, 42, 22), 4);
    m_txtCropBottom = field(page(2), "txtCropBottom", QRect(399, 430, 42, 22), 4);
    // The insets start disabled while m_chkCrop is clear, as does m_popCropMode, made in
    // _CreateControls2. These steps do not enable them again.
    for (TextFieldUndo* inset : { m_txtCropTop, m_txtCropRight, m_txtCropLeft, m_txtCropBottom })
        inset->setEnabled(false);

    m_btnSizePresets = make<QToolButton>(page(0), "btnSizePresets", QRect(470, 384, 22, 22), L | T);
    ButtonReach::Install(m_btnSizePresets);
    m_btnSizePresets->setCheckable(false);
    // It pops a menu up below itself: the disclosure arrow is its whole face, drawn by the style at any scale.
    m_btnSizePresets->setArrowType(Qt::DownArrow);
    info(23, page(0), QRect(216, 337, 102, 17), QStringLiteral("Scaling Method:"), Right);
    m_lblWidthUnits = label(page(0), "lblWidthUnits", QRect(388, 371, 70, 17), QStringLiteral("units"), Left);
    m_lblHeightUnits = label(page(0), "lblHeightUnits", QRect(388, 401, 70, 17), QStringLiteral("units"), Left);
    separator(1, page(0), 460);
    // Has no caption of its own, because "Rotation:" stands to its left as an info label. The rest
    // of the row follows in later steps: the angle field at x 354 and the degree sign at 392 in
    // _CreateControls2, the dial at 406 in _CreateControls3.
    m_chkChangeAngle = check(page(0), "chkChangeAngle", QRect(330, 478, 18, 20), QString());
    m_chkFlipVertical = check(page(0), "chkFlipVertical", QRect(442, 510, 100, 20), QStringLiteral("Vertically"));
    m_chkFlipHorizontal = check(page(0), "chkFlipHorizontal", QRect(330, 510, 100, 20), QStringLiteral("Horizontally"));
    info(9, page(0), QRect(216, 479, 102, 17), QStringLiteral("Rotation:"), Right);
}

// Completes the flip and rotation rows of page 0, then fills most of pages 3 and 4. Controls that
// depend on a check box are disabled right after they are made, since the boxes start clear.
void wndMainForm::_CreateControls2()
{
    info(10, page(0), QRect(216, 511, 102, 17), QStringLiteral("Flip:"), Right);
    m_txtNewAngle = field(page(0), "txtNewAngle", QRect(354, 476, 34, 22), 3);
    m_txtNewAngle->setText(QStringLiteral("0"));
    m_txtNewAngle->setEnabled(false);
    info(17, page(0), QRect(392, 479, 8, 17), QStringLiteral("°"), Left);

    m_cvsSepiaLevel = slider(page(4), "cvsSepiaLevel", QRect(318, 368, 230, 23), 100, 0, false);
    m_cvsSepiaLevel->setEnabled(false);
    m_lblSepiaBrightness = label(page(4), "lblSepiaBrightness", QRect(560, 365, 46, 17), QStringLiteral("0%"), Left);
    m_chkApplySepia = check(page(4), "chkApplySepia", QRect(216, 336, 291, 20), QStringLiteral("Apply Sepia Effect"));
    info(18, page(4), QRect(236, 365, 74, 17), QStringLiteral("Intensity:"), Right);

    info(24, page(2), QRect(236, 369, 41, 17), QStringLiteral("Mode:"), Right);
    m_popCropMode = popup(page(2), "popCropMode", QRect(289, 368, 111, 20));
    m_popCropMode->setEnabled(false);

    info(7, page(3), QRect(216, 394, 74, 17), QStringLiteral("Saturation:"), Right);
    info(8, page(3), QRect(216, 336, 74, 17), QStringLiteral("Brightness:"), Right);
    m_lblLevelsSaturation = label(page(3), "lblLevelsSaturation", QRect(544, 394, 86, 17), QStringLiteral("0%"), Left);
    // The labels' first texts are fixed strings, not computed from the sliders. The numbers 200
    // and 100 go with "0%" on this page, and the hue slider's 360 and 0 go with "0°"; a changed
    // start value needs its text changed as well.
    m_cvsLevelsBrightness = slider(page(3), "cvsLevelsBrightness", QRect(302, 338, 230, 23), 200, 100, false);
    m_lblLevelsBrightness = label(page(3), "lblLevelsBrightness", QRect(544, 336, 86, 17), QStringLiteral("0%"), Left);
    m_cvsLevelsSaturation = slider(page(3), "cvsLevelsSaturation", QRect(302, 396, 230, 23), 200, 100, false);
    m_lblContrastPercent = label(page(3), "lblContrastPercent", QRect(544, 365, 86, 17), QStringLiteral("0%"), Left);
    m_cvsContrastLevel = slider(page(3), "cvsContrastLevel", QRect(302, 367, 230, 23), 200, 100, false);
    info(25, page(3), QRect(216, 365, 74, 17), QStringLiteral("Contrast:"), Right);
    separator(2, page(3), 425);
    m_lblLevelsHue = label(page(3), "lblLevelsHue", QRect(544, 440, 46, 17), QStringLiteral("0°"), Left);
    m_cvsLevelsHue = slider(page(3), "cvsLevelsHue", QRect(328, 442, 204, 23), 360, 0, false);
    m_cvsLevelsHue->setEnabled(false);
    m_chkChangeLevels = check(page(3), "chkChangeLevels", QRect(216, 439, 100, 20), QStringLiteral("Change Hue"));
    m_chkAutoLevel = check(page(3), "chkAutoLevel", QRect(216, 471, 100, 20), QStringLiteral("Auto-level "));
    m_chkInvert = check(page(3), "chkInvert", QRect(216, 503, 100, 20), QStringLiteral("Invert"));

    m_chkBlurWithRadius
        = check(page(4), "chkBlurWithRadius", QRect(216, 398, 131, 20), QStringLiteral("Blur with Radius:"));
    m_txtBlurRadius = field(page(4), "txtBlurRadius", QRect(355, 396, 42, 22), 4);
    m_txtBlurRadius->setEnabled(false);
    info(26, page(4), QRect(405, 399, 74, 17), QStringLiteral("pixels"), Left);
    m_chkSharpen = check(page(4), "chkSharpen", QRect(216, 431, 155, 20), QStringLiteral("Sharpen with Radius:"));
    m_txtSharpenRadius = field(page(4), "txtSharpenRadius", QRect(383, 430, 42, 22), 4);
    m_txtSharpenRadius->setEnabled(false);
    info(27, page(4), QRect(433, 433, 74, 17), QStringLiteral("pixels"), Left);
}

// Finishes the option pages, then makes what surrounds them: page buttons, the bottom bands, the
// buttons under the list and the two timers.
void wndMainForm::_CreateControls3()
{
    m_txtSharpenSigma = field(page(4), "txtSharpenSigma", QRect(541, 430, 42, 22), 4);
    m_txtSharpenSigma->setEnabled(false);
    info(30, page(4), QRect(483, 433, 47, 17), QStringLiteral("Sigma:"), Right);

    m_chkRenameEnabled
        = check(page(1), "chkRenameEnabled", QRect(216, 382, 414, 20), QStringLiteral("Rename processed files:"));
    separator(3, page(1), 444);
    // The rename row reads from left to right as popup, "+", field, "+", popup: 236 to 321, 330 to
    // 344, 356 to 507, 519 to 533 and 545 to 630. The creation order differs, so go by the x
    // values when changing a width.
    m_txtRenameFileName = field(page(1), "txtRenameFileName", QRect(356, 410, 151, 22), 0);
    m_txtRenameFileName->setEnabled(false);
    m_popRenameAppendage = popup(page(1), "popRenameAppendage", QRect(545, 410, 85, 20));
    m_popRenameAppendage->setEnabled(false);
    info(31, page(1), QRect(519, 411, 14, 17), QStringLiteral("+"), Centre);
    m_popRenamePrependage = popup(page(1), "popRenamePrependage", QRect(236, 410, 85, 20));
    m_popRenamePrependage->setEnabled(false);
    info(32, page(1), QRect(330, 411, 14, 17), QStringLiteral("+"), Centre);

    m_txtBlurSigma = field(page(4), "txtBlurSigma", QRect(514, 396, 42, 22), 4);
    m_txtBlurSigma->setEnabled(false);
    info(34, page(4), QRect(460, 399, 43, 17), QStringLiteral("Sigma:"), Right);
    info(33, page(4), QRect(564, 399, 45, 17), QStringLiteral("pixels"), Left);
    info(29, page(4), QRect(591, 433, 43, 17), QStringLiteral("pixels"), Left);

    separator(4, page(1), 368);
    m_chkUseWebSafeFileNames
        = check(page(1), "chkUseWebSafeFileNames", QRect(216, 336, 414, 20), QStringLiteral("Use web-safe file names"));

    m_cvsNewAngle = make<DialControl>(page(0), "cvsNewAngle", QRect(406, 474, 26, 26), L | T);
    m_cvsNewAngle->setEnabled(false);
    m_cvsBackgroundColor = make<CanvasColorPicker>(page(5), "cvsBackgroundColor", QRect(339, 517, 20, 20), 0);
    m_cvsBackgroundColor->ColorName = QString();
    m_cvsBackgroundColor->AlwaysColored = false;
    m_cvsBackgroundColor->HasColor(false);
    m_cvsBackgroundColor->AllowPicking = true;

    // The page buttons tile the width right of the list without a gap: Layout 196 to 276, Format
    // to 356, Crop to 420, Color to 488, Effects to 566, Other to 650. A new width shifts every
    // button to its right. Other, which reaches the window's edge, is the one button that passes
    // true.
    m_cvsPageFormat = pageButton("cvsPageFormat", 276, 80, QStringLiteral("Format"), false);
    m_cvsPageCrop = pageButton("cvsPageCrop", 356, 64, QStringLiteral("Crop"), false);
    m_cvsPageOther = pageButton("cvsPageOther", 566, 84, QStringLiteral("Other"), true);
    m_cvsPageColor = pageButton("cvsPageColor", 420, 68, QStringLiteral("Color"), false);

    // The three bands share the row from y 551 to 600 and meet edge to edge: 196 + 324 = 520, 520
    // + 106 = 626, 626 + 24 = 650.
    m_cvsUtilityBarStart = band("cvsUtilityBarStart", QRect(520, 551, 106, 49), 10);
    m_cvsUtilityBarStart->Caption(QStringLiteral("Start Processing"));
    m_cvsUtilityBarStart->TextFont(QStringLiteral("SmallSystem"));
    m_cvsUtilityBarStart->DrawTextBevel(true);
    m_cvsUtilityBarStart->TextColor(Color(0x2E2E2E));
    m_cvsUtilityBarStart->TextColorBevel(Color(0xA5A5A5));
    m_cvsUtilityBarStart->TextColorDisabled(Color(0x454545));
    m_cvsUtilityBarEndcap = band("cvsUtilityBarEndcap", QRect(626, 551, 24, 49));
    m_cvsUtilityBar = band("cvsUtilityBar", QRect(196, 551, 324, 49));

    m_cvsImagesAdd = sidebarButton("cvsImagesAdd", QRect(0, 562, 39, 38), L | B);
    m_cvsImagesRemove = sidebarButton("cvsImagesRemove", QRect(39, 562, 39, 38), L | B);
    // Nothing can be selected in an empty list. lstFiles_Change enables the button as soon as
    // SelCount() is above zero, and disables it again at zero.
    m_cvsImagesRemove->setEnabled(false);
    m_cvsImagesSpacer = sidebarButton("cvsImagesSpacer", QRect(78, 562, 117, 38), L | R | B);
    // The spacer fills the list's width beside the two buttons (39 + 39 + 117 = 195). It is
    // registered as a container because the busy wheel is its child; position and size repeat the
    // rectangle above.
    m_locks->AddContainer(m_cvsImagesSpacer, QPoint(78, 562), QSize(117, 38));
    m_arwBusy = make<ProgressWheel>(m_cvsImagesSpacer, "arwBusy", QRect(167, 573, 16, 16), T | R);
    // Hidden until startIntake shows it; tmrThreadCheckAdd_Action hides it again once the intake
    // is idle.
    m_arwBusy->setVisible(false);

    // Both timers belong to m_content, which deletes them with itself. They are set to 10
    // milliseconds but not started; startIntake starts the first. They are not single-shot, so a
    // started timer fires until something stops it.
    for (auto [timer, name] : { std::pair { &m_tmrThreadCheckAdd, "tmrThreadCheckAdd" },
             std::pair { &m_tmrThreadCheckPreview, "tmrThreadCheckPreview" } }) {
        *timer = new QTimer(m_content);
        (*timer)->setObjectName(QLatin1String(name));
        (*timer)->setInterval(10);
    }
}

// The Effects button comes after all the other controls, so it lies on top where its edges touch
// Color at x 488 and Other at 566.
void wndMainForm::_CreateControls4()
{
    m_cvsPageEffects = pageButton("cvsPageEffects", 488, 78, QStringLiteral("Effects"), false);
}

// One chain through the window: the content first (the list and its buttons, the page buttons, the shown page, Start
// Processing), then the preview's bar. Its first control takes the focus when the window opens; Tab passes over the
// pages not shown.
void wndMainForm::SetKeyboardOrder()
{
    // Every pointer in these groups is dereferenced below, so a control that was never created
    // would crash here. The position in a group is the Tab position; a new control that takes the
    // keyboard has to be entered by hand.
    const std::initializer_list<std::initializer_list<QWidget*>> parts = {
        { m_lstFiles, m_cvsImagesAdd, m_cvsImagesRemove, m_cvsPageLayout, m_cvsPageFormat, m_cvsPageCrop,
            m_cvsPageColor, m_cvsPageEffects, m_cvsPageOther },
        { m_chkScaleWidth, m_txtScaleWidth, m_popScalingUnits, m_chkScaleHeight, m_txtScaleHeight, m_btnSizePresets,
            m_chkAspectLock, m_chkChangeAngle, m_chkFlipVertical, m_chkFlipHorizontal, m_txtNewAngle, m_cvsNewAngle },
        { m_popNewImageFormat, m_sldJPEGQualityUnchanged, m_chkGIFPreserveAnimationUnchanged, m_sldJPEGQuality,
            m_chkGIFPreserveAnimation, m_chkRenameEnabled, m_txtRenameFileName, m_popRenameAppendage,
            m_popRenamePrependage, m_chkUseWebSafeFileNames },
        { m_chkCrop, m_txtCropTop, m_txtCropLeft, m_txtCropRight, m_txtCropBottom, m_popCropMode },
        { m_cvsLevelsBrightness, m_cvsLevelsSaturation, m_cvsContrastLevel, m_cvsLevelsHue, m_chkChangeLevels,
            m_chkAutoLevel, m_chkInvert },
        { m_cvsSepiaLevel, m_chkApplySepia, m_chkBlurWithRadius, m_txtBlurRadius, m_chkSharpen, m_txtSharpenRadius,
            m_txtSharpenSigma, m_txtBlurSigma },
        { m_radTransparencyMode[0], m_radTransparencyMode[1], m_radTransparencyMode[2], m_radTransparencyMode[3],
            m_cvsBackgroundColor },
        { m_cvsUtilityBarStart, m_chkLivePreview, m_sldZoom, m_btnFitWithinView, m_btnActualSize },
    };
    // The toolkit links only controls that take the focus, and a drawn control decides that when it opens, later:
    // each is linked as one that does, then given its own setting back.
    QWidget* previous = nullptr;
    // The variable previous survives the change of group, which joins the groups into one chain:
    // m_cvsPageOther, the last of the first group, is linked to m_chkScaleWidth, the first of the
    // second. The very first control has no predecessor and makes no link.
    for (const auto& part : parts) {
        for (QWidget* control : part) {
            if (previous) {
                // Both policies are read before either is changed. They are restored before the
                // next turn, because a control in the middle of the chain takes part in two links
                // and the second must save its real policy, not the temporary TabFocus.
                const Qt::FocusPolicy policies[] = { previous->focusPolicy(), control->focusPolicy() };
                previous->setFocusPolicy(Qt::TabFocus);
                control->setFocusPolicy(Qt::TabFocus);
                QWidget::setTabOrder(previous, control);
                previous->setFocusPolicy(policies[0]);
                control->setFocusPolicy(policies[1]);
            }
            previous = control;
        }
    }
    // The chain is a ring: where it starts is told apart.
    m_lstFiles->setFocus(Qt::OtherFocusReason);
}
