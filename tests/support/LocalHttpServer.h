#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A one-page HTTP server on 127.0.0.1 for the tests of the program's web requests: it records each request and
// answers every one with the same reply.
class LocalHttpServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QByteArray body;
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                if (m_answerOnConnect) {
                    ++m_connections;
                    socket->write(m_reply);
                    socket->disconnectFromHost();
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    continue;
                }
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    serve(socket, *buffer);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // "http://127.0.0.1:<port>"
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void Reply(const QByteArray& body, int status = 200) { m_reply = response(body, status); }
    // Sends these bytes as they are.
    void RawReply(const QByteArray& bytes) { m_reply = bytes; }
    // Records requests but answers none (a query that is still running).
    void Hold() { m_hold = true; }
    // Sends the reply as soon as a client connects, before it has said anything: to a client that expects TLS, a
    // server that is not the one it asked for.
    void AnswerOnConnect() { m_answerOnConnect = true; }
    const QList<Request>& Requests() const { return m_requests; }
    int Connections() const { return m_connections; }

    static QByteArray response(const QByteArray& body, int status)
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/xml\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void serve(QTcpSocket* socket, const QByteArray& data)
    {
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = data.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (data.size() < end + 4 + length)
            return;
        const QList<QByteArray> first = head.left(head.indexOf('\r')).split(' ');
        m_requests.append({ first.value(0), first.value(1), data.mid(end + 4, length) });
        ++m_connections;
        if (m_hold)
            return;
        socket->write(m_reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_reply = response("", 404);
    QList<Request> m_requests;
    int m_connections = 0;
    bool m_hold = false;
    bool m_answerOnConnect = false;
};
