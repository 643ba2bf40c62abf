#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

/// A small HTTP/1.1 server on 127.0.0.1 for the fetch tests: it listens on a
/// free port, answers each request in its own thread by the handler the test
/// gives and records the requests it saw.
class HttpTestServer
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };
    /// The bytes to send back, status line included; an empty answer keeps
    /// the connection open without a word until the server stops.
    using Handler = std::function<QByteArray(const Request &)>;

    explicit HttpTestServer(Handler handler);
    ~HttpTestServer();

    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    bool isListening() const { return m_listen >= 0; }
    QString url(const QString &path) const;
    QList<Request> requests() const;
    /// Connections accepted, whether or not a request came on them.
    int connections() const { return m_connections; }
    /// From now on each answer goes out one byte every pauseMs (0: at once),
    /// as from a server that never quite stalls.
    void setTrickle(int pauseMs) { m_tricklePauseMs = pauseMs; }

    /// A complete response with a body and Content-Length.
    static QByteArray response(int status, const QByteArray &reason, const QByteArray &body,
                               const QList<QByteArray> &extraHeaders = {});
    static QByteArray redirect(const QByteArray &location);

private:
    void serve();
    void answer(int client);

    Handler m_handler;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::atomic<int> m_tricklePauseMs{0};
    std::thread m_thread;
    std::list<std::thread> m_workers;
    mutable std::mutex m_mutex;
    QList<Request> m_requests;
};
