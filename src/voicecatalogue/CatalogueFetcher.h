#pragma once

#include "voicecatalogue/VoiceCatalogue.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches and reads a voice catalogue without blocking: over the network for
// an http(s) address, from the disk for a local one. A catalogue fetched
// over the network is kept in the user's cache, so that the shell's
// completion can list its keys without waiting for the network.
class CatalogueFetcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueFetcher)

public:
    // A server that sends nothing for this long has failed.
    static constexpr int kStallTimeoutMs = 30000;

    explicit CatalogueFetcher(QObject* parent = nullptr);
    ~CatalogueFetcher() override;

    // Starts fetching `address` (see CatalogueAddress::fromText); finished()
    // follows, never from within this call. A fetch under way is dropped.
    void fetch(const QUrl& address);
    void cancel();
    bool isBusy() const { return m_reply != nullptr || m_localPending; }

    // After finished(): the catalogue, or null and error() says why.
    const std::optional<VoiceCatalogue>& catalogue() const { return m_catalogue; }
    const QString& error() const { return m_error; }

    // The copy of the catalogue at `address` kept when it was last fetched;
    // null (`error` filled) when there is none or it no longer reads.
    static std::optional<VoiceCatalogue> cached(const QUrl& address, QString* error);
    // Where that copy is kept.
    static QString cachePath(const QUrl& address);

signals:
    void finished();

private:
    void readLocal(const QUrl& address);
    void onReplyFinished();
    void finish(const QByteArray& document, const QUrl& address, bool keep);

    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    bool m_localPending = false;
    int m_generation = 0;
    std::optional<VoiceCatalogue> m_catalogue;
    QString m_error;
};
