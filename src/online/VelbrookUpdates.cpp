/*
 * Carries a version check from the socket's events to the panes, the message box and the update
 * window. Progress events move the bar; an error or a received page then ends the check through
 * finish, which stores the text and resets the panes before a box or window opens. A page is
 * parsed and judged first: a newer version goes to the installed window opener, other outcomes go
 * to tell, which stays silent unless showAllNotices is set.
 */
#include "online/VelbrookUpdates.h"

#include "foundation/App.h"
#include "foundation/CorePreferences.h"
#include "foundation/ErrorCodeHandler.h"
#include "online/SoftwareUpdatePane.h"
#include "shell/CoreApplication_MsgBox.h"

#include <cmath>

namespace {

Seam<VelbrookUpdates::UpdateWindowOpener>& updateWindowSeam()
{
    static Seam<VelbrookUpdates::UpdateWindowOpener> seam;
    return seam;
}

} // namespace

VelbrookUpdates::VelbrookUpdates(QObject* parent)
    : HTTPSocketVBK(parent)
{
    MaxReplyBytes = kMaxReplyBytes;
}

ScopedUpdateWindowOpener::ScopedUpdateWindowOpener(VelbrookUpdates::UpdateWindowOpener opener)
    : Scoped(updateWindowSeam(), std::move(opener))
{
}

void VelbrookUpdates::Event_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData)
{
    HTTPSocketVBK::Event_ReceiveProgress(bytesReceived, totalBytes, newData);
    // Without a known total the bar gets maximum 0 and shows no extent; 512 of 2048 bytes gives 25
    // of 100.
    const bool measured = totalBytes > 0;
    const int value = measured ? int(std::lround(double(bytesReceived) / double(totalBytes) * 100.0)) : 0;
    for (SoftwareUpdatePane* pane : SoftwareUpdatePanes::Open())
        pane->SetProgress(value, measured ? 100 : 0);
}

void VelbrookUpdates::Event_Error(int code)
{
    HTTPSocketVBK::Event_Error(code);
    // The system often cannot tell whether the machine is online, so the check goes ahead; a name that cannot be
    // resolved, or a server that cannot be reached (kLostConnection: a finished reply never ends in an error), is
    // then how being offline shows, and the pane says it in the one wording it has for it.
    if (code == kNameResolutionError || code == kLostConnection) {
        // No reply came, so false leaves the stored time of the last check as it was.
        finish(OfflineMessage(), false);
        tell(OfflineMessage() + QStringLiteral("\n\n") + OfflineAdvice());
        return;
    }
    QString reason = code == kReplyTooLarge
        ? QStringLiteral("The reply of the update server was too large.")
        : ErrorCodeHandler::GetSocketErrorMsg(code).section(QLatin1Char('\n'), 0, 0);
    // Keeps the message from ending at a bare "Error: " when the handler has no text for the code.
    if (reason.isEmpty())
        reason = QStringLiteral("Socket error %1.").arg(code);
    finish(QStringLiteral("Error: ") + reason, false);
    tell(QStringLiteral("Error: ") + reason);
}

void VelbrookUpdates::Event_PageReceived(
    const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content)
{
    HTTPSocketVBK::Event_PageReceived(url, httpStatus, headers, content);
    // Integer division keeps the class of the status: 204 gives 2 and passes, 404 gives 4 and is
    // reported.
    if (httpStatus / 100 != 2) {
        const QString message
            = QStringLiteral("Error: The update server answered with HTTP status %1.").arg(httpStatus);
        // Even a refusal is an answer from the server, so the time of the check is stored.
        finish(message, true);
        tell(message);
        return;
    }
    std::optional<UpdateReply> reply = UpdateReply::Parse(content);
    if (reply)
        reply->address = url;
    const UpdateOutcome outcome = JudgeUpdateReply(
        reply, App::ShortVersion(), CorePreferences::GetPrefsStrValue(IgnoredVersionKey()), showAllNotices);
    finish(outcome.message, true);
    const UpdateWindowOpener openUpdateWindow = updateWindowSeam().Get();
    // offerUpdate is true only for a reply that parsed, so reply holds a value here.
    if (outcome.offerUpdate && openUpdateWindow)
        openUpdateWindow(*reply);
    else
        tell(outcome.message);
}

void VelbrookUpdates::finish(const QString& message, bool isReply)
{
    SoftwareUpdatePanes::StoreOutcome(message, isReply ? std::optional<Date>(Date()) : std::nullopt);
    SoftwareUpdatePanes::RestoreAll();
}

void VelbrookUpdates::tell(const QString& message)
{
    if (showAllNotices)
        CoreApplication::MsgBoxVBK(message, false, true, false, nullptr);
}
