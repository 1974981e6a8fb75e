#include "online/SoftwareUpdatePane.h"

#include "foundation/CorePreferences.h"
#include "foundation/ExtensionDate.h"
#include "prefs/ccSoftwareUpdate.h"
#include "prefs/SoftwareUpdateDriver.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace SoftwareUpdatePanes {

namespace {

Seam<Provider>& providerSeam()
{
    static Seam<Provider> seam;
    return seam;
}

const QString kLastMsg = QStringLiteral("SoftwareUpdateLastMsg");
const QString kLastCheck = QStringLiteral("SoftwareUpdateLastCheck");

// The date label after a check that ended: the moment stored, as read back, alone.
QString lastCheckText()
{
    return ExtensionDate::NiceDateVBK(CorePreferences::GetPrefsDateValue(kLastCheck, Date(0, 0)), true, true);
}

// The Software Update pane of a Preferences window, as the update services drive it.
class PreferencesPane final : public SoftwareUpdatePane
{
public:
    explicit PreferencesPane(ccSoftwareUpdate* pane)
        : m_pane(pane)
    {
    }
    void ShowChecking() override
    {
        if (m_pane)
            m_pane->ShowChecking();
    }
    void SetProgress(int value, int maximum) override
    {
        if (m_pane)
            m_pane->SetProgress(value, maximum);
    }
    void ShowLastCheck(const QString& message, const std::optional<QString>& dateText) override
    {
        if (m_pane)
            m_pane->ShowLastCheck(message, dateText);
    }
    void ShowIdle() override
    {
        if (m_pane)
            m_pane->ShowIdle();
    }
    void SetCheckAtStartup(bool on) override
    {
        if (m_pane)
            m_pane->SetCheckAtStartup(on);
    }

private:
    QPointer<ccSoftwareUpdate> m_pane;
};

// Without an installed provider the panes are those of the open Preferences windows. The wrappers of one call live
// until the next call.
QList<SoftwareUpdatePane*> preferencesPanes()
{
    static std::vector<std::unique_ptr<PreferencesPane>> wrappers;
    wrappers.clear();
    QList<SoftwareUpdatePane*> panes;
    for (ccSoftwareUpdate* pane : SoftwareUpdateDriver::OpenPanes()) {
        wrappers.push_back(std::make_unique<PreferencesPane>(pane));
        panes << wrappers.back().get();
    }
    return panes;
}

} // namespace

QList<SoftwareUpdatePane*> Open()
{
    const Provider provider = providerSeam().Get();
    return provider ? provider() : preferencesPanes();
}

void StoreOutcome(const QString& message, const std::optional<Date>& checkedAt)
{
    CorePreferences::SetPrefsValue(kLastMsg, message);
    std::optional<QString> dateText;
    if (checkedAt) {
        CorePreferences::SetPrefsValue(kLastCheck, *checkedAt);
        dateText = lastCheckText();
    }
    for (SoftwareUpdatePane* pane : Open())
        pane->ShowLastCheck(message, dateText);
}

void RestoreAll()
{
    for (SoftwareUpdatePane* pane : Open())
        pane->ShowIdle();
}

} // namespace SoftwareUpdatePanes

ScopedUpdatePanes::ScopedUpdatePanes(SoftwareUpdatePanes::Provider provider)
    : Scoped(SoftwareUpdatePanes::providerSeam(), std::move(provider))
{
}
