/*
 * Runs HTTP requests over Qt's network manager, one at a time per socket, and separately opens
 * plain TCP connections. Each Get or Post goes through start, which drops the request before it;
 * replies then arrive as signals and end in onFinished or finish. The waiting forms run a nested
 * event loop in wait and report by return value, the others by events. A handler may start another
 * request and so free the current one, which is why the code compares request numbers after
 * raising events and touches no request data behind them.
 */
#include "foundation/HTTPSocket.h"

#include "platform/NumberText.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

// What belongs to one exchange. Freeing it also ends its time limit and discards an uncommitted
// output file.
struct HTTPSocket::Request
{
    quint64 id = 0;
    QPointer<QNetworkReply> reply;
    QString url;
    FolderItem file;
    std::unique_ptr<QSaveFile> output;
    QByteArray body;
    qint64 received = 0;
    InternetHeaders headers;
    QTimer timeLimit;
    // Points to a loop on wait's stack, so wait clears it before returning if the request still
    // exists.
    QEventLoop* loop = nullptr; // set while a waiting form runs
    bool waiting = false;
    bool connectedRaised = false;
    bool saved = false; // the download replaced its file
    bool done = false;
};

namespace {

// Request numbers are unique within the process, so that a late reply of any socket is never taken for a newer one.
quint64 g_nextRequestId = 1;

QNetworkProxy proxyFor(const QString& address, int port)
{
    // An unusable address or port means a direct connection, not the system's proxy.
    if (address.isEmpty() || port < 1 || port > 65535)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, address, quint16(port));
}

InternetHeaders headersOf(const QNetworkReply& reply)
{
    return reply.rawHeaderPairs();
}

int replyErrorCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return HTTPSocket::kNameResolutionError;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return HTTPSocket::kLostConnection;
    case QNetworkReply::ProxyNotFoundError:
        return HTTPSocket::kNameResolutionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HTTPSocket::kTimedOut;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::UnknownProxyError:
        return HTTPSocket::kSecureConnectionFailed;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return HTTPSocket::kRedirectRefused;
    // Also takes a reply that reports no error but has no HTTP status.
    default:
        return HTTPSocket::kOtherError;
    }
}

int socketErrorCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return HTTPSocket::kNameResolutionError;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::NetworkError:
        return HTTPSocket::kLostConnection;
    case QAbstractSocket::AddressInUseError:
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 105;
    case QAbstractSocket::SocketResourceError:
        return 108;
    case QAbstractSocket::SocketTimeoutError:
        return HTTPSocket::kTimedOut;
    default:
        return HTTPSocket::kOtherError;
    }
}

} // namespace

HTTPSocket::HTTPSocket(QObject* parent)
    : QObject(parent)
{
}

HTTPSocket::~HTTPSocket()
{
    // Done while the manager that owns the reply still exists.
    abortRequest();
    m_tcp.reset();
}

QNetworkAccessManager& HTTPSocket::manager()
{
    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        connect(m_manager.get(), &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                // The manager outlives single requests, so its signal may concern a reply that is
                // no longer the current one.
                if (!m_request || m_request->reply != reply || m_request->done)
                    return;
                const quint64 id = m_request->id;
                QString name, password;
                const bool answered
                    = Event_AuthenticationRequired(authenticator->realm(), headersOf(*reply), name, password);
                // The handler may have replaced the request; the credentials are then not passed
                // on. Left unanswered, the exchange ends with the server's 401 page.
                if (answered && m_request && m_request->id == id) {
                    authenticator->setUser(name);
                    authenticator->setPassword(password);
                }
            });
    }
    return *m_manager;
}

void HTTPSocket::Get(const QString& url)
{
    start("GET", url, FolderItem(), false);
}

void HTTPSocket::Get(const QString& url, const FolderItem& file)
{
    start("GET", url, file, false);
}

bool HTTPSocket::Get(const QString& url, const FolderItem& file, int timeoutSeconds)
{
    start("GET", url, file, true);
    // wait returns true only while this call's own request exists, which makes the access to
    // m_request valid. `saved` needs a 2xx status and a successful commit.
    return wait(timeoutSeconds) && m_request->saved;
}

QByteArray HTTPSocket::Get(const QString& url, int timeoutSeconds)
{
    start("GET", url, FolderItem(), true);
    // The body of an HTTP error page is returned too: a 404 leaves m_errorCode at 0, and the
    // caller tells it by m_status.
    return wait(timeoutSeconds) && m_errorCode == 0 ? m_request->body : QByteArray();
}

void HTTPSocket::Post(const QString& url)
{
    start("POST", url, FolderItem(), false);
}

void HTTPSocket::Post(const QString& url, const FolderItem& file)
{
    start("POST", url, file, false);
}

bool HTTPSocket::Post(const QString& url, const FolderItem& file, int timeoutSeconds)
{
    start("POST", url, file, true);
    return wait(timeoutSeconds) && m_request->saved;
}

QByteArray HTTPSocket::Post(const QString& url, int timeoutSeconds)
{
    start("POST", url, FolderItem(), true);
    return wait(timeoutSeconds) && m_errorCode == 0 ? m_request->body : QByteArray();
}

void HTTPSocket::start(const QByteArray& verb, const QString& url, const FolderItem& file, bool waiting)
{
    // Also quits the loop of a waiting call further up the stack, which then sees another request
    // number and returns failure.
    abortRequest();
    m_status = 0;
    m_errorCode = 0;
    m_request = std::make_unique<Request>();
    Request& r = *m_request;
    r.id = g_nextRequestId++;
    r.url = url;
    r.file = file;
    r.waiting = waiting;
    const quint64 id = r.id;

    if (!file.IsNil()) {
        // Written beside the destination and renamed over it only when the whole reply has arrived.
        r.output = std::make_unique<QSaveFile>(file.NativePath());
        if (!r.output->open(QIODevice::WriteOnly)) {
            // Deferred so that Event_Error does not reach the caller from inside its own Get or
            // Post, and so that wait has its loop running when finish quits it.
            QTimer::singleShot(0, this, [this, id] {
                if (m_request && m_request->id == id && !m_request->done)
                    finish(kOtherError);
            });
            return;
        }
    }

    r.timeLimit.setSingleShot(true);
    // No request number is checked here: the timer is part of the request and goes with it.
    r.timeLimit.callOnTimeout(this, [this] { finish(kTimedOut); });
    r.timeLimit.start(std::max(1, TimeLimitSeconds) * 1000);

    QNetworkAccessManager& nam = manager();
    // Set for each request, so changes to the proxy properties take effect at the next start.
    nam.setProxy(proxyFor(HTTPProxyAddress, HTTPProxyPort));
    QNetworkRequest request { QUrl(url) };
    for (const auto& [name, value] : std::as_const(m_requestHeaders))
        request.setRawHeader(name, value);
    if (verb == "POST") {
        if (!m_contentType.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, m_contentType);
        r.reply = nam.post(request, m_content);
    } else {
        r.reply = nam.get(request);
    }
    QNetworkReply* reply = r.reply;
    // Guards each handler below against signals of a request that has ended or been replaced. It
    // holds the number, not a pointer, because the request may be gone.
    const auto current = [this, id] { return m_request && m_request->id == id && !m_request->done; };

    connect(reply, &QNetworkReply::requestSent, this, [this, current] {
        // Qt can emit requestSent more than once, for instance after a redirect; the flag keeps
        // Event_Connected to one per request.
        if (current() && !m_request->connectedRaised) {
            m_request->connectedRaised = true;
            Event_Connected();
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, current] {
        if (!current())
            return;
        m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_request->headers = headersOf(*reply);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an oversized reply before its body is read. When no length is declared, the
        // running count in onReadyRead does the job.
        if (length.isValid() && length.toLongLong() > MaxReplyBytes) {
            finish(kReplyTooLarge);
            return;
        }
        // Passes a copy of the headers, since the handler may free the request that holds them.
        Event_HeadersReceived(InternetHeaders(m_request->headers), m_status);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, current] {
        if (current())
            onReadyRead();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this, current](qint64 sent, qint64 total) {
        // A true result from the handler cancels without a further event. The second current()
        // matters because the handler may have started another request, which abortRequest would
        // otherwise hit.
        if (current() && total > 0 && Event_SendProgress(sent, total - sent) && current())
            abortRequest();
    });
    connect(reply, &QNetworkReply::finished, this, [this, current] {
        if (current())
            onFinished();
    });
}

void HTTPSocket::onReadyRead()
{
    Request& r = *m_request;
    const QByteArray data = r.reply->readAll();
    r.received += data.size();
    // Counts the bytes that really came, so the limit holds whatever length was declared.
    if (r.received > MaxReplyBytes) {
        finish(kReplyTooLarge);
        return;
    }
    if (r.output) {
        if (r.output->write(data) != data.size()) {
            finish(kOtherError);
            return;
        }
    } else {
        r.body += data;
    }
    const QVariant length = r.reply->header(QNetworkRequest::ContentLengthHeader);
    // Has to stay last: after the handler returns, `r` may refer to a freed request. A total of -1
    // means that the length is unknown.
    Event_ReceiveProgress(r.received, length.isValid() ? length.toLongLong() : -1, data);
}

void HTTPSocket::onFinished()
{
    Request& r = *m_request;
    // Fetches a remainder still buffered, so that file or body is complete before it is judged.
    // onReadyRead may fail the request or its handler replace it, hence the number saved
    // beforehand.
    if (r.reply->bytesAvailable() > 0) {
        const quint64 id = r.id;
        onReadyRead();
        if (!m_request || m_request->id != id || m_request->done)
            return;
    }
    const QVariant status = r.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status alone does not make a page: a 404 comes with ContentNotFoundError and counts, while
    // a connection lost in mid-body has status 200 but RemoteHostClosedError, which is outside the
    // range.
    const QNetworkReply::NetworkError error = r.reply->error();
    // An HTTP error status is still a page received; only a failed exchange is an error.
    const bool page = status.isValid()
        && (error == QNetworkReply::NoError
            || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownServerError
                && error != QNetworkReply::OperationCanceledError));
    if (!page) {
        finish(replyErrorCode(error));
        return;
    }
    m_status = status.toInt();
    r.headers = headersOf(*r.reply);
    // An error page never replaces the user's file.
    if (r.output && m_status >= 200 && m_status <= 299) {
        // The commit is what renames the temporary file over the destination. For other statuses
        // it is left out, and the temporary file is discarded with the request.
        if (!r.output->commit()) {
            finish(kOtherError);
            return;
        }
        r.saved = true;
    }
    // Set before the loop is quit or an event raised, so that IsConnected is already false in the
    // handlers, as far as this request goes.
    r.done = true;
    r.timeLimit.stop();
    QNetworkReply* reply = r.reply;
    r.reply = nullptr;
    // Deferred deletion, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    if (r.loop)
        r.loop->quit();
    if (r.waiting)
        return;
    // Handed over as copies: a handler that starts the next request ends this one and frees what it holds.
    const QString url = r.url;
    const InternetHeaders headers = r.headers;
    // Raised for error statuses as well, with the destination left as it was, so a handler has to
    // look at the status.
    if (const FolderItem file = r.file; !file.IsNil())
        Event_DownloadComplete(url, m_status, headers, file);
    else
        Event_PageReceived(url, m_status, headers, QByteArray(r.body));
}

// Ends the current request as failed. The first outcome wins: calls for a request already done
// return at once.
void HTTPSocket::finish(int errorCode)
{
    if (!m_request || m_request->done)
        return;
    Request& r = *m_request;
    r.done = true;
    m_errorCode = errorCode;
    r.timeLimit.stop();
    if (r.output)
        r.output->cancelWriting();
    if (QNetworkReply* reply = r.reply) {
        r.reply = nullptr;
        QObject::disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (r.loop)
        r.loop->quit();
    // Comes last because the handler may start a request and free `r`. A waiting form gets the
    // code through m_errorCode instead.
    if (!r.waiting)
        Event_Error(errorCode);
}

void HTTPSocket::abortRequest()
{
    if (!m_request)
        return;
    if (QNetworkReply* reply = m_request->reply) {
        // abort() emits finished at once. The request is not marked done here, so without the
        // disconnect onFinished would run in the middle of the teardown.
        QObject::disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (m_request->output)
        m_request->output->cancelWriting();
    if (m_request->loop)
        m_request->loop->quit();
    m_request.reset();
}

bool HTTPSocket::wait(int timeoutSeconds)
{
    if (!m_request)
        return false;
    const quint64 id = m_request->id;
    // Restarts the limit set by start and can only shorten it: with TimeLimitSeconds at 60, 5
    // gives 5 seconds and 300 gives 60. Zero or less keeps the running limit.
    if (timeoutSeconds > 0)
        m_request->timeLimit.start(std::min(timeoutSeconds, std::max(1, TimeLimitSeconds)) * 1000);
    // A finished request has nobody left to quit the loop, so none is entered.
    if (!m_request->done) {
        QEventLoop loop;
        m_request->loop = &loop;
        loop.exec();
        if (m_request && m_request->id == id)
            m_request->loop = nullptr;
    }
    // False when the request was aborted or replaced during the loop; a failed one still gives
    // true, and callers check `saved` or m_errorCode.
    return m_request && m_request->id == id;
}

void HTTPSocket::Connect()
{
    m_tcp = std::make_unique<QTcpSocket>();
    m_tcp->setProxy(proxyFor(HTTPProxyAddress, HTTPProxyPort));
    QTcpSocket* tcp = m_tcp.get();
    // A closed connection outlives its socket until its deferred deletion: the events it still has queued must
    // find out whether it is still this socket's, and whether this socket still exists.
    const QPointer<HTTPSocket> self(this);
    const auto current = [self, tcp] { return self && self->m_tcp.get() == tcp; };
    if (Port < 1 || Port > 65535) {
        // Deferred like start's file error, with the socket as context, so the call lapses if the
        // socket is deleted first.
        QTimer::singleShot(0, tcp, [this, current] {
            if (current())
                Event_Error(kInvalidPortError);
        });
        return;
    }
    // Limits only the connecting phase: success or an error stops it. As a child of the socket it
    // is deleted with it.
    auto* limit = new QTimer(tcp);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, tcp, [this, tcp, current] {
        if (!current())
            return;
        tcp->abort();
        Event_Error(kTimedOut);
    });
    connect(tcp, &QTcpSocket::connected, this, [this, limit] {
        limit->stop();
        Event_Connected();
    });
    // Remains connected after success, so a peer that later closes the connection is reported as
    // kLostConnection.
    connect(tcp, &QTcpSocket::errorOccurred, this, [this, limit](QAbstractSocket::SocketError error) {
        limit->stop();
        Event_Error(socketErrorCode(error));
    });
    limit->start(std::max(1, TimeLimitSeconds) * 1000);
    tcp->connectToHost(Address, quint16(Port));
}

void HTTPSocket::Disconnect()
{
    abortRequest();
    if (m_tcp) {
        // Cuts the handlers bound to this object, so a deliberate disconnect raises no event. The
        // time limit's handler is bound to the socket and relies on current() instead.
        QObject::disconnect(m_tcp.get(), nullptr, this, nullptr);
        m_tcp->abort();
        // Releasing first empties m_tcp at once, while deleteLater allows this call from within a
        // handler of the socket's own signal.
        m_tcp.release()->deleteLater();
    }
}

void HTTPSocket::Close()
{
    Disconnect();
}

bool HTTPSocket::IsConnected() const
{
    // Also true for a running request that has not reached its server yet.
    return (m_tcp && m_tcp->state() == QAbstractSocket::ConnectedState) || (m_request && !m_request->done);
}

void HTTPSocket::SetRequestHeader(const QString& name, const QString& value)
{
    const QByteArray key = name.toLatin1();
    // Header names ignore case, so setting "accept" replaces an earlier "Accept". The list is kept
    // from one request to the next.
    m_requestHeaders.removeIf([&key](const auto& h) { return h.first.compare(key, Qt::CaseInsensitive) == 0; });
    m_requestHeaders.append({ key, value.toUtf8() });
}

void HTTPSocket::SetRequestContent(const QByteArray& content, const QString& mimeType)
{
    // start leaves content and type in place, so a later Post sends them again unless they are
    // replaced.
    m_content = content;
    m_contentType = mimeType;
}

void HTTPSocket::SetFormData(const Dictionary& form)
{
    QByteArray body;
    for (const Dictionary::Entry& entry : form.Entries()) {
        // Works even for an empty key and value, since each entry adds at least "=". Encoding both
        // sides keeps "&" and "=" in the data apart from the separators: q with "a&b" becomes
        // "q=a%26b".
        if (!body.isEmpty())
            body += '&';
        body += NumberText::CStr(entry.key).toUtf8().toPercentEncoding() + '='
            + NumberText::CStr(entry.value).toUtf8().toPercentEncoding();
    }
    SetRequestContent(body, QStringLiteral("application/x-www-form-urlencoded"));
}
