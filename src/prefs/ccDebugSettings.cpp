/*
 * Builds a pane of controls at fixed places in five tabs and ties them to preferences. The
 * constructor creates everything once; LoadSettings then fills the controls with assigning_values
 * set, the flag that the change handlers test before they write, so that filling stores nothing
 * back. The controls belong to the pane and not to the tab pages, so showTab shows and hides them
 * from per-tab lists. Resized moves or stretches the controls that lockRight recorded.
 */
#include "prefs/ccDebugSettings.h"

#include "foundation/CorePreferences.h"
#include "foundation/GlobalLocalization.h"
#include "graphics/ui/PlainLabel.h"
#include "platform/NumberText.h"
#include "ui/controls/FormFont.h"
#include "ui/controls/TextFieldUndo.h"
#include "ui/windows/CheckboxVBK.h"

#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace {

// The pane width that the rectangles in _CreateControls0 are laid out for. lockRight measures
// right margins against it, so the two must change together.
constexpr int kDesignWidth = 481;

// The lookup goes by the constant's own name within the class name, so renaming a constant changes
// the key its translations are found by.
QString debugConstant(const char* name, const char* english, const QString& language)
{
    return GlobalLocalization::LocalizedConstant(
        QStringLiteral("ccDebugSettings"), QString::fromLatin1(name), QString::fromUtf8(english), language);
}

} // namespace

// Defines one text getter. The method's name is also turned into the lookup key, so the two cannot
// drift apart.
#define DEBUG_TEXT(name, english)                                                                                      \
    QString ccDebugSettings::name(const QString& language)                                                             \
    {                                                                                                                  \
        return debugConstant(#name, english, language);                                                                \
    }
DEBUG_TEXT(kGUI_General, "General")
DEBUG_TEXT(kGUI_AppStore, "App Store")
DEBUG_TEXT(kGUI_Errors, "Errors")
DEBUG_TEXT(kGUI_Debugging, "Debugging")
DEBUG_TEXT(kGUI_Web, "Web")
DEBUG_TEXT(kGUI_LiveSearch, "Live search")
DEBUG_TEXT(
    kGUI_LiveSearchHelp, "When searching a list will search live instead of waiting for the enter key to be pressed.")
DEBUG_TEXT(kGUI_ResolveFileLocationsExtensively, "Resolve file locations extensively")
DEBUG_TEXT(kGUI_ResolveFileLocationsExtensivelyHelp,
    "Will go above and beyond the call of duty when trying to locate files. Will mount disks, connect to "
    "servers, etc. to try and find them.")
DEBUG_TEXT(kGUI_IntialSetupComplete, "Initial setup complete")
DEBUG_TEXT(kGUI_IntialSetupCompleteHelp,
    "Unchecking this box will prompt the user with the initial setup dialog on the next restart (non-App Store "
    "copies only).")
DEBUG_TEXT(kGUI_DoNotAskRateAgain, "Do not ask to rate product again")
DEBUG_TEXT(kGUI_DoNotAskRateAgainHelp,
    "Will no longer ask the user to rate the product on the App Store after a period of time passes.")
DEBUG_TEXT(kGUI_UserHasRatedAppStore, "User has rated this product on App Store")
DEBUG_TEXT(kGUI_UserHasRatedAppStoreHelp,
    "If the user has clicked the button to rate this app on the App Store. Enabling this feature will prevent "
    "the prompt from being shown again.")
DEBUG_TEXT(kGUI_AlertUnsupported, "Alert if being run on an unsupported system")
DEBUG_TEXT(kGUI_AlertUnsupportedHelp,
    "Will display a warning if the application is being run on an operating system which is not offically "
    "supported.")
DEBUG_TEXT(kGUI_DebuggingMode, "Debugging mode")
DEBUG_TEXT(kGUI_DebuggingModeHelp,
    "May require a restart. Will show more errors and log more detail to the system console and show this "
    "panel in Preferences. Additionally, a Debug menu might be shown.")
DEBUG_TEXT(kGUI_AllowCheckingWebNotices, "Allow checking for web notices")
DEBUG_TEXT(kGUI_AllowCheckingWebNoticesHelp,
    "Web notices are news items from Pelmira's web server that are displayed in-program as they become "
    "available.")
DEBUG_TEXT(kGUI_EnableProxies, "Enable proxy support for HTTP Sockets")
DEBUG_TEXT(kGUI_Address, "Address:")
DEBUG_TEXT(kGUI_Port, "Port:")
#undef DEBUG_TEXT

ccDebugSettings::ccDebugSettings(QWidget* parent)
    : ContainerVBK(parent)
{
    setObjectName(QStringLiteral("ccDebugSettings"));
    resize(kDesignWidth, 441);
    _CreateControls0();
}

// The first number passed to the helpers is the tab, 0 to 4, by its position in the caption list
// below; inserting or moving a tab means renumbering these calls. The second number of a label is
// its key for lblSmallInfo or lblBigInfo, not a position.
void ccDebugSettings::_CreateControls0()
{
    // Made before the other controls because Qt stacks later siblings on top; made after them, the
    // tab panel would cover them.
    m_tabAdvanced = new QTabWidget(this);
    m_tabAdvanced->setObjectName(QStringLiteral("tabAdvanced"));
    for (const QString& caption : { kGUI_General(), kGUI_AppStore(), kGUI_Errors(), kGUI_Debugging(), kGUI_Web() }) {
        // The page is an empty widget that just carries the tab. The list added with it must exist
        // before place files a control under the same number.
        m_tabAdvanced->addTab(new QWidget, caption);
        m_tabControls.append(QList<QWidget*>());
    }
    m_tabAdvanced->setGeometry(20, 6, 441, 415);
    m_tabAdvanced->setFocusPolicy(Qt::TabFocus);
    SetFormFont(m_tabAdvanced, "System");
    lockRight(m_tabAdvanced, false);

    m_chkEnableLiveSearch = newCheckbox(0, kGUI_LiveSearch(), { 32, 47, 417, 20 }, "EnableLiveSearch");
    newHelpLabel(0, 0, kGUI_LiveSearchHelp(), { 52, 71, 397, 28 });
    m_chkAppStoreRateDontAskAgain
        = newCheckbox(1, kGUI_DoNotAskRateAgain(), { 32, 47, 417, 20 }, "AppStoreRateDontAskAgain");
    m_chkAppStoreRateHasRated
        = newCheckbox(1, kGUI_UserHasRatedAppStore(), { 32, 103, 417, 20 }, "AppStoreRateHasRated");
    newHelpLabel(0, 1, kGUI_ResolveFileLocationsExtensivelyHelp(), { 52, 127, 397, 28 });
    m_chkResolveFileLocationsExtensively = newCheckbox(
        0, kGUI_ResolveFileLocationsExtensively(), { 32, 103, 417, 20 }, "ResolveFileLocationsExtensively");
    m_chkShowUnsupportedWarning
        = newCheckbox(2, kGUI_AlertUnsupported(), { 32, 47, 416, 20 }, "ShowUnsupportedWarning");
    newHelpLabel(2, 12, kGUI_AlertUnsupportedHelp(), { 52, 71, 396, 28 });
    newHelpLabel(1, 5, kGUI_DoNotAskRateAgainHelp(), { 52, 71, 397, 28 });
    newHelpLabel(1, 6, kGUI_UserHasRatedAppStoreHelp(), { 52, 127, 397, 28 });
    newHelpLabel(0, 2, kGUI_IntialSetupCompleteHelp(), { 52, 183, 397, 28 });
    m_chkCompletedInitialSetup
        = newCheckbox(0, kGUI_IntialSetupComplete(), { 32, 159, 417, 20 }, "CompletedInitialSetup");
    m_chkShowDebugMenu = newCheckbox(3, kGUI_DebuggingMode(), { 32, 47, 417, 20 }, "ShowDebugMenu");
    newHelpLabel(3, 13, kGUI_DebuggingModeHelp(), { 52, 71, 397, 42 });
    newHelpLabel(4, 3, kGUI_AllowCheckingWebNoticesHelp(), { 53, 71, 396, 28 });
    m_chkWebNoticesCheckEnabled
        = newCheckbox(4, kGUI_AllowCheckingWebNotices(), { 32, 47, 417, 20 }, "WebNoticesCheckEnabled");
    // No key is given because this box has a handler of its own, which must enable the two fields
    // as well as store the preference.
    m_chkEnableProxy = newCheckbox(4, kGUI_EnableProxies(), { 32, 103, 417, 20 }, {});
    connect(m_chkEnableProxy, &CheckboxVBK::Action, this, &ccDebugSettings::chkEnableProxy_Action);
    newFieldLabel(4, 2, kGUI_Address(), { 53, 170, 60, 17 });
    m_txtProxyAddress = newField(4, { 121, 167, 217, 22 });
    // The address field takes up the extra width while the port's caption and field move along. At
    // a pane width of 581 the address grows from 217 to 317 and the port field goes from x 391 to
    // 491.
    lockRight(m_txtProxyAddress, false);
    m_txtProxyAddress->TextChange = [this] { txtProxyAddress_TextChange(); };
    lockRight(newFieldLabel(4, 3, kGUI_Port(), { 350, 170, 33, 17 }), true);
    m_txtProxyPort = newField(4, { 391, 167, 58, 22 });
    // Digits only, at most six: a validator rather than an input mask, which would pad the text with blanks.
    m_txtProxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), m_txtProxyPort));
    m_txtProxyPort->setMaxLength(6);
    lockRight(m_txtProxyPort, true);
    m_txtProxyPort->TextChange = [this] { txtProxyPort_TextChange(); };
    newHelpLabel(4, 14,
        QStringLiteral("Used when checking for web notices, software updates, reporting bugs, and virtually "
                       "any other time this product needs to connect to the web."),
        { 53, 127, 396, 28 });

    // The first tab became current when it was added, before this connection, so no signal will
    // come for it and its controls are shown by the direct call.
    connect(m_tabAdvanced, &QTabWidget::currentChanged, this, &ccDebugSettings::showTab);
    showTab(0);
}

// The rectangle is in the pane's coordinates, not a tab page's. Filing the control in its tab's
// list is what lets showTab hide it; one left out would stay visible on all tabs.
void ccDebugSettings::place(QWidget* control, int tab, const QRect& where)
{
    control->setGeometry(where);
    m_tabControls[tab].append(control);
}

// A plain switch: its preference is written on every user change, never while the pane loads.
CheckboxVBK* ccDebugSettings::newCheckbox(int tab, const QString& caption, const QRect& where, const QString& key)
{
    auto* box = new CheckboxVBK(caption, this);
    place(box, tab, where);
    SetFormFont(box, "System");
    if (!key.isEmpty())
        connect(box, &CheckboxVBK::Action, this, [this, box, key] {
            // Tested when the change arrives, not when the box is made, so the same connection
            // serves the user's clicks and stays silent during LoadSettings.
            if (!assigning_values)
                CorePreferences::SetPrefsValue(key, box->Value());
        });
    return box;
}

// Makes a small wrapped text that stretches with the pane. An index used twice would replace the
// earlier label in the map, leaving it on screen but out of reach of lblSmallInfo.
QLabel* ccDebugSettings::newHelpLabel(int tab, int index, const QString& text, const QRect& where)
{
    auto* label = new PlainLabel(text, this);
    place(label, tab, where);
    SetFormFont(label, "SmallSystem");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(false);
    lockRight(label, false);
    m_lblSmallInfo.insert(index, label);
    return label;
}

// Right-aligned so that the caption ends next to its field. These labels have a map of their own,
// so index 2 here does not clash with help label 2. No right lock is set; the caller adds one
// where the caption must move with its field.
QLabel* ccDebugSettings::newFieldLabel(int tab, int index, const QString& text, const QRect& where)
{
    auto* label = new PlainLabel(text, this);
    place(label, tab, where);
    SetFormFont(label, "System");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblBigInfo.insert(index, label);
    return label;
}

// Starts disabled to match an unchecked proxy box, so the state is right even before
// chkEnableProxy_Action first runs.
TextFieldUndo* ccDebugSettings::newField(int tab, const QRect& where)
{
    auto* field = new TextFieldUndo(this);
    place(field, tab, where);
    SetFormFont(field, "System");
    field->setEnabled(false);
    return field;
}

// Call this after the control has its geometry, since the margin is computed here once: the tab
// panel at x 20, 441 wide, gives 481 - 20 - 441 = 20. The design width is used rather than the
// pane's current one, so the pane's size at this moment does not matter.
void ccDebugSettings::lockRight(QWidget* control, bool keepWidth)
{
    m_rightLocks.append({ control, kDesignWidth - control->x() - control->width(), !keepWidth });
}

// Goes through all the lists, so the controls of the former tab are hidden in the same pass. A
// number that matches no list, such as Qt's -1 for no current tab, hides them all.
void ccDebugSettings::showTab(int tab)
{
    for (int t = 0; t < m_tabControls.size(); ++t)
        for (QWidget* control : m_tabControls[t])
            control->setVisible(t == tab);
}

// Works from the recorded margins and not from the previous width, so a control squeezed to
// nothing gets its full width back when the pane widens. For the tab panel a pane 30 wide gives 30
// - 20 - 20 = -10, which is raised to 0.
void ccDebugSettings::Resized()
{
    for (const RightLock& lock : m_rightLocks) {
        const int right = width() - lock.margin;
        if (lock.stretch)
            lock.control->resize(std::max(0, right - lock.control->x()), lock.control->height());
        else
            lock.control->move(right - lock.control->width(), lock.control->y());
    }
}

// Keeps whatever width the pane has by now and sets the height back to the one the layout was made
// for.
void ccDebugSettings::Open()
{
    resize(width(), 441);
}

void ccDebugSettings::LoadSettings()
{
    // The former value is put back at the end instead of false, so a caller that had already set
    // the flag still has writing held off afterwards.
    const bool wasAssigning = assigning_values;
    assigning_values = true;
    // Each key must be the one its box writes: eight are also given to newCheckbox, and
    // ProxyEnabled is written by chkEnableProxy_Action. A new box needs an entry here, or it would
    // not show its stored value.
    const std::pair<CheckboxVBK*, const char*> boxes[] = {
        { m_chkEnableLiveSearch, "EnableLiveSearch" },
        { m_chkResolveFileLocationsExtensively, "ResolveFileLocationsExtensively" },
        { m_chkCompletedInitialSetup, "CompletedInitialSetup" },
        { m_chkWebNoticesCheckEnabled, "WebNoticesCheckEnabled" },
        { m_chkAppStoreRateDontAskAgain, "AppStoreRateDontAskAgain" },
        { m_chkAppStoreRateHasRated, "AppStoreRateHasRated" },
        { m_chkShowUnsupportedWarning, "ShowUnsupportedWarning" },
        { m_chkShowDebugMenu, "ShowDebugMenu" },
        { m_chkEnableProxy, "ProxyEnabled" },
    };
    for (const auto& [box, key] : boxes)
        box->SetValue(CorePreferences::GetPrefsBoolValue(QString::fromLatin1(key)));
    m_txtProxyAddress->setText(CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress")));
    m_txtProxyPort->setText(NumberText::Str(CorePreferences::GetPrefsNumberValue(QStringLiteral("ProxyPort"))));
    assigning_values = wasAssigning;
}

// The fields follow the box also while the pane loads.
void ccDebugSettings::chkEnableProxy_Action()
{
    const bool on = m_chkEnableProxy->Value();
    m_txtProxyAddress->setEnabled(on);
    m_txtProxyPort->setEnabled(on);
    // Only the store is held back during loading. With the setEnabled calls under this test too, a
    // proxy loaded as switched on would leave its fields disabled.
    if (!assigning_values)
        CorePreferences::SetPrefsValue(QStringLiteral("ProxyEnabled"), on);
}

// Stores the text as it stands at each change, so a half-typed address is already in the
// preferences.
void ccDebugSettings::txtProxyAddress_TextChange()
{
    if (!assigning_values)
        CorePreferences::SetPrefsValue(QStringLiteral("ProxyAddress"), m_txtProxyAddress->text());
}

// Stores the field's text, so an emptied field stores an empty string; LoadSettings reads the same
// key as a number.
void ccDebugSettings::txtProxyPort_TextChange()
{
    if (!assigning_values)
        CorePreferences::SetPrefsValue(QStringLiteral("ProxyPort"), m_txtProxyPort->text());
}
