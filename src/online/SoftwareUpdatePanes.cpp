#include "online/SoftwareUpdatePane.h"

#include "foundation/CorePreferences.h"
#include "foundation/ExtensionDate.h"

namespace SoftwareUpdatePanes {

namespace {

Provider g_provider;

const QString kLastMsg = QStringLiteral("SoftwareUpdateLastMsg");
const QString kLastCheck = QStringLiteral("SoftwareUpdateLastCheck");

QString lastCheckText()
{
    const Date never(0, 0);
    const Date checked = CorePreferences::GetPrefsDateValue(kLastCheck, never);
    return checked.TotalSeconds() <= 0 ? QString() : ExtensionDate::NiceDateVBK(checked, true, true);
}

} // namespace

Provider SetProvider(Provider provider)
{
    Provider previous = std::move(g_provider);
    g_provider = std::move(provider);
    return previous;
}

QList<SoftwareUpdatePane*> Open()
{
    return g_provider ? g_provider() : QList<SoftwareUpdatePane*>();
}

void StoreOutcome(const QString& message, const std::optional<Date>& checkedAt)
{
    CorePreferences::SetPrefsValue(kLastMsg, message);
    if (checkedAt)
        CorePreferences::SetPrefsValue(kLastCheck, *checkedAt);
    for (SoftwareUpdatePane* pane : Open())
        pane->ShowLastCheck(message, lastCheckText());
}

void RestoreAll()
{
    const QString message = CorePreferences::GetPrefsStrValue(kLastMsg);
    for (SoftwareUpdatePane* pane : Open()) {
        pane->ShowIdle();
        pane->ShowLastCheck(message, lastCheckText());
    }
}

} // namespace SoftwareUpdatePanes
