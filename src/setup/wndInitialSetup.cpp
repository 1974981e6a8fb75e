/*
 * Builds the first-time setup window and runs it modally. The window has step labels with
 * indicators at the left, a stack of two pages beside them, the two navigation buttons below and a
 * web view that starts out of sight. RunInitialSetup is the way in: it constructs the window,
 * which creates all controls, then configures them and shows it. Clicks on the buttons and
 * checkboxes go to the window's own action methods.
 */
#include "setup/wndInitialSetup.h"

#include "graphics/ui/PlainLabel.h"
#include "ui/controls/ApplicationIconCanvas.h"
#include "ui/controls/FormFont.h"
#include "ui/controls/HTMLViewerVBK.h"
#include "ui/windows/CheckboxVBK.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Page controls are given in window coordinates; this is where panMain's pages start.
const QPoint kPanelOrigin(181, 37);

// Sets text, place and font before the fit, which depends on them. The text starts at the top
// left; a caller that wants it centred changes the alignment afterwards.
QLabel* newLabel(
    QWidget* parent, const QString& text, const QRect& place, const QString& font, int size, bool bold = false)
{
    auto* label = new PlainLabel(text, parent);
    label->setGeometry(place);
    SetFormFont(label, font, size, bold);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FitLabelToText(label);
    return label;
}

// Several lines, wrapped at the label's width.
QLabel* newWrappedLabel(QWidget* parent, const QString& text, const QRect& place, const QString& font, int size)
{
    QLabel* label = newLabel(parent, text, place, font, size);
    label->setWordWrap(true);
    return label;
}

// Turns window coordinates into page coordinates by taking off the panel's origin: onPage(193,
// 112, 394, 20) gives left 193 - 181 = 12 and top 112 - 37 = 75, with the size unchanged.
QRect onPage(int left, int top, int width, int height)
{
    return QRect(QPoint(left, top) - kPanelOrigin, QSize(width, height));
}

QPushButton* newButton(QWidget* parent, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    SetFormFont(button, "System");
    // Return presses only the window's default button, never the one that has the focus.
    button->setAutoDefault(false);
    return button;
}

CanvasVBK* newIndicator(QWidget* parent, const QRect& place)
{
    auto* canvas = new CanvasVBK(parent);
    canvas->setGeometry(place);
    // An indicator only shows a state, so neither Tab nor a click gives it the focus.
    canvas->setFocusPolicy(Qt::NoFocus);
    return canvas;
}

} // namespace

// The order matters: later siblings lie above earlier ones, and the web view made in
// _CreateControls1 has to cover what _CreateControls0 makes.
wndInitialSetup::wndInitialSetup()
    : WindowVBK(WindowRegistry::Document)
{
    Layout();
    _CreateControls0();
    _CreateControls1();
}

// The window lives on the stack and goes when ShowModal has returned. It must therefore not get
// WA_DeleteOnClose, which the run windows, made with new, do set.
void wndInitialSetup::RunInitialSetup()
{
    wndInitialSetup setup;
    setup.ConfigureControls();
    setup.ShowModal();
}

void wndInitialSetup::Layout()
{
    setWindowTitle(QStringLiteral("First Time Setup"));
    resize(621, 418);
    SetHasMinimizeBoxVBK(false);
    SetHasMaximizeBoxVBK(false);
    SetResizeableVBK(false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
}

void wndInitialSetup::_CreateControls0()
{
    m_btnForward = newButton(this, QStringLiteral("Continue"), { 506, 380, 93, 20 });
    connect(m_btnForward, &QPushButton::clicked, this, &wndInitialSetup::btnForward_Action);
    m_btnBack = newButton(this, QStringLiteral("Go Back"), { 406, 380, 88, 20 });
    // There is nothing to go back to at first: the stack opens on the page added first, the
    // introduction.
    m_btnBack->hide();
    connect(m_btnBack, &QPushButton::clicked, this, &wndInitialSetup::btnBack_Action);
    // Go Back lies left of Continue but is made after it, so the Tab order is set by hand.
    setTabOrder(m_btnBack, m_btnForward);

    // Each step's indicator lies 18 left of its label and 3 below the label's top: 41, 60 for the
    // label gives 23, 63. Keep the two together when a step moves.
    m_lblIntroduction = newLabel(this, QStringLiteral("Introduction"), { 41, 60, 128, 17 }, "System", 12, true);
    m_lblAdditional = newLabel(this, QStringLiteral("Additional"), { 41, 160, 128, 17 }, "System", 12, true);
    m_cvsIntroduction = newIndicator(this, { 23, 63, 11, 11 });
    m_cvsAdditional = newIndicator(this, { 23, 163, 11, 11 });

    m_panMain = new QStackedWidget(this);
    m_panMain->setGeometry(kPanelOrigin.x(), kPanelOrigin.y(), 418, 336);
    // The pages need no parent here, since addWidget hands them to the stack, which then owns
    // them. Their order gives the page indexes: introduction 0, additional 1.
    auto* introduction = new QWidget;
    auto* additional = new QWidget;
    m_panMain->addWidget(introduction);
    m_panMain->addWidget(additional);

    m_chkSUCheckAtStartup = new CheckboxVBK(QStringLiteral("Automatically check for product updates"), additional);
    m_chkSUCheckAtStartup->setGeometry(onPage(193, 112, 394, 20));
    SetFormFont(m_chkSUCheckAtStartup, "System");
    connect(m_chkSUCheckAtStartup, &CheckboxVBK::Action, this, &wndInitialSetup::chkSUCheckAtStartup_Action);
    m_lblSUDescrition = newWrappedLabel(additional,
        QStringLiteral("Uses the active internet connection, if available, to contract our web site to inform you "
                       "if a new version is available."),
        onPage(213, 137, 374, 28), "SmallSystem", 0);
    m_lblSmallInfo4 = newWrappedLabel(additional,
        QStringLiteral("May expose alpha/beta features, expose hidden features, log more information to the "
                       "console, and report more errors."),
        onPage(213, 74, 374, 28), "SmallSystem", 0);
    m_chkDebugEnabled = new CheckboxVBK(QStringLiteral("Enable extra debugging options"), additional);
    m_chkDebugEnabled->setGeometry(onPage(193, 49, 394, 20));
    SetFormFont(m_chkDebugEnabled, "System");
    connect(m_chkDebugEnabled, &CheckboxVBK::Action, this, &wndInitialSetup::chkDebugEnabled_Action);
    // The debugging checkbox is made second but lies higher on the page (49 against 112), so Tab
    // has to reach it first.
    setTabOrder(m_chkDebugEnabled, m_chkSUCheckAtStartup);

    m_cvsAppIcon = new ApplicationIconCanvas(introduction);
    m_cvsAppIcon->setGeometry(onPage(354, 49, 64, 64));
    m_cvsAppIcon->setFocusPolicy(Qt::NoFocus);
    m_lblApplicationName
        = newLabel(introduction, QStringLiteral("APPLICATION NAME"), onPage(193, 122, 394, 16), "System", 12, true);
    // Replaces the left alignment from newLabel, so that the name is centred over the page's 394
    // width.
    m_lblApplicationName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblBigInfo.insert(0,
        newWrappedLabel(introduction,
            QStringLiteral("This appears to be the first time this application has been launched on this computer. "
                           "Before we begin, please complete the steps in this setup assistant."),
            onPage(193, 170, 394, 48), "System", 12));
    m_lblBigInfo.insert(1,
        newWrappedLabel(introduction,
            QStringLiteral("For help with this product, choose an item of the \"Help\" menu at any time, or visit our "
                           "support page at the address below."),
            onPage(193, 230, 394, 32), "System", 12));
    m_lblHelpURL = newWrappedLabel(introduction, SupportURL(), onPage(193, 274, 394, 16), "System", 12);
    SetFormFont(m_lblHelpURL, "System", 12, false, true);
    m_lblHelpURL->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the window watches the label's events to notice a click
    // on the address.
    m_lblHelpURL->installEventFilter(this);
    m_lblAppVersion
        = newLabel(introduction, QStringLiteral("Version ^0"), onPage(193, 144, 394, 13), "SmallSystem", 10);
    m_lblAppVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void wndInitialSetup::_CreateControls1()
{
    m_cvsReleaseNotes = newIndicator(this, { 23, 88, 11, 11 });
    // This step lies between the other two, at 85 against 60 and 160, although it is made after
    // them.
    m_lblReleaseNotes = newLabel(this, QStringLiteral("Release Notes"), { 41, 85, 128, 17 }, "System", 12, true);
    // Made last, so it lies above every other control; it is moved in and out of sight, never hidden.
    m_htmlPage = new HTMLViewerVBK(this);
    // The window is 418 high, so a top of 427 puts the view 9 below its lower edge.
    m_htmlPage->setGeometry(0, 427, 418, 331);
}

// The two parts are joined at compile time, so TARNWICK_WEBSITE has to be a string literal; it
// should not end in a slash, because the path begins with one.
QString wndInitialSetup::SupportURL()
{
    return QStringLiteral(TARNWICK_WEBSITE "/support/");
}
