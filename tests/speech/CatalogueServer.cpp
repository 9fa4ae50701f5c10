/*
 * Accepts local TCP connections and collects each socket's bytes until the header block ends, then
 * reads the request path and any open-ended byte range and writes one HTTP answer. onReadyRead
 * keeps the partial request and an "answered" flag as properties on the socket, so bytes sent
 * after the headers never bring a second answer. answer picks 404, 416, 206 or 200 from the stored
 * files and the range, and a registered cut can end the body early, with or without closing the
 * connection.
 */
#include "CatalogueServer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

CatalogueServer::CatalogueServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several pending connections, so all of them are
        // taken; each socket becomes the server's child and is freed by deleteLater once it
        // disconnects.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        }
    });
}

bool CatalogueServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost);
}

QString CatalogueServer::url(const QString& path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
}

void CatalogueServer::cut(const QString& path, qint64 bytes, bool stall, int times)
{
    m_cuts.insert(path, Cut {bytes, stall, times});
}

int CatalogueServer::rangeRequests() const
{
    // Only requests logged with a range contain " bytes=", so this counts range requests.
    return int(m_requests.filter(u" bytes="_s).size());
}

void CatalogueServer::onReadyRead(QTcpSocket* socket)
{
    // A request can arrive over several reads, so new bytes are appended to what the socket
    // already holds.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = words.size() >= 2 ? QString::fromLatin1(words.at(1)) : QString();
    // Only an open-ended "bytes=N-" header matches; a range with an end offset leaves from at -1
    // and gets the whole file.
    static const QRegularExpression range(
        u"\r\nrange: *bytes=(\\d+)-\r\n"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = range.match(QString::fromLatin1(request));
    const qint64 from = match.hasMatch() ? match.captured(1).toLongLong() : -1;
    m_requests << (from >= 0 ? u"%1 bytes=%2-"_s.arg(path).arg(from) : path);
    // With ranges ignored, the request is still logged with its range but answered with 200 and
    // the whole file.
    answer(socket, path, m_ignoreRanges ? -1 : from);
}

void CatalogueServer::answer(QTcpSocket* socket, const QString& path, qint64 from)
{
    const auto found = m_files.constFind(path);
    if (found == m_files.constEnd()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found");
        socket->disconnectFromHost();
        return;
    }
    const QByteArray& file = *found;
    QByteArray head;
    QByteArray body;
    if (from >= 0 && from >= file.size()) {
        head = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + QByteArray::number(file.size())
            + "\r\nContent-Length: 0\r\n";
    } else if (from >= 0) {
        body = file.mid(from);
        head = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(from) + '-'
            + QByteArray::number(file.size() - 1) + '/' + QByteArray::number(file.size())
            + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    } else {
        body = file;
        head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    socket->write(head + "Content-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
    auto cut = m_cuts.find(path);
    // A cut applies only while its count lasts and only if it is shorter than the body; a stalled
    // answer keeps the socket open.
    if (cut != m_cuts.end() && cut->times > 0 && cut->bytes < body.size()) {
        --cut->times;
        socket->write(body.left(cut->bytes));
        if (!cut->stall)
            socket->disconnectFromHost();
        return;
    }
    socket->write(body);
    socket->disconnectFromHost();
}
