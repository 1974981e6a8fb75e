#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP socket bound to a port of the system's choosing on 127.0.0.1, and that port: -1 and 0 when none could be
// bound. Nothing else can take the port while the socket is open.
struct LoopbackSocket
{
    int socket = -1;
    int port = 0;

    static LoopbackSocket Bound()
    {
        LoopbackSocket bound;
        bound.socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bound.socket >= 0 && ::bind(bound.socket, reinterpret_cast<sockaddr*>(&address), length) == 0
            && ::getsockname(bound.socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            bound.port = ntohs(address.sin_port);
        return bound;
    }
};

// A port on 127.0.0.1 where every connection is refused, for as long as this lives: a socket bound there that never
// listens. A port that a server only probed and let go could be taken meanwhile by another test's server.
class RefusingPort
{
public:
    RefusingPort() = default;
    ~RefusingPort()
    {
        if (m_bound.socket >= 0)
            ::close(m_bound.socket);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // 0 when no socket could be bound.
    int Port() const { return m_bound.port; }

private:
    LoopbackSocket m_bound = LoopbackSocket::Bound();
};
