/*
 * Runs a loopback HTTP server for tests, with one thread accepting connections and one more for
 * each connection. The constructor opens the socket and starts serve, which hands each accepted
 * connection to answer; that reads the request head, records it, calls the handler, sends what it
 * returns and closes the connection. The threads share the wake pipe and the atomic flags, while
 * the mutex guards the request list. The handler runs on the connection threads, so it can be
 * called for several requests at once and must cope with that.
 */
#include "httptestserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

HttpTestServer::HttpTestServer(Handler handler)
    : m_handler(std::move(handler))
{
    // Any failure from here on leaves m_listen at -1, so isListening() is false and no thread
    // runs.
    if (::pipe(m_wake) != 0)
        return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0; // any free port, so parallel tests never collide
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    // With port 0 the system picks the port at bind, so getsockname has to tell which. It is
    // stored before the thread starts.
    m_port = ntohs(address.sin_port);
    m_listen = fd;
    m_thread = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer()
{
    m_stopping = true;
    if (m_wake[1] >= 0) {
        // Wakes the accept loop and every worker waiting in poll.
        ::close(m_wake[1]);
        m_wake[1] = -1;
    }
    // The accept thread ends first, because it alone adds to m_workers; after that the list can be
    // walked without a lock.
    if (m_thread.joinable())
        m_thread.join();
    for (std::thread &worker : m_workers)
        worker.join();
    if (m_listen >= 0)
        ::close(m_listen);
    if (m_wake[0] >= 0)
        ::close(m_wake[0]);
}

QString HttpTestServer::url(const QString &path) const
{
    // The path goes in last, so an escape such as %20 in it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QList<HttpTestServer::Request> HttpTestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QByteArray HttpTestServer::response(int status, const QByteArray &reason, const QByteArray &body,
                                    const QList<QByteArray> &extraHeaders)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    bytes += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const QByteArray &header : extraHeaders)
        bytes += header + "\r\n";
    bytes += "Connection: close\r\n\r\n" + body;
    return bytes;
}

QByteArray HttpTestServer::redirect(const QByteArray &location)
{
    return response(302, "Found", QByteArray(), {"Location: " + location});
}

void HttpTestServer::serve()
{
    while (!m_stopping) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Closing the write end raises a hang-up on the read end, which poll reports in revents
        // even though only POLLIN was asked for. No byte is consumed, so every waiting thread sees
        // it.
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            break;
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            ++m_connections;
            m_workers.emplace_back([this, client] { answer(client); });
        }
    }
}

void HttpTestServer::answer(int client)
{
    QByteArray received;
    char buffer[4096];
    while (!received.contains("\r\n\r\n")) {
        pollfd fds[2] = {{client, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // The five seconds count anew for each read, not for the whole request.
        if (::poll(fds, 2, 5000) <= 0 || fds[1].revents) {
            ::close(client);
            return;
        }
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        if (n <= 0) {
            ::close(client);
            return;
        }
        received.append(buffer, n);
    }

    Request request;
    // "GET /a HTTP/1.1" gives method GET and path /a. Splitting at the line feed leaves a carriage
    // return that trimmed() removes. A repeated header keeps its last value.
    const QList<QByteArray> lines = received.left(received.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    {
        // Recorded before the handler runs, so a client that has its answer can count on finding
        // the request in requests().
        std::lock_guard lock(m_mutex);
        m_requests.append(request);
    }

    const QByteArray reply = m_handler(request);
    if (reply.isEmpty()) {
        // Stall: say nothing until the server stops.
        pollfd fd = {m_wake[0], POLLIN, 0};
        while (!m_stopping && ::poll(&fd, 1, 100) == 0) {
        }
    } else {
        qsizetype sent = 0;
        while (sent < reply.size() && !m_stopping) {
            const int pause = m_tricklePauseMs;
            // With a pause of 10 a 5-byte reply takes five sends, each followed by a wait of up to
            // 10 ms. The pause is read again each round, so setTrickle also affects a reply under
            // way.
            const size_t chunk = pause > 0 ? 1 : size_t(reply.size() - sent);
            // MSG_NOSIGNAL turns a connection closed by the client into an error return; a SIGPIPE
            // would end the whole test process.
            const ssize_t n = ::send(client, reply.constData() + sent, chunk, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += n;
            if (pause > 0) {
                // Sleeps on the wake pipe, so stopping the server cuts the pause short.
                pollfd fd = {m_wake[0], POLLIN, 0};
                ::poll(&fd, 1, pause);
            }
        }
    }
    ::close(client);
}
