#include "prefs/SoftwareUpdateDriver.h"

#include "foundation/CorePreferences.h"
#include "foundation/ExtensionDate.h"
#include "prefs/ccSoftwareUpdate.h"
#include "ui/windows/WindowRegistry.h"

#include <QLabel>

#include <cmath>

namespace {

} // namespace

// The pane of every open Preferences window, found by the name the window gives it.
QList<ccSoftwareUpdate*> SoftwareUpdateDriver::OpenPanes()
{
    QList<ccSoftwareUpdate*> panes;
    for (int i = 0; i < WindowRegistry::WindowCount(); ++i)
        if (QWidget* window = WindowRegistry::Window(i))
            if (auto* pane = window->findChild<ccSoftwareUpdate*>(QStringLiteral("ccSoftwareUpdate1")))
                panes.append(pane);
    return panes;
}

namespace {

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

} // namespace

namespace SoftwareUpdateDriver {

void CheckStarted()
{
    for (ccSoftwareUpdate* pane : OpenPanes())
        pane->ShowChecking();
}

void ReceiveProgress(qint64 received, qint64 total)
{
    // A server that misstates its size must not push the bar past its ends.
    const int percent = total != 0 ? int(std::clamp(std::round(double(received) / double(total) * 100.0), 0.0, 100.0))
                                   : 0;
    for (ccSoftwareUpdate* pane : OpenPanes())
        pane->SetProgress(percent, total != 0 ? 100 : 0);
}

void PageReceived()
{
    for (ccSoftwareUpdate* pane : OpenPanes()) {
        pane->ShowIdle();
        pane->ShowLastCheck(storedOutcome(), storedCheckTime());
    }
}

void QueryFailed()
{
    for (ccSoftwareUpdate* pane : OpenPanes()) {
        pane->ShowIdle();
        pane->ShowLastCheck(storedOutcome(), pane->lblLastChecked()->text());
    }
}

void UpdaterOutcome()
{
    for (ccSoftwareUpdate* pane : OpenPanes())
        pane->ShowLastCheck(storedOutcome(), storedCheckTime());
}

void SetCheckAtStartup(bool value)
{
    const QList<ccSoftwareUpdate*> panes = OpenPanes();
    if (!panes.isEmpty())
        panes.first()->SetCheckAtStartup(value);
}

} // namespace SoftwareUpdateDriver
