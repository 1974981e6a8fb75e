/*
 * Builds the main window and wires it up. The constructor sets up the frame and the content area,
 * has the form base create the controls, then ties their signals and callbacks to member functions
 * of the window. From then on control comes in through these links, one handler call per event.
 * Controls of one class are mostly joined through tables that pair a control with a handler, and
 * painting of the content area is passed back to the window.
 */
#include "mainwindow/wndMain.h"

#include "engine/ThreadProcessImage.h"
#include "graphics/Graphics.h"
#include "job/ThreadAddItem.h"
#include "shell/menuMain.h"
#include "ui/controls/CanvasColorPicker.h"
#include "ui/controls/CustomBevelButtonVBK.h"
#include "ui/controls/DarkSliderVBK.h"
#include "ui/controls/DarkSwitch.h"
#include "ui/controls/DialControl.h"
#include "ui/controls/list/SidebarListbox.h"
#include "ui/controls/MainPreviewVBK.h"
#include "ui/controls/ModernSidebarButtonVBK.h"
#include "ui/controls/PopupMenuVBK.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/controls/TexturedButtonVBK.h"
#include "ui/controls/ToolbandVBK.h"

#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Layout lets the preview give up the difference of the two, 264 - 130 = 134 points.
constexpr int kDesignPreviewHeight = 264;
constexpr int kSmallestPreviewHeight = 130;

// The window's content below the menu bar: the controls' coordinate space, which paints the window's own drawing.
class ContentArea : public QWidget
{
public:
    // The owner is also the Qt parent, so this widget is deleted along with the window.
    explicit ContentArea(wndMain* owner)
        : QWidget(owner)
        , m_owner(owner)
    {
    }

protected:
    // The painter lives only for this call, so Event_Paint must not keep the Graphics it is given.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Graphics g(painter, width(), height());
        m_owner->Event_Paint(g);
    }

private:
    wndMain* m_owner;
};

} // namespace

// The callbacks only capture the window here. The row look-ups' one must not run before
// CreateControls, as lstFiles() is null until then. Calling m_intake.Thumbnails() works because
// the class declares m_intake ahead of m_changedRows, and members are built in order of
// declaration.
wndMain::wndMain()
    : m_runHandOver([this](const FolderItem& destination) { StartRun(destination); })
    , m_rowLookups([this] { lstFiles()->Invalidate(false); })
    , m_changedRows(
          m_intake.Thumbnails(), [this](const auto& listed, const auto& made) { ReplaceRowItem(listed, made); })
{
    // Each step needs the one before: Layout makes the content area that becomes the controls'
    // parent, and AttachHandlers goes through accessors that return null until the controls exist.
    Layout();
    CreateControls(m_contentArea);
    AttachHandlers();
    // The framework opens the list as it creates the window, before the window is shown: rows added in between
    // keep their data.
    lstFiles()->open();
}

// Members go in reverse order of declaration, so m_changedRows is destroyed before the m_intake
// whose thumbnails it was given.
wndMain::~wndMain() = default;

// The window record: a 650 x 600 document window titled "Tarnwick" that cannot be made smaller, built hidden; the
// application shows it after set-up. The content area holds the controls in the window's own coordinates; bars
// that the window library puts above it move it down and grow the window by their height.
void wndMain::Layout()
{
    // Qt deletes the window once a close is accepted, so it must be created with new and no plain
    // pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Made before any size is set, because Resized uses this pointer without a check.
    m_contentArea = new ContentArea(this);
    m_contentArea->setObjectName(QStringLiteral("Content"));
    m_contentArea->setGeometry(0, 0, 650, 600);
    setMinimumSize(650, 600);
    setMaximumSize(32000, 32000);
    resize(650, 600);
    // On a screen without room for the design height the preview gives up height first, down to 130 points.
    SetShrinkableVBK(QSize(0, kDesignPreviewHeight - kSmallestPreviewHeight));
    setWindowTitle(QStringLiteral("Tarnwick"));
    SetHasCloseBoxVBK(true);
    SetHasMinimizeBoxVBK(true);
    SetHasMaximizeBoxVBK(true);
    menuMain::Instance().AttachTo(this);
}

void wndMain::Resized()
{
    // Replaces the fixed rectangle from Layout with the one left beside the bars.
    m_contentArea->setGeometry(ContentRectVBK());
}

// Every handler is attached after all the controls have their initial values, so building the window runs none.
void wndMain::AttachHandlers()
{
    // A second run of this method would double every connect, and each event would then call its
    // handler twice.
    connect(cvsPreview(), &MainPreviewVBK::Paint, this, &wndMain::cvsPreview_Paint);
    connect(cvsPreview(), &MainPreviewVBK::DropObject, this, &wndMain::cvsPreview_DropObject);
    connect(cvsBlackToolbar(), &CanvasVBK::Paint, this, &wndMain::cvsBlackToolbar_Paint);
    connect(btnActualSize(), &TexturedButtonVBK::Action, this, &wndMain::btnActualSize_Action);
    connect(btnFitWithinView(), &TexturedButtonVBK::Action, this, &wndMain::btnFitWithinView_Action);
    connect(cvsImageBigger(), &CanvasVBK::Open, this, &wndMain::cvsImageBigger_Open);
    connect(cvsImageSmaller(), &CanvasVBK::Open, this, &wndMain::cvsImageSmaller_Open);
    connect(chkLivePreview(), &DarkSwitch::ValueChanged, this, &wndMain::chkLivePreview_ValueChanged);
    connect(sldZoom(), &DarkSliderVBK::ValueChanged, this, &wndMain::sldZoom_ValueChanged);

    // Apart from Change, these callbacks return the handler's result to the list, a row's icon or
    // a bool, so a changed lambda has to keep its return.
    SidebarListbox* list = lstFiles();
    list->On.Change = [this] { lstFiles_Change(); };
    list->On.GetCustomRowIcon = [this](int row) { return lstFiles_GetCustomRowIcon(row); };
    list->DropObject = [this](DragItem& obj) { return lstFiles_DropObject(obj); };
    list->On.CellTextPaint = [this](Graphics& g, int row, int column, int x, int y) {
        return lstFiles_CellTextPaint(g, row, column, x, y);
    };
    list->On.KeyDown = [this](const QString& key) { return lstFiles_KeyDown(key); };
    list->On.CellBackgroundPaint
        = [this](Graphics& g, int row, int column) { return lstFiles_CellBackgroundPaint(g, row, column); };

    connect(cvsImagesAdd(), &ButtonCanvasVBK::AskForIcons, this, &wndMain::cvsImagesAdd_AskForIcons);
    connect(cvsImagesAdd(), &ButtonCanvasVBK::Action, this, &wndMain::cvsImagesAdd_Action);
    connect(cvsImagesRemove(), &ButtonCanvasVBK::AskForIcons, this, &wndMain::cvsImagesRemove_AskForIcons);
    connect(cvsImagesRemove(), &ButtonCanvasVBK::Action, this, &wndMain::cvsImagesRemove_Action);
    connect(cvsUtilityBarStart(), &ButtonCanvasVBK::AskForIcons, this, &wndMain::cvsUtilityBarStart_AskForIcons);
    connect(cvsUtilityBarStart(), &ButtonCanvasVBK::Action, this, &wndMain::cvsUtilityBarStart_Action);
    connect(tmrThreadCheckAdd(), &QTimer::timeout, this, &wndMain::tmrThreadCheckAdd_Action);
    connect(tmrThreadCheckPreview(), &QTimer::timeout, this, &wndMain::tmrThreadCheckPreview_Action);

    // Follows a page change made in code as well, but not a call that sets the page already shown.
    connect(panMain(), &QStackedWidget::currentChanged, this, &wndMain::panMain_Change);
    const std::pair<CustomBevelButtonVBK*, void (wndMain::*)()> pageButtons[] = {
        { cvsPageLayout(), &wndMain::cvsPageLayout_Action },
        { cvsPageFormat(), &wndMain::cvsPageFormat_Action },
        { cvsPageCrop(), &wndMain::cvsPageCrop_Action },
        { cvsPageColor(), &wndMain::cvsPageColor_Action },
        { cvsPageEffects(), &wndMain::cvsPageEffects_Action },
        { cvsPageOther(), &wndMain::cvsPageOther_Action },
    };
    for (const auto& [button, handler] : pageButtons)
        connect(button, &CustomBevelButtonVBK::Action, this, handler);

    // Qt lets a slot take fewer arguments than its signal has. The new state that toggled carries
    // is dropped here, so a handler that needs it must ask its box.
    const std::pair<QCheckBox*, void (wndMain::*)()> checks[] = {
        { chkScaleWidth(), &wndMain::chkScaleWidth_Action },
        { chkScaleHeight(), &wndMain::chkScaleHeight_Action },
        { chkAspectLock(), &wndMain::chkAspectLock_Action },
        { chkChangeAngle(), &wndMain::chkChangeAngle_Action },
        { chkFlipHorizontal(), &wndMain::chkFlipHorizontal_Action },
        { chkFlipVertical(), &wndMain::chkFlipVertical_Action },
        { chkUseWebSafeFileNames(), &wndMain::chkUseWebSafeFileNames_Action },
        { chkRenameEnabled(), &wndMain::chkRenameEnabled_Action },
        { chkGIFPreserveAnimationUnchanged(), &wndMain::chkGIFPreserveAnimationUnchanged_Action },
        { chkGIFPreserveAnimation(), &wndMain::chkGIFPreserveAnimation_Action },
        { chkCrop(), &wndMain::chkCrop_Action },
        { chkChangeLevels(), &wndMain::chkChangeLevels_Action },
        { chkAutoLevel(), &wndMain::chkAutoLevel_Action },
        { chkInvert(), &wndMain::chkInvert_Action },
        { chkApplySepia(), &wndMain::chkApplySepia_Action },
        { chkBlurWithRadius(), &wndMain::chkBlurWithRadius_Action },
        { chkSharpen(), &wndMain::chkSharpen_Action },
    };
    // toggled also fires when code changes the state, though not when the state stays the same.
    // Filling the controls from a preset can therefore run these handlers, which is the case
    // EditPreset's rule covers.
    for (const auto& [box, handler] : checks)
        connect(box, &QCheckBox::toggled, this, handler);

    const std::pair<QSlider*, void (wndMain::*)()> sliders[] = {
        { sldJPEGQualityUnchanged(), &wndMain::sldJPEGQualityUnchanged_ValueChanged },
        { sldJPEGQuality(), &wndMain::sldJPEGQuality_ValueChanged },
        { cvsLevelsBrightness(), &wndMain::cvsLevelsBrightness_ValueChanged },
        { cvsContrastLevel(), &wndMain::cvsContrastLevel_ValueChanged },
        { cvsLevelsSaturation(), &wndMain::cvsLevelsSaturation_ValueChanged },
        { cvsLevelsHue(), &wndMain::cvsLevelsHue_ValueChanged },
        { cvsSepiaLevel(), &wndMain::cvsSepiaLevel_ValueChanged },
    };
    // While a slider made without live scrolling is dragged, valueChanged waits until the handle
    // is released.
    for (const auto& [slider, handler] : sliders)
        connect(slider, &QSlider::valueChanged, this, handler);

    const std::pair<PopupMenuVBK*, void (wndMain::*)()> popups[] = {
        { popScalingUnits(), &wndMain::popScalingUnits_Change },
        { popRenamePrependage(), &wndMain::popRenamePrependage_Change },
        { popRenameAppendage(), &wndMain::popRenameAppendage_Change },
        { popNewImageFormat(), &wndMain::popNewImageFormat_Change },
        { popCropMode(), &wndMain::popCropMode_Change },
    };
    // This signal also fires when code fills or clears the menu. After a clear the index is -1, so
    // a handler can meet a menu without a selection.
    for (const auto& [popup, handler] : popups)
        connect(popup, &QComboBox::currentIndexChanged, this, handler);

    const std::pair<TextFieldUndo*, void (wndMain::*)()> fields[] = {
        { txtScaleWidth(), &wndMain::txtScaleWidth_TextChange },
        { txtScaleHeight(), &wndMain::txtScaleHeight_TextChange },
        { txtNewAngle(), &wndMain::txtNewAngle_TextChange },
        { txtRenameFileName(), &wndMain::txtRenameFileName_TextChange },
        { txtCropTop(), &wndMain::txtCropTop_TextChange },
        { txtCropLeft(), &wndMain::txtCropLeft_TextChange },
        { txtCropRight(), &wndMain::txtCropRight_TextChange },
        { txtCropBottom(), &wndMain::txtCropBottom_TextChange },
        { txtBlurRadius(), &wndMain::txtBlurRadius_TextChange },
        { txtBlurSigma(), &wndMain::txtBlurSigma_TextChange },
        { txtSharpenRadius(), &wndMain::txtSharpenRadius_TextChange },
        { txtSharpenSigma(), &wndMain::txtSharpenSigma_TextChange },
    };
    // The handler pointer is copied into the lambda, because the table is local and gone by the
    // time the text changes. The init capture is needed as well: before C++20 a structured binding
    // cannot be captured by its name alone.
    for (const auto& [field, handler] : fields)
        field->TextChange = [this, handler = handler] { (this->*handler)(); };
    txtNewAngle()->KeyDown = [this](const QString& key) { return txtNewAngle_KeyDown(key); };

    connect(btnSizePresets(), &QToolButton::clicked, this, &wndMain::btnSizePresets_Action);
    connect(cvsNewAngle(), &DialControl::Change, this, &wndMain::cvsNewAngle_Change);
    // toggled fires for the button going off and for the one going on. Only the latter is passed
    // on, so a switch from member 0 to member 2 runs the handler once, with 2.
    for (int member = 0; member < 4; ++member)
        connect(radTransparencyMode(member), &QRadioButton::toggled, this, [this, member](bool on) {
            if (on)
                radTransparencyMode_Action(member);
        });
    connect(cvsBackgroundColor(), &CanvasColorPicker::ColorChanged, this, &wndMain::cvsBackgroundColor_ColorChanged);
}
