#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QtGlobal>

class QTcpSocket;

// A tiny HTTP/1.0 server on 127.0.0.1 for the web import tests: it answers GET
// requests for the pages it was given and 404 for everything else, and records
// the paths it was asked for.
class TestHttpServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestHttpServer)

public:
    TestHttpServer();

    bool listen();
    void addPage(
        const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8");
    // Requests for `path` get no answer at all (a server that hangs).
    void addSilentPath(const QString& path) { m_silent.append(path); }
    // Absolute address of `path` (which begins with '/').
    QString url(const QString& path) const;
    // Paths requested so far, in order.
    QStringList requests() const { return m_requests; }

private:
    struct Page
    {
        QByteArray contentType;
        QByteArray body;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QStringList m_requests;
    QStringList m_silent;
};
