#include "prefs/SoftwareUpdateDriver.h"

#include "foundation/CorePreferences.h"
#include "foundation/ExtensionDate.h"
#include "prefs/ccSoftwareUpdate.h"
#include "ui/windows/CheckboxVBK.h"
#include "ui/windows/WindowRegistry.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

// The pane of every open Preferences window, found by the name the window gives it.
QList<ccSoftwareUpdate*> openPanes()
{
    QList<ccSoftwareUpdate*> panes;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (QWidget* window = WindowRegistry::Window(i))
            if (auto* pane = window->findChild<ccSoftwareUpdate*>(QStringLiteral("ccSoftwareUpdate1")))
                panes.append(pane);
    return panes;
}

QString storedOutcome()
{
    return CorePreferences::GetPrefsStrValue(QStringLiteral("SoftwareUpdateLastMsg"));
}

// The moment of the last check alone, without the "Last Checked: " of a freshly loaded pane.
QString storedCheckTime()
{
    Date date;
    date.SetTotalSeconds(CorePreferences::GetPrefsNumberValue(QStringLiteral("SoftwareUpdateLastCheck")));
    return ExtensionDate::NiceDateVBK(date, true, true);
}

void backToIdle(ccSoftwareUpdate* pane)
{
    pane->progUpdates()->hide();
    pane->btnUpdateCheck()->setEnabled(true);
    pane->lblLastThisCheck()->setText(storedOutcome());
}

} // namespace

namespace SoftwareUpdateDriver {

void CheckStarted()
{
    for (ccSoftwareUpdate* pane : openPanes()) {
        pane->lblLastChecked()->hide();
        // The maximum first: a value outside the range would be ignored.
        pane->progUpdates()->setMaximum(100);
        pane->progUpdates()->setValue(0);
        pane->progUpdates()->show();
        pane->btnUpdateCheck()->setEnabled(false);
        pane->lblLastThisCheck()->setText(QStringLiteral("Checking..."));
    }
}

void ReceiveProgress(qint64 received, qint64 total)
{
    for (ccSoftwareUpdate* pane : openPanes()) {
        QProgressBar* bar = pane->progUpdates();
        if (total != 0) {
            // A server that misstates its size must not push the bar past its ends.
            const double percent = std::round(double(received) / double(total) * 100.0);
            bar->setValue(int(std::clamp(percent, 0.0, 100.0)));
        } else {
            bar->setValue(0);
            bar->setMaximum(0);
        }
    }
}

void PageReceived()
{
    for (ccSoftwareUpdate* pane : openPanes()) {
        backToIdle(pane);
        pane->lblLastChecked()->setText(storedCheckTime());
        pane->lblLastChecked()->show();
    }
}

void QueryFailed()
{
    for (ccSoftwareUpdate* pane : openPanes()) {
        backToIdle(pane);
        pane->lblLastChecked()->show();
    }
}

void UpdaterOutcome()
{
    for (ccSoftwareUpdate* pane : openPanes()) {
        pane->lblLastThisCheck()->setText(storedOutcome());
        pane->lblLastChecked()->setText(storedCheckTime());
    }
}

void SetCheckAtStartup(bool value)
{
    const QList<ccSoftwareUpdate*> panes = openPanes();
    if (!panes.isEmpty())
        panes.first()->chkSUCheckAtStartup()->SetValue(value);
}

} // namespace SoftwareUpdateDriver
