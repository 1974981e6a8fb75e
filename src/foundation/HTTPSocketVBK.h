#pragma once

#include "foundation/HTTPSocket.h"

#include <functional>

// The program's HTTP client: every request first applies the user's proxy preferences ("ProxyEnabled",
// "ProxyAddress", "ProxyPort"), and once CloseVBK has closed the socket no event reaches its owner any more, also
// none that the connection still delivers afterwards.
class HTTPSocketVBK : public HTTPSocket
{
    Q_OBJECT

public:
    explicit HTTPSocketVBK(QObject* parent = nullptr);
    // Closes the socket when CloseVBK has not.
    ~HTTPSocketVBK() override;

    void Connect();
    void Get(const QString& url);
    void Get(const QString& url, const FolderItem& file);
    bool Get(const QString& url, const FolderItem& file, int timeoutSeconds);
    QByteArray Get(const QString& url, int timeoutSeconds);
    void Post(const QString& url);
    void Post(const QString& url, const FolderItem& file);
    bool Post(const QString& url, const FolderItem& file, int timeoutSeconds);
    QByteArray Post(const QString& url, int timeoutSeconds);

    // For good: disconnects, closes and silences the socket.
    void CloseVBK();
    // With "ProxyEnabled" on and a non-empty "ProxyAddress" and a "ProxyPort" other than 0, the socket's proxy
    // becomes them; otherwise the socket uses no proxy.
    void SetProxyVBK();

    bool WillBeDestroyedVBK() const { return WillBeDestroyed; }

    // The two events that answer; unbound, or once closed, the answer is False.
    std::function<bool(const InternetHeaders& headers, QString& name, QString& password)> AuthenticationRequired;
    std::function<bool(qint64 bytesSent, qint64 bytesLeft)> SendProgress;

signals:
    void Connected();
    void DownloadComplete(const QString& url, int httpStatus, const InternetHeaders& headers, const FolderItem& file);
    void Error(int code);
    void HeadersReceived(const InternetHeaders& headers, int httpStatus);
    void PageReceived(const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content);
    void ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData);

protected:
    void Event_Connected() override;
    void Event_DownloadComplete(
        const QString& url, int httpStatus, const InternetHeaders& headers, const FolderItem& file) override;
    bool Event_AuthenticationRequired(
        const QString& realm, const InternetHeaders& headers, QString& name, QString& password) override;
    void Event_Error(int code) override;
    void Event_HeadersReceived(const InternetHeaders& headers, int httpStatus) override;
    void Event_PageReceived(
        const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content) override;
    void Event_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData) override;
    bool Event_SendProgress(qint64 bytesSent, qint64 bytesLeft) override;

private:
    bool WillBeDestroyed = false;
};
