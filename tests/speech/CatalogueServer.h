#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the voice catalogue tests. It
// serves the files it was given, answers a "Range: bytes=N-" request with
// 206 (unless told to ignore ranges), 404 for anything else, and can cut or
// stall an answer halfway, as a dropped connection or a hung server does. It
// records each request with its range.
class CatalogueServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueServer)

public:
    CatalogueServer();

    bool listen();
    QString url(const QString& path) const;
    void addFile(const QString& path, const QByteArray& body) { m_files.insert(path, body); }
    // The next `times` answers for `path` end after `bytes` bytes of its body:
    // the connection is closed, or with `stall` left open with nothing more.
    void cut(const QString& path, qint64 bytes, bool stall = false, int times = 1);
    void setIgnoreRanges(bool ignore) { m_ignoreRanges = ignore; }
    // "PATH" or "PATH bytes=N-" for each request, in order.
    const QStringList& requests() const { return m_requests; }
    int rangeRequests() const;

private:
    struct Cut
    {
        qint64 bytes = 0;
        bool stall = false;
        int times = 0;
    };

    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QString& path, qint64 from);

    QTcpServer m_server;
    QHash<QString, QByteArray> m_files;
    QHash<QString, Cut> m_cuts;
    QStringList m_requests;
    bool m_ignoreRanges = false;
};
