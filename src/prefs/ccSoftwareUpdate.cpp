/*
 * Lays out the Software Update pane and shows the progress and outcome of a check that runs
 * elsewhere. LoadSettings fills it from the preferences, and the button just calls a shell hook.
 * ShowChecking puts the pane into its busy state, SetProgress moves the bar, ShowLastCheck sets
 * the outcome's texts and ShowIdle ends the busy state. The bar and the date line share one place,
 * so these calls swap them. While assigning_values is set, the startup switch is not written back.
 */
#include "prefs/ccSoftwareUpdate.h"

#include "foundation/CorePreferences.h"
#include "foundation/ExtensionDate.h"
#include "foundation/GlobalLocalization.h"
#include "graphics/ui/PlainLabel.h"
#include "shell/ShellHooks.h"
#include "ui/controls/FormFont.h"
#include "ui/windows/CheckboxVBK.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Built during static initialisation, so the texts must not be asked for by another file's static
// initialisers, which may run earlier.
const QString kClass = QStringLiteral("ccSoftwareUpdate");

QString constant(const char* name, const char* english, const QString& language)
{
    return GlobalLocalization::LocalizedConstant(
        kClass, QString::fromLatin1(name), QString::fromUtf8(english), language);
}

QLabel* newLabel(QWidget* parent, const QString& text, const QRect& place, const QString& font = "System")
{
    auto* label = new PlainLabel(text, parent);
    label->setGeometry(place);
    SetFormFont(label, font);
    return label;
}

} // namespace

QString ccSoftwareUpdate::kLocalDyn_SoftwareUpdate(const QString& language)
{
    return constant("kLocalDyn_SoftwareUpdate",
        "Software Update checks for new and updated versions of ^0 by requesting information from our "
        "website.",
        language);
}
QString ccSoftwareUpdate::kLocal_Never(const QString& language)
{
    return constant("kLocal_Never", "Never", language);
}
QString ccSoftwareUpdate::kGUI_CheckUpdatesLaunch(const QString& language)
{
    return constant("kGUI_CheckUpdatesLaunch", "Check for updates on launch", language);
}
QString ccSoftwareUpdate::kGUI_CheckNow(const QString& language)
{
    return constant("kGUI_CheckNow", "Check Now", language);
}
QString ccSoftwareUpdate::kLocalDyn_LastCheckedDate(const QString& language)
{
    return constant("kLocalDyn_LastCheckedDate", "Last Checked: ^0", language);
}
QString ccSoftwareUpdate::kGUI_LastCheck(const QString& language)
{
    return constant("kGUI_LastCheck", "Last check:", language);
}
QString ccSoftwareUpdate::kGUI_NotChecked(const QString& language)
{
    return constant("kGUI_NotChecked", "Not checked.", language);
}

ccSoftwareUpdate::ccSoftwareUpdate(QWidget* parent)
    : ContainerVBK(parent)
{
    setObjectName(QStringLiteral("ccSoftwareUpdate"));
    resize(481, 215);

    // This text and the date line's go in with their ^0 mark still in them; LoadSettings sets both
    // again with the values, so it must run before the pane is seen.
    m_lblDescription = newLabel(this, kLocalDyn_SoftwareUpdate(), QRect(20, 14, 441, 34));
    m_lblDescription->setWordWrap(true);
    m_lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_chkSUCheckAtStartup = new CheckboxVBK(kGUI_CheckUpdatesLaunch(), this);
    m_chkSUCheckAtStartup->setGeometry(20, 68, 441, 20);
    SetFormFont(m_chkSUCheckAtStartup, "System");
    connect(m_chkSUCheckAtStartup, &CheckboxVBK::Action, this, &ccSoftwareUpdate::chkSUCheckAtStartup_Action);

    m_btnUpdateCheck = new QPushButton(kGUI_CheckNow(), this);
    m_btnUpdateCheck->setGeometry(185, 104, 110, 20);
    // In a dialog, Qt makes push buttons auto-default, and Return could then start a check.
    m_btnUpdateCheck->setAutoDefault(false);
    SetFormFont(m_btnUpdateCheck, "System");
    connect(m_btnUpdateCheck, &QPushButton::clicked, this, &ccSoftwareUpdate::btnUpdateCheck_Action);

    m_separator1 = new QFrame(this);
    m_separator1->setFrameShape(QFrame::HLine);
    m_separator1->setFrameShadow(QFrame::Sunken);
    m_separator1->setGeometry(20, 140, 441, 2);

    m_lblBigInfo1 = newLabel(this, kGUI_LastCheck(), QRect(20, 154, 74, 17));
    m_lblBigInfo1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblLastThisCheck = newLabel(this, kGUI_NotChecked(), QRect(102, 154, 359, 17));

    // Lies over the date line, both at y 176, and so starts hidden.
    m_progUpdates = new QProgressBar(this);
    m_progUpdates->setGeometry(103, 176, 358, 20);
    m_progUpdates->setRange(0, 100);
    m_progUpdates->setValue(0);
    m_progUpdates->setTextVisible(false);
    m_progUpdates->hide();

    m_lblLastChecked = newLabel(this, kLocalDyn_LastCheckedDate(), QRect(102, 176, 359, 14), "SmallSystem");
}

void ccSoftwareUpdate::LoadSettings()
{
    // Restored at the end rather than cleared, so a load inside another assignment does not switch
    // writing back on early.
    const bool wasAssigning = assigning_values;
    assigning_values = true;
    m_lblDescription->setText(
        GlobalLocalization::LocalizeVBK(kLocalDyn_SoftwareUpdate(), QStringLiteral("Tarnwick 2")));
    m_lblLastThisCheck->setText(CorePreferences::GetPrefsStrValue(QStringLiteral("SoftwareUpdateLastMsg")));
    const double lastCheck = CorePreferences::GetPrefsNumberValue(QStringLiteral("SoftwareUpdateLastCheck"));
    QString when = kLocal_Never();
    // A stored 0 stands for no check yet and keeps the word for never; any other value is taken as
    // a Date's total seconds.
    if (lastCheck != 0) {
        Date date;
        date.SetTotalSeconds(lastCheck);
        when = ExtensionDate::NiceDateVBK(date, true, true);
    }
    m_lblLastChecked->setText(GlobalLocalization::LocalizeVBK(kLocalDyn_LastCheckedDate(), when));
    m_chkSUCheckAtStartup->SetValue(CorePreferences::GetPrefsBoolValue(QStringLiteral("CheckUpdatesAtStartup")));
    assigning_values = wasAssigning;
}

// The bar is reset before it is shown, so the last check's progress does not appear again. The
// button stays disabled until ShowIdle, so every end of a check, failure included, has to reach
// that call.
void ccSoftwareUpdate::ShowChecking()
{
    m_lblLastChecked->hide();
    SetProgress(0, 100);
    m_progUpdates->show();
    m_btnUpdateCheck->setEnabled(false);
    m_lblLastThisCheck->setText(QStringLiteral("Checking..."));
}

// The maximum goes first because QProgressBar ignores a value outside its range. With a maximum of
// 100, 120 shows as 100 and -5 as 0. The maximum must not be negative, as std::clamp needs ordered
// bounds; 0 gives Qt's busy display.
void ccSoftwareUpdate::SetProgress(int value, int maximum)
{
    m_progUpdates->setMaximum(maximum);
    m_progUpdates->setValue(std::clamp(value, 0, maximum));
}

// Without checkedText the date line keeps its former text, whereas an empty string given there
// clears it. Nothing is stored and the busy state stays as it is.
void ccSoftwareUpdate::ShowLastCheck(const QString& message, const std::optional<QString>& checkedText)
{
    m_lblLastThisCheck->setText(message);
    if (checkedText)
        m_lblLastChecked->setText(*checkedText);
}

// Leaves the message of ShowChecking in place, so ShowLastCheck is needed as well to replace it
// with an outcome.
void ccSoftwareUpdate::ShowIdle()
{
    m_progUpdates->hide();
    m_btnUpdateCheck->setEnabled(true);
    m_lblLastChecked->show();
}

// Does not set assigning_values, so an Action raised by this change is stored just as a user's
// click is.
void ccSoftwareUpdate::SetCheckAtStartup(bool on)
{
    m_chkSUCheckAtStartup->SetValue(on);
}

void ccSoftwareUpdate::Open()
{
    resize(width(), 215);
}

// The button stays centred; the wide controls follow the right edge, 20 points in from it.
void ccSoftwareUpdate::Resized()
{
    const int w = width();
    // At the design width this is (481 - 110) / 2.0 = 185.5, cut to 185, the x given in the
    // constructor.
    m_btnUpdateCheck->move(int((w - m_btnUpdateCheck->width()) / 2.0), m_btnUpdateCheck->y());
    // The left edges stay put and only widths change: the message at x 102 gets 481 - 20 - 102 =
    // 359. A pane too narrow for a control gives it width 0, not a negative one.
    for (QWidget* control : { static_cast<QWidget*>(m_lblDescription), static_cast<QWidget*>(m_separator1),
             static_cast<QWidget*>(m_lblLastThisCheck), static_cast<QWidget*>(m_progUpdates),
             static_cast<QWidget*>(m_lblLastChecked) })
        control->resize(std::max(0, w - 20 - control->x()), control->height());
}

void ccSoftwareUpdate::chkSUCheckAtStartup_Action()
{
    if (!assigning_values)
        CorePreferences::SetPrefsValue(QStringLiteral("CheckUpdatesAtStartup"), m_chkSUCheckAtStartup->Value());
}

void ccSoftwareUpdate::btnUpdateCheck_Action()
{
    // With no hook installed the click does nothing. The pane is not put into its busy state here;
    // that takes a call to ShowChecking.
    if (const auto& check = Shell::Hooks().ShowCheckForUpdates)
        check(true);
}
