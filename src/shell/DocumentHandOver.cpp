#include "shell/DocumentHandOver.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <future>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kIdleClientMs = 10000;
// How long a launch waits for the hand-over's thread to read its message.
constexpr int kReadMs = 5000;

// The answers, one byte each: the message was read (the launch then waits for the main thread, however long it is
// busy), and its files were taken. A launch whose socket closes after the first was turned away.
constexpr char kRead = '+';
constexpr char kTaken = '1';

bool peerIsThisUser(const QLocalSocket* socket)
{
    ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

// The payload: a 32-bit count, then each name as a 32-bit length and its bytes. A relative name is made absolute
// against this launch's working folder: the running instance would read it against its own.
QByteArray encodeMessage(const QStringList& paths)
{
    const QDir here = QDir::current();
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << quint32(paths.size());
    for (const QString& path : paths)
        out << QFile::encodeName(path.isEmpty() ? path : here.absoluteFilePath(path));
    QByteArray message;
    QDataStream(&message, QIODevice::WriteOnly) << quint32(payload.size());
    return message + payload;
}

// Every count is bounded by the bytes that follow it (a name takes at least its 4-byte length), so a message can
// never make the program reserve more than it sent.
bool decodeNames(const QByteArray& payload, QList<QByteArray>& names)
{
    QDataStream in(payload);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(payload.size() - sizeof count) / sizeof count)
        return false;
    names.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        QByteArray name;
        in >> name; // reads a claimed length in steps, so a false one fails at the end of the payload
        if (in.status() != QDataStream::Ok)
            return false;
        names << name;
    }
    return in.atEnd();
}

} // namespace

// The listening side, on the hand-over's own thread: it reads each launch's message, answers it at once and passes
// the names to the main thread.
class DocumentHandOver::Server : public QObject
{
public:
    explicit Server(DocumentHandOver* owner)
        : m_owner(owner)
    {
    }

    bool listen(const QString& path)
    {
        QLocalServer::removeServer(path);
        m_server = new QLocalServer(this);
        if (!m_server->listen(path)) {
            SystemLog::Log(QStringLiteral("Cannot take files from later launches: ") + m_server->errorString());
            return false;
        }
        connect(m_server, &QLocalServer::newConnection, this, &Server::acceptConnection);
        return true;
    }

private:
    void acceptConnection()
    {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(socket)) {
                socket->abort();
                continue;
            }
            // A client that never finishes its message is dropped.
            auto* idle = new QTimer(socket);
            idle->setSingleShot(true);
            connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
            idle->start(kIdleClientMs);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] { readFrom(socket, idle); });
            readFrom(socket, idle);
        }
    }

    void readFrom(QLocalSocket* socket, QTimer* idle)
    {
        if (!idle->isActive() || socket->bytesAvailable() < qint64(sizeof(quint32)))
            return;
        quint32 length = 0;
        QDataStream header(socket->peek(sizeof length));
        header >> length;
        if (length > kMaxMessageBytes) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < qint64(sizeof length) + length)
            return;
        socket->skip(sizeof length);
        const QByteArray payload = socket->read(length);
        QList<QByteArray> names;
        if (!decodeNames(payload, names)) {
            socket->abort();
            return;
        }
        idle->stop(); // one message a launch; it now waits for its answer
        answer(socket, kRead);
        // Posted in the order read, so launches' files arrive in that order. Taken is said only once they are in: a
        // quit drops what is still posted with the owner, and its launches hear their sockets close.
        QMetaObject::invokeMethod(
            m_owner,
            [owner = m_owner, server = this, socket = QPointer(socket), names] {
                if (!owner->deliver(names))
                    return;
                QMetaObject::invokeMethod(
                    server, [socket] { answer(socket, kTaken); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    static void answer(QLocalSocket* socket, char byte)
    {
        if (!socket)
            return;
        socket->write(&byte, 1);
        socket->flush();
    }

    DocumentHandOver* m_owner;
    QLocalServer* m_server = nullptr;
};

// The hand-over's own thread: its server is made there, listens there and goes with it. What the thread is given
// is set before it starts, and its answer comes back through a future.
class DocumentHandOver::Listener : public QThread
{
public:
    Listener(DocumentHandOver* owner, const QString& path)
        : m_owner(owner)
        , m_path(path)
    {
        setObjectName(QStringLiteral("DocumentHandOver"));
    }

    std::future<bool> Listening() { return m_listening.get_future(); }

private:
    void run() override
    {
        Server server(m_owner);
        const bool listening = server.listen(m_path);
        m_listening.set_value(listening);
        if (!listening)
            return;
        exec();
        // Answers the main thread gave before the hand-over ended are still said.
        QCoreApplication::sendPostedEvents();
    }

    DocumentHandOver* m_owner;
    QString m_path;
    std::promise<bool> m_listening;
};

DocumentHandOver::DocumentHandOver(SharedFolder folder, const QString& socketName, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_socketPath(m_folder ? m_folder->EntryPath(QFile::encodeName(socketName)) : QByteArray())
{
}

// The server goes with its thread, and closing it removes its socket through the folder, which is still open.
DocumentHandOver::~DocumentHandOver()
{
    if (m_listener) {
        m_listener->quit();
        m_listener->wait();
    }
}

bool DocumentHandOver::Listen()
{
    if (m_listener || !m_folder || !m_folder->IsPrivate())
        return false;
    m_listener = std::make_unique<Listener>(this, QFile::decodeName(m_socketPath));
    std::future<bool> listening = m_listener->Listening();
    m_listener->start();
    return listening.get();
}

bool DocumentHandOver::deliver(const QList<QByteArray>& names)
{
    if (m_turningAway)
        return false;
    QList<FolderItem> items;
    for (const QByteArray& name : names)
        if (!name.isEmpty())
            items << FolderItem(QFile::decodeName(name));
    if (names.isEmpty()) {
        if (Reopen)
            Reopen();
    } else if (Open && !items.isEmpty()) {
        Open(items);
    }
    return true;
}

DocumentHandOver::Answer DocumentHandOver::Send(
    const OpenedFolder& folder, const QString& socketName, const QStringList& paths, int connectMs)
{
    // The user's files go only into a folder of the user's own, the one that was checked.
    if (!folder.IsPrivate())
        return Answer::NotListening;
    const QString socketPath = QFile::decodeName(folder.EntryPath(QFile::encodeName(socketName)));
    const QDeadlineTimer connecting(connectMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(int(qMax<qint64>(connecting.remainingTime(), 0))))
            break;
        if (connecting.hasExpired())
            return Answer::NotListening;
        QThread::msleep(50); // the running instance has the lock but is not listening yet
    }
    // The user's files are named to no other user's process, whatever socket it may have put at the name; a message
    // the instance would refuse is not sent.
    const QByteArray message = encodeMessage(paths);
    if (!peerIsThisUser(&socket) || message.size() - qsizetype(sizeof(quint32)) > qsizetype(kMaxMessageBytes))
        return Answer::Unanswered;
    // Each wait ends in time, or when the instance closes the socket before it has taken the files: it quit.
    const QDeadlineTimer reading(kReadMs);
    const auto closedOr = [&socket](Answer timedOut) {
        return socket.state() == QLocalSocket::ConnectedState ? timedOut : Answer::TurnedAway;
    };
    socket.write(message);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(reading.remainingTime(), 0))))
        return closedOr(Answer::Unanswered);
    char byte = 0;
    while (!socket.getChar(&byte))
        if (!socket.waitForReadyRead(int(qMax<qint64>(reading.remainingTime(), 0))))
            return closedOr(Answer::Unanswered);
    if (byte != kRead)
        return Answer::Unanswered;
    // The instance has the message: it says taken once the files are in, however long that takes, or closes.
    while (!socket.getChar(&byte))
        if (!socket.waitForReadyRead(-1))
            return Answer::TurnedAway;
    return byte == kTaken ? Answer::Taken : Answer::Unanswered;
}
