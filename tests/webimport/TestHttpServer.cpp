/*
 * Serves fixed pages over HTTP/1.0 on the loopback address, one request per connection.
 * onNewConnection hooks each incoming socket to onReadyRead. That method gathers the request bytes
 * in a property on the socket until the header ends, records the requested path, and either stays
 * silent, sends the stored page or sends a 404. It then closes the connection. Tests register
 * pages with addPage and addSilentPath before clients ask for them.
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

TestHttpServer::TestHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
}

bool TestHttpServer::listen()
{
    // No port is given, so the system picks a free one; url() reads it back.
    return m_server.listen(QHostAddress::LocalHost);
}

void TestHttpServer::addPage(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    m_pages.insert(path, Page {contentType, body});
}

QString TestHttpServer::url(const QString& path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Each socket deletes itself once the client is gone.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket)
{
    // Requests are small: wait until the whole header is there, answer once, close.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // A header can arrive over several readyRead calls, so the bytes so far are kept on the socket
    // itself.
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    // The flag stops later bytes on the same socket from causing a second reply.
    socket->setProperty("answered", true);

    // The request line, such as "GET /one.html HTTP/1.1", splits on spaces and word 1 is the path;
    // a shorter line gives an empty path.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() >= 2 ? QString::fromLatin1(words.at(1)) : QString();
    // The path is recorded before the silent check, so a hanging path still shows in requests().
    m_requests.append(path);
    // A silent path gets neither a reply nor a close, so the client waits until it gives up or
    // stops.
    if (m_silent.contains(path))
        return;

    const auto found = m_pages.constFind(path);
    QByteArray reply;
    if (found == m_pages.constEnd()) {
        const QByteArray body = "<html><body>Not found</body></html>";
        reply = "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    } else {
        // The hour of allowed caching lets the browser tests prove that pages are fetched again
        // all the same.
        reply = "HTTP/1.0 200 OK\r\nContent-Type: " + found->contentType
            + "\r\nContent-Length: " + QByteArray::number(found->body.size())
            + "\r\nCache-Control: max-age=3600\r\nConnection: close\r\n\r\n" + found->body;
    }
    socket->write(reply);
    // Connection: close and the disconnect mark the end of the body for HTTP/1.0 clients.
    socket->disconnectFromHost();
}
