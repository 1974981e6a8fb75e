#pragma once

#include "platform/Seam.h"

#include "foundation/HTTPSocketVBK.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The news-notice socket. A reply's "latestnotice" ("UUID", "message") opens the notice window unless the notice
// was acknowledged, ignored or is already open; the other events only reach the system log while debugging.
class WebNotices : public HTTPSocketVBK
{
    Q_OBJECT

public:
    explicit WebNotices(QObject* parent = nullptr);

    struct Notice
    {
        qint64 UUID = 0;
        QString message; // HTML from the network: shown as untrusted
        QString address; // where the reply came from: the message's relative links lead to the pages beside it
    };
    static std::optional<Notice> ParseReply(const QByteArray& xml);

    // The comma-separated integer lists of "WebNoticesAcknowledged" and "WebNoticesIgnored".
    static QList<qint64> ReadList(const QString& key);
    static void AppendToList(const QString& key, qint64 uuid);
    static bool IsSettled(qint64 uuid);

    static constexpr qint64 kMaxReplyBytes = 256 * 1024;

    // Opens the notice window and answers whether one with this UUID is open; the program's wiring puts in the
    // window, tests their own (ScopedNoticeWindows).
    struct NoticeWindows
    {
        std::function<void(const Notice&)> Open;
        std::function<bool(qint64 uuid)> IsOpen;
    };

protected:
    void Event_Error(int code) override;
    void Event_PageReceived(
        const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content) override;
};

class ScopedNoticeWindows : Seam<WebNotices::NoticeWindows>::Scoped
{
public:
    explicit ScopedNoticeWindows(WebNotices::NoticeWindows windows);
};
