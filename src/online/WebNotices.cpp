/*
 * Takes the answer to the notice query and opens a window for its notice, unless the user has
 * dealt with that notice or it is already on screen. A received page goes through ParseReply and
 * then IsSettled, which looks the number up in two preference lists kept as comma-separated text.
 * Socket errors and replies without a notice open nothing and leave at most a log line while
 * debugging is on.
 */
#include "online/WebNotices.h"

#include "foundation/CorePreferences.h"
#include "foundation/GlobalMethods.h"
#include "foundation/XMLExtension.h"
#include "platform/SystemLog.h"

namespace {

Seam<WebNotices::NoticeWindows>& noticeWindowsSeam()
{
    static Seam<WebNotices::NoticeWindows> seam;
    return seam;
}

void debugLog(const QString& line)
{
    if (GlobalMethods::DebuggingEnabledVBK())
        SystemLog::Log(line);
}

} // namespace

WebNotices::WebNotices(QObject* parent)
    : HTTPSocketVBK(parent)
{
    MaxReplyBytes = kMaxReplyBytes;
}

ScopedNoticeWindows::ScopedNoticeWindows(WebNotices::NoticeWindows windows)
    : Scoped(noticeWindowsSeam(), std::move(windows))
{
}

std::optional<WebNotices::Notice> WebNotices::ParseReply(const QByteArray& xml)
{
    const XMLData root = XMLExtension::AsXMLDataFromXMLStringVBK(QString::fromUtf8(xml), false);
    const QString element = QStringLiteral("latestnotice");
    const XMLData notice = root.GetElementName() == element ? root : root.GetXMLData(element);
    if (!notice.Exists())
        return std::nullopt;
    bool ok = false;
    Notice parsed;
    parsed.UUID = notice.GetRawString(QStringLiteral("UUID"), QString()).trimmed().toLongLong(&ok);
    parsed.message = notice.GetRawString(QStringLiteral("message"), QString());
    // The number is how a notice is recognised later, so one that is not an integer rejects the
    // notice, as does a blank message.
    if (!ok || parsed.message.trimmed().isEmpty())
        return std::nullopt;
    return parsed;
}

QList<qint64> WebNotices::ReadList(const QString& key)
{
    QList<qint64> values;
    for (const QString& part : CorePreferences::GetPrefsStrValue(key).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 value = part.trimmed().toLongLong(&ok);
        // Parts that are not integers are passed over: "12, x,,15" reads as 12 and 15.
        if (ok)
            values << value;
    }
    return values;
}

void WebNotices::AppendToList(const QString& key, qint64 uuid)
{
    QList<qint64> values = ReadList(key);
    if (values.contains(uuid))
        return;
    // The text is rebuilt from the values that could be read, so adding 15 to "12,x" stores
    // "12,15".
    values << uuid;
    QStringList texts;
    for (qint64 value : values)
        texts << QString::number(value);
    CorePreferences::SetPrefsValue(key, texts.join(QLatin1Char(',')));
}

bool WebNotices::IsSettled(qint64 uuid)
{
    return ReadList(QStringLiteral("WebNoticesAcknowledged")).contains(uuid)
        || ReadList(QStringLiteral("WebNoticesIgnored")).contains(uuid);
}

void WebNotices::Event_Error(int code)
{
    HTTPSocketVBK::Event_Error(code);
    debugLog(QStringLiteral("Web notice check failed with socket error %1.").arg(code));
}

void WebNotices::Event_PageReceived(
    const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content)
{
    HTTPSocketVBK::Event_PageReceived(url, httpStatus, headers, content);
    // The body of an answer outside the 2xx range is not parsed, even if it holds a notice.
    std::optional<Notice> notice = httpStatus / 100 == 2 ? ParseReply(content) : std::nullopt;
    if (!notice) {
        debugLog(QStringLiteral("Web notice check: no notice (HTTP status %1).").arg(httpStatus));
        return;
    }
    notice->address = url;
    const NoticeWindows windows = noticeWindowsSeam().Get();
    // An empty IsOpen counts as not open; an empty Open must stop here, because calling it would
    // throw.
    if (IsSettled(notice->UUID) || (windows.IsOpen && windows.IsOpen(notice->UUID)) || !windows.Open)
        return;
    windows.Open(*notice);
}
