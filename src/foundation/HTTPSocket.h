#pragma once

#include "platform/Dictionary.h"
#include "platform/FolderItem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTcpSocket;
class QTimer;

using InternetHeaders = QList<QPair<QByteArray, QByteArray>>;

// The framework's asynchronous HTTP client, on QNetworkAccessManager. One request at a time: a new request ends
// the one still running (silently). Outcomes arrive as the Event_ handlers on the socket's thread; the waiting
// forms run a local event loop until their request ends and raise no completion events.
//
// Sound defaults: TLS certificates are always verified; every request is time-limited and every reply capped in
// size (both fail the request with their own error code); a download is written to a temporary file that replaces
// the destination only when complete.
class HTTPSocket : public QObject
{
    Q_OBJECT

public:
    // Error codes: the framework's (kLostConnection is also a refused connection), and this client's own.
    enum ErrorCodes {
        kLostConnection = 102,
        kNameResolutionError = 103,
        kInvalidStateError = 106,
        kInvalidPortError = 107,
        kTimedOut = 120,
        kReplyTooLarge = 121,
        kSecureConnectionFailed = 122,
        kOtherError = 123,
        kRedirectRefused = 124,
    };
    static constexpr int kDefaultTimeLimitSeconds = 60;
    static constexpr qint64 kDefaultMaxReplyBytes = 32 * 1024 * 1024;

    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;

    // Asynchronous: PageReceived (or DownloadComplete) with the HTTP status, or Error.
    void Get(const QString& url);
    void Get(const QString& url, const FolderItem& file);
    // Waiting: whether the file was written (only a 2xx reply replaces it), or the page (empty on failure; see
    // ErrorCode and HTTPStatusCode). A timeout of 0 or less waits up to the time limit.
    bool Get(const QString& url, const FolderItem& file, int timeoutSeconds);
    QByteArray Get(const QString& url, int timeoutSeconds);
    // The same with the request content (SetRequestContent or SetFormData) as the body.
    void Post(const QString& url);
    void Post(const QString& url, const FolderItem& file);
    bool Post(const QString& url, const FolderItem& file, int timeoutSeconds);
    QByteArray Post(const QString& url, int timeoutSeconds);

    // Opens a plain connection to Address:Port; Connected or Error follows.
    void Connect();
    // End any connection or request without raising events.
    void Disconnect();
    void Close();
    // True while a connection is open or a request runs.
    bool IsConnected() const;

    void SetRequestHeader(const QString& name, const QString& value);
    void SetRequestContent(const QByteArray& content, const QString& mimeType);
    // The dictionary as form fields (application/x-www-form-urlencoded), in its order.
    void SetFormData(const Dictionary& form);

    // The last request's HTTP status (0 without one) and error code (0 without an error).
    int HTTPStatusCode() const { return m_status; }
    int ErrorCode() const { return m_errorCode; }

    // The HTTP proxy; used when the address is set and the port is in 1..65535, else no proxy at all.
    QString HTTPProxyAddress;
    int HTTPProxyPort = 0;
    // For Connect.
    QString Address;
    int Port = 0;
    // Requests on a worker thread let the other threads run while they wait (always so here).
    bool Yield = false;
    int TimeLimitSeconds = kDefaultTimeLimitSeconds;
    qint64 MaxReplyBytes = kDefaultMaxReplyBytes;

protected:
    // The framework's events, raised to the subclass.
    virtual void Event_Connected() { }
    virtual void Event_DownloadComplete(
        const QString& url, int httpStatus, const InternetHeaders& headers, const FolderItem& file)
    {
        Q_UNUSED(url)
        Q_UNUSED(httpStatus)
        Q_UNUSED(headers)
        Q_UNUSED(file)
    }
    // True with name and password set: the request is repeated with them.
    virtual bool Event_AuthenticationRequired(
        const QString& realm, const InternetHeaders& headers, QString& name, QString& password)
    {
        Q_UNUSED(realm)
        Q_UNUSED(headers)
        Q_UNUSED(name)
        Q_UNUSED(password)
        return false;
    }
    virtual void Event_Error(int code) { Q_UNUSED(code) }
    virtual void Event_HeadersReceived(const InternetHeaders& headers, int httpStatus)
    {
        Q_UNUSED(headers)
        Q_UNUSED(httpStatus)
    }
    virtual void Event_PageReceived(
        const QString& url, int httpStatus, const InternetHeaders& headers, const QByteArray& content)
    {
        Q_UNUSED(url)
        Q_UNUSED(httpStatus)
        Q_UNUSED(headers)
        Q_UNUSED(content)
    }
    virtual void Event_ReceiveProgress(qint64 bytesReceived, qint64 totalBytes, const QByteArray& newData)
    {
        Q_UNUSED(bytesReceived)
        Q_UNUSED(totalBytes)
        Q_UNUSED(newData)
    }
    // True cancels the upload.
    virtual bool Event_SendProgress(qint64 bytesSent, qint64 bytesLeft)
    {
        Q_UNUSED(bytesSent)
        Q_UNUSED(bytesLeft)
        return false;
    }

private:
    struct Request;
    void start(const QByteArray& verb, const QString& url, const FolderItem& file, bool waiting);
    bool wait(int timeoutSeconds);
    void finish(int errorCode);
    void onReadyRead();
    void onFinished();
    void abortRequest();
    QNetworkAccessManager& manager();

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<Request> m_request;
    std::unique_ptr<QTcpSocket> m_tcp;
    InternetHeaders m_requestHeaders;
    QByteArray m_content;
    QString m_contentType;
    int m_status = 0;
    int m_errorCode = 0;
};
