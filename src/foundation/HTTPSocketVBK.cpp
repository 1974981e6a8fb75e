/*
 * Puts the user's proxy preferences and a one-way mute in front of the base HTTP client. Connect
 * and each form of Get and Post reload the proxy and then hand over to the base method of the same
 * name. What the base reports comes back through the Event_ overrides, which pass it on as signals
 * or, where an answer is needed, through a bound function. CloseVBK sets the flag that these
 * overrides check, and nothing here clears it again.
 */
#include "foundation/HTTPSocketVBK.h"

#include "foundation/CorePreferences.h"
#include "platform/Convert.h"

HTTPSocketVBK::HTTPSocketVBK(QObject* parent)
    : HTTPSocket(parent)
{
}

HTTPSocketVBK::~HTTPSocketVBK()
{
    // An earlier CloseVBK has set the flag, so the closing is not done twice.
    if (!WillBeDestroyed)
        CloseVBK();
}

// The update and notice sockets live for the whole run: a proxy the user has since switched off or emptied must not
// outlive the preference.
void HTTPSocketVBK::SetProxyVBK()
{
    // Reset before the checks, so that each early return below leaves the socket without a proxy.
    HTTPProxyAddress.clear();
    HTTPProxyPort = 0;
    if (!CorePreferences::GetPrefsBoolValue(QStringLiteral("ProxyEnabled")))
        return;
    const QString address = CorePreferences::GetPrefsStrValue(QStringLiteral("ProxyAddress"));
    const qint32 port = Convert::DoubleToInt32(CorePreferences::GetPrefsNumberValue(QStringLiteral("ProxyPort")));
    // Only 0 is turned away here. A port such as 70000 is stored, and the base class then uses no
    // proxy because it is outside 1..65535.
    if (address.isEmpty() || port == 0)
        return;
    HTTPProxyAddress = address;
    HTTPProxyPort = port;
}

void HTTPSocketVBK::Connect()
{
    // The base method is not virtual, so a call made through an HTTPSocket pointer skips this step
    // and keeps the proxy set last.
    SetProxyVBK();
    HTTPSocket::Connect();
}

void HTTPSocketVBK::Get(const QString& url)
{
    SetProxyVBK();
    HTTPSocket::Get(url);
}

void HTTPSocketVBK::Get(const QString& url, const FolderItem& file)
{
    SetProxyVBK();
    HTTPSocket::Get(url, file);
}

bool HTTPSocketVBK::Get(const QString& url, const FolderItem& file, int timeoutSeconds)
{
    SetProxyVBK();
    return HTTPSocket::Get(url, file, timeoutSeconds);
}

QByteArray HTTPSocketVBK::Get(const QString& url, int timeoutSeconds)
{
    SetProxyVBK();
    return HTTPSocket::Get(url, timeoutSeconds);
}

void HTTPSocketVBK::Post(const QString& url)
{
    SetProxyVBK();
    HTTPSocket::Post(url);
}

void HTTPSocketVBK::Post(const QString& url, const FolderItem& file)
{
    SetProxyVBK();
    HTTPSocket::Post(url, file);
}

bool HTTPSocketVBK::Post(const QString& url, const FolderItem& file, int timeoutSeconds)
{
    SetProxyVBK();
    return HTTPSocket::Post(url, file, timeoutSeconds);
}

QByteArray HTTPSocketVBK::Post(const QString& url, int timeoutSeconds)
{
    SetProxyVBK();
    return HTTPSocket::Post(url, timeoutSeconds);
}

void HTTPSocketVBK::CloseVBK()
{
    // Set before disconnecting, so that an event raised during the closing is already dropped.
    WillBeDestroyed = true;
    if (IsConnected())
        Disconnect();
    Close();
}

void HTTPSocketVBK::Event_Connected()
{
    if (!WillBeDestroyed)
        emit Connected();
}

void HTTPSocketVBK::Event_DownloadComplete(
    const QString& url, int httpStatus, const InternetHeaders& headers, const FolderItem& file)
{
    if (!WillBeDestroyed)
        emit DownloadComplete(url, httpStatus, headers, file);
}

bool HTTPSocketVBK::Event_AuthenticationRequired(
    const QString& realm, const InternetHeaders& headers, QString& name, QString& password)
{
    Q_UNUSED(realm) // not passed on
    if (WillBeDestroyed || !AuthenticationRequired)
        return false;
    // The function fills in name and password by reference; its True makes the base class repeat
    // the request with them.
    return AuthenticationRequired(headers, name, password);
}

void HTTPSocketVBK::Event_Error(int code)
{
    if (!WillBeDestroyed)
        emit Error(code);
}

void HTTPSocketVBK::Event_HeadersReceived(const InternetHeaders& headers, int httpStatus)
{
    if (!WillBeDestroyed)
        emit HeadersReceived(headers, httpStatus);
}

void HTTPSocketVBK::Event_PageReceived(
    const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content)
{
    if (!WillBeDestroyed)
        emit PageReceived(url, httpStatus, headers, content);
}

void HTTPSocketVBK::Event_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData)
{
    if (!WillBeDestroyed)
        emit ReceiveProgress(bytesReceived, totalBytes, newData);
}

bool HTTPSocketVBK::Event_SendProgress(qint64 bytesSent, qint64 bytesLeft)
{
    // False lets the upload go on, so a missing function never cancels it.
    if (WillBeDestroyed || !SendProgress)
        return false;
    return SendProgress(bytesSent, bytesLeft);
}
