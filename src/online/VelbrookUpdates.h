#pragma once

#include "platform/Seam.h"

#include "foundation/HTTPSocketVBK.h"
#include "online/UpdateReply.h"

#include <functional>

// The version-query socket. Its events drive the Software Update pane of every open Preferences window, store the
// outcome in "SoftwareUpdateLastMsg" (a reply also the time in "SoftwareUpdateLastCheck") and open the
// update-available window for a newer version.
class VelbrookUpdates : public HTTPSocketVBK
{
    Q_OBJECT

public:
    explicit VelbrookUpdates(QObject* parent = nullptr);

    // Set before each query: the outcome is also shown in a message box, and an ignored version is offered again.
    bool showAllNotices = false;

    // The version the user chose to ignore is stored under this key.
    static QString IgnoredVersionKey() { return QStringLiteral("SoftwareUpdateIgnoredVersion"); }
    // What a check says on a machine that is offline: the status line, and the advice the message box adds.
    static QString OfflineMessage()
    {
        return QStringLiteral("Cannot check for updates without an internet connection.");
    }
    static QString OfflineAdvice() { return QStringLiteral("Please connect to the internet and try again."); }
    // A reply larger than this is refused.
    static constexpr qint64 kMaxReplyBytes = 256 * 1024;

    // Opens the update-available window; the program's wiring puts in the window, tests their own
    // (ScopedUpdateWindowOpener).
    using UpdateWindowOpener = std::function<void(const UpdateReply&)>;

protected:
    void Event_Error(int code) override;
    void Event_PageReceived(
        const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content) override;
    void Event_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData) override;

private:
    // Stores the outcome (a reply also its time) and ends the check in every open pane.
    void finish(const QString& message, bool isReply);
    // The outcome in a message box, for a check the user asked for.
    void tell(const QString& message);
};

class ScopedUpdateWindowOpener : Seam<VelbrookUpdates::UpdateWindowOpener>::Scoped
{
public:
    explicit ScopedUpdateWindowOpener(VelbrookUpdates::UpdateWindowOpener opener);
};
