/*
 * Holds the main window's controls as a base class, apart from the window's behaviour. A macro
 * gives each single control a private pointer and a public accessor, while numbered controls sit
 * in arrays behind accessors that check the index. The derived window calls CreateControls once
 * with its content area; before that the pointers are null. The private factory methods build
 * controls of a kind, and all of them pass through make and adopt for the name and the position.
 */
#pragma once

#include "mainwindow/ControlLocks.h"

#include <QRect>
#include <QString>

#include <array>

// Forward declarations are enough here, as the class only keeps and returns pointers. Code that
// calls into a control has to include that control's own header.
class AlertCanvas;
class CanvasColorPicker;
class CanvasVBK;
class CustomBevelButtonVBK;
class DarkSliderVBK;
class DarkSwitch;
class DialControl;
class MainPreviewVBK;
class ModernSidebarButtonVBK;
class PopupMenuVBK;
class ProgressWheel;
class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTimer;
class QToolButton;
class QWidget;
class SidebarListbox;
class TextFieldUndo;
class TexturedButtonVBK;
class ToolbandVBK;

// One accessor per control of the main window, returning the control as its declared class.
#define TARNWICK_FORM_CONTROL(Type, name)                                                                              \
public:                                                                                                                \
    Type* name() const                                                                                                 \
    {                                                                                                                  \
        return m_##name;                                                                                               \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    Type* m_##name = nullptr;

// The main window's controls: created once, in their creation order, at the design size of 650 x 600 in window
// coordinates, and kept in place by their locks. Creating them sets their initial values and attaches nothing.
class wndMainForm
{
    // Each line expands to an accessor and its pointer, here cvsPreview() and m_cvsPreview. The
    // expansion ends in a private section, so whatever follows the list needs its own access
    // label. A new control needs a line here and its creation in one of the groups; without the
    // latter its accessor returns null.
    TARNWICK_FORM_CONTROL(MainPreviewVBK, cvsPreview)
    TARNWICK_FORM_CONTROL(CanvasVBK, cvsBlackToolbar)
    TARNWICK_FORM_CONTROL(TexturedButtonVBK, btnActualSize)
    TARNWICK_FORM_CONTROL(TexturedButtonVBK, btnFitWithinView)
    TARNWICK_FORM_CONTROL(CanvasVBK, cvsImageBigger)
    TARNWICK_FORM_CONTROL(CanvasVBK, cvsImageSmaller)
    TARNWICK_FORM_CONTROL(QLabel, lblPreview)
    TARNWICK_FORM_CONTROL(QLabel, lblPreviewStatus)
    TARNWICK_FORM_CONTROL(QLabel, lblZoom)
    TARNWICK_FORM_CONTROL(DarkSwitch, chkLivePreview)
    TARNWICK_FORM_CONTROL(DarkSliderVBK, sldZoom)
    TARNWICK_FORM_CONTROL(SidebarListbox, lstFiles)
    TARNWICK_FORM_CONTROL(CustomBevelButtonVBK, cvsPageLayout)
    TARNWICK_FORM_CONTROL(QStackedWidget, panMain)
    TARNWICK_FORM_CONTROL(QStackedWidget, panFormatOptions)
    TARNWICK_FORM_CONTROL(QCheckBox, chkGIFPreserveAnimation)
    TARNWICK_FORM_CONTROL(QSlider, sldJPEGQuality)
    TARNWICK_FORM_CONTROL(QLabel, lblJPEGQuality)
    TARNWICK_FORM_CONTROL(QSlider, sldJPEGQualityUnchanged)
    TARNWICK_FORM_CONTROL(QLabel, lblJPEGQualityUnchanged)
    TARNWICK_FORM_CONTROL(QCheckBox, chkGIFPreserveAnimationUnchanged)
    TARNWICK_FORM_CONTROL(PopupMenuVBK, popNewImageFormat)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtScaleWidth)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtScaleHeight)
    TARNWICK_FORM_CONTROL(QCheckBox, chkScaleWidth)
    TARNWICK_FORM_CONTROL(QCheckBox, chkScaleHeight)
    TARNWICK_FORM_CONTROL(QLabel, lblSmallInfo)
    TARNWICK_FORM_CONTROL(PopupMenuVBK, popScalingUnits)
    TARNWICK_FORM_CONTROL(QCheckBox, chkAspectLock)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtCropTop)
    TARNWICK_FORM_CONTROL(QCheckBox, chkCrop)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtCropRight)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtCropLeft)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtCropBottom)
    TARNWICK_FORM_CONTROL(QToolButton, btnSizePresets)
    TARNWICK_FORM_CONTROL(QLabel, lblWidthUnits)
    TARNWICK_FORM_CONTROL(QLabel, lblHeightUnits)
    TARNWICK_FORM_CONTROL(QCheckBox, chkChangeAngle)
    TARNWICK_FORM_CONTROL(QCheckBox, chkFlipVertical)
    TARNWICK_FORM_CONTROL(QCheckBox, chkFlipHorizontal)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtNewAngle)
    TARNWICK_FORM_CONTROL(QSlider, cvsSepiaLevel)
    TARNWICK_FORM_CONTROL(QLabel, lblSepiaBrightness)
    TARNWICK_FORM_CONTROL(QCheckBox, chkApplySepia)
    TARNWICK_FORM_CONTROL(PopupMenuVBK, popCropMode)
    TARNWICK_FORM_CONTROL(QLabel, lblLevelsSaturation)
    TARNWICK_FORM_CONTROL(QSlider, cvsLevelsBrightness)
    TARNWICK_FORM_CONTROL(QLabel, lblLevelsBrightness)
    TARNWICK_FORM_CONTROL(QSlider, cvsLevelsSaturation)
    TARNWICK_FORM_CONTROL(QLabel, lblContrastPercent)
    TARNWICK_FORM_CONTROL(QSlider, cvsContrastLevel)
    TARNWICK_FORM_CONTROL(QLabel, lblLevelsHue)
    TARNWICK_FORM_CONTROL(QSlider, cvsLevelsHue)
    TARNWICK_FORM_CONTROL(QCheckBox, chkChangeLevels)
    TARNWICK_FORM_CONTROL(QCheckBox, chkAutoLevel)
    TARNWICK_FORM_CONTROL(QCheckBox, chkInvert)
    TARNWICK_FORM_CONTROL(QCheckBox, chkBlurWithRadius)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtBlurRadius)
    TARNWICK_FORM_CONTROL(QCheckBox, chkSharpen)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtSharpenRadius)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtSharpenSigma)
    TARNWICK_FORM_CONTROL(QCheckBox, chkRenameEnabled)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtRenameFileName)
    TARNWICK_FORM_CONTROL(PopupMenuVBK, popRenameAppendage)
    TARNWICK_FORM_CONTROL(PopupMenuVBK, popRenamePrependage)
    TARNWICK_FORM_CONTROL(TextFieldUndo, txtBlurSigma)
    TARNWICK_FORM_CONTROL(QCheckBox, chkUseWebSafeFileNames)
    TARNWICK_FORM_CONTROL(DialControl, cvsNewAngle)
    TARNWICK_FORM_CONTROL(CanvasColorPicker, cvsBackgroundColor)
    TARNWICK_FORM_CONTROL(CustomBevelButtonVBK, cvsPageFormat)
    TARNWICK_FORM_CONTROL(CustomBevelButtonVBK, cvsPageCrop)
    TARNWICK_FORM_CONTROL(CustomBevelButtonVBK, cvsPageOther)
    TARNWICK_FORM_CONTROL(CustomBevelButtonVBK, cvsPageColor)
    TARNWICK_FORM_CONTROL(ToolbandVBK, cvsUtilityBarStart)
    TARNWICK_FORM_CONTROL(ToolbandVBK, cvsUtilityBarEndcap)
    TARNWICK_FORM_CONTROL(ToolbandVBK, cvsUtilityBar)
    TARNWICK_FORM_CONTROL(ModernSidebarButtonVBK, cvsImagesAdd)
    TARNWICK_FORM_CONTROL(ModernSidebarButtonVBK, cvsImagesRemove)
    TARNWICK_FORM_CONTROL(ModernSidebarButtonVBK, cvsImagesSpacer)
    TARNWICK_FORM_CONTROL(ProgressWheel, arwBusy)
    TARNWICK_FORM_CONTROL(QTimer, tmrThreadCheckAdd)
    TARNWICK_FORM_CONTROL(QTimer, tmrThreadCheckPreview)
    TARNWICK_FORM_CONTROL(CustomBevelButtonVBK, cvsPageEffects)

public:
    // The control arrays, by member index; an index that names no member raises OutOfBoundsException.
    QRadioButton* radTransparencyMode(int index) const;
    // Members 0 to 34.
    QLabel* lblInfo(int index) const;
    // Members 0 to 4.
    QFrame* sepMain(int index) const;
    // Member 0 is the only one the array has room for.
    AlertCanvas* cvsAlert(int index) const;

    // The page buttons in page order.
    std::array<CustomBevelButtonVBK*, 6> PageButtons() const;

protected:
    // Protected, so the form exists only as a base of a window class.
    wndMainForm() = default;
    // Not virtual, and protected so that nobody can delete a window through a wndMainForm pointer.
    // It frees no controls: those made here belong to their Qt parents.
    ~wndMainForm() = default;

    // Builds every control on the window's content area, which has the design size.
    void CreateControls(QWidget* content);
    // The creation groups, in creation order.
    void _CreateControls0();
    // The groups are not independent of their order: the factories for pages and for the dark
    // bar's labels read pointers that must have been set by then.
    void _CreateControls1();
    void _CreateControls2();
    void _CreateControls3();
    void _CreateControls4();
    // Called after the last group, since a tab order can only be set between controls that exist.
    void SetKeyboardOrder();

private:
    // Creates a T under the given parent and returns it with its own type. T must be a complete
    // type with a constructor taking a QWidget*, so the source file that uses this includes the
    // control's header. The rectangle is in window coordinates even for a control on a page.
    template <class T> T* make(QWidget* parent, const char* name, const QRect& windowRect, int locks)
    {
        // The cast back is valid because adopt returns the very pointer it was given.
        return static_cast<T*>(adopt(new T(parent), name, windowRect, locks));
    }
    // Names and places a new control; the drawn ones take no keyboard focus.
    QWidget* adopt(QWidget* control, const char* name, const QRect& windowRect, int locks);
    // Settings page 0 to 5, in the order of the page buttons; unlike the public accessors it does
    // not check the index.
    QWidget* page(int index) const;
    // Format options page 0 to 3, equally unchecked.
    QWidget* formatPage(int index) const;
    // align gives the horizontal part only; the vertical centring is added to it.
    QLabel* label(QWidget* parent, const char* name, const QRect& r, const QString& text, Qt::Alignment align);
    // Makes a label and files it under its member index in m_lblInfo.
    QLabel* info(int member, QWidget* parent, const QRect& r, const QString& text, Qt::Alignment align);
    // The box starts unchecked, and a preset's state is filled in later.
    QCheckBox* check(QWidget* parent, const char* name, const QRect& r, const QString& caption);
    // The range starts at 0. liveScroll decides whether a drag reports each step or just its end.
    QSlider* slider(QWidget* parent, const char* name, const QRect& r, int maximum, int value, bool liveScroll);
    // A digits value of 0 leaves the field open to any text, as a file name needs.
    TextFieldUndo* field(QWidget* parent, const char* name, const QRect& r, int digits);
    PopupMenuVBK* popup(QWidget* parent, const char* name, const QRect& r);
    // The caller chooses only the top edge; left edge, width and thickness are the same for each
    // line.
    QFrame* separator(int member, QWidget* parent, int top);
    // Places the button on settings page 5, which must exist before the first call.
    QRadioButton* radio(int member, const QRect& r, const QString& caption);
    // Top and height are fixed, so the buttons form one row. last is true for the button at the
    // row's right end.
    CustomBevelButtonVBK* pageButton(const char* name, int left, int width, const QString& caption, bool last);
    // A textSize of 0 leaves the band's own text size as it is.
    ToolbandVBK* band(const char* name, const QRect& r, double textSize = 0);
    QLabel* darkBarLabel(const char* name, const QRect& r, const QString& text, Qt::Alignment align, int locks);
    // pages points to the first of at least count places, which the call fills with the new pages;
    // page and formatPage read from such arrays.
    QStackedWidget* pagePanel(
        QWidget* parent, const char* name, const QRect& r, int locks, std::size_t count, QWidget** pages);
    ModernSidebarButtonVBK* sidebarButton(const char* name, const QRect& r, int locks);

    // Set at the start of CreateControls and used by adopt without a check, so no control can be
    // made earlier.
    ControlLocks* m_locks = nullptr;
    // The parent for controls that lie directly on the window, such as the page buttons and the
    // bottom bands.
    QWidget* m_content = nullptr;
    // The empty braces here and below set each slot to null. The checked accessors rely on that to
    // recognise a member that was never created.
    std::array<QWidget*, 6> m_pages {};
    std::array<QWidget*, 4> m_formatPages {};
    std::array<QRadioButton*, 4> m_radTransparencyMode {};
    // The size is the limit for the index passed to info, which stores without a check; a label
    // beyond 34 needs a larger array first.
    std::array<QLabel*, 35> m_lblInfo {};
    std::array<QFrame*, 5> m_sepMain {};
    std::array<AlertCanvas*, 1> m_cvsAlert {};
};

#undef TARNWICK_FORM_CONTROL
