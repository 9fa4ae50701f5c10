/*
 * Loads a voice catalogue without blocking. fetch() first drops whatever is under way, then either
 * queues a zero-delay read of a local file or starts a network GET. Each path ends in an error
 * message or in finish(), and a fetch that is not cancelled emits finished() once. m_generation
 * lets a queued local read see that a later cancel or fetch replaced it, and a null m_reply tells
 * onReplyFinished the same. A network catalogue that parses is also saved under cachePath(), which
 * cached() reads later without the network.
 */
#include "voicecatalogue/CatalogueFetcher.h"

#include "base/AtomicSave.h"
#include "base/RegularFile.h"
#include "voicecatalogue/CatalogueAddress.h"

#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

CatalogueFetcher::CatalogueFetcher(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

CatalogueFetcher::~CatalogueFetcher()
{
    // Aborts and disconnects a reply still running, so that no callback reaches a destroyed
    // fetcher.
    cancel();
}

void CatalogueFetcher::cancel()
{
    // The bump makes a queued local read from an earlier fetch return without doing anything.
    ++m_generation;
    m_localPending = false;
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        // Disconnecting before abort keeps the finished() that abort causes from reaching
        // onReplyFinished.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void CatalogueFetcher::fetch(const QUrl& address)
{
    cancel();
    // Results of the previous fetch are cleared, so catalogue() is null until this fetch ends.
    m_catalogue.reset();
    m_error.clear();
    if (address.isLocalFile()) {
        readLocal(address);
        return;
    }
    QNetworkRequest request(address);
    // The transfer timeout counts from the last data received, so a slow but steady download is
    // not cut off.
    request.setTransferTimeout(kStallTimeoutMs);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    // The lambda captures only the reply. Its abort ends the reply with OperationCanceledError,
    // which onReplyFinished reports as "no answer, or more than 32 MB".
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // A list larger than any catalogue is not read to its end.
        if (received > VoiceCatalogue::kMaxDocumentBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &CatalogueFetcher::onReplyFinished);
}

void CatalogueFetcher::readLocal(const QUrl& address)
{
    // Read at once, reported from the event loop like a network answer.
    m_localPending = true;
    // The generation at queue time; a cancel or a new fetch in between changes m_generation.
    const int generation = m_generation;
    QTimer::singleShot(0, this, [this, address, generation] {
        if (generation != m_generation)
            return;
        m_localPending = false;
        QString reason;
        const std::optional<QByteArray> bytes
            = RegularFile::read(address.toLocalFile(), VoiceCatalogue::kMaxDocumentBytes, &reason);
        if (!bytes) {
            m_error = tr("The voice catalogue cannot be read: %1").arg(reason);
            emit finished();
            return;
        }
        // keep is false because a local catalogue is already on disk, and cached() reads it
        // straight from there.
        finish(*bytes, address, false);
    });
}

void CatalogueFetcher::onReplyFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // A reply already dropped by cancel() is ignored.
    if (reply == nullptr)
        return;
    // Deletion is deferred, so the reply can still be read below.
    reply->deleteLater();
    // The request's URL is the address asked for, not a redirect target, so messages and the cache
    // name use the user's address.
    const QUrl address = reply->request().url();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only 200 counts as success; any other status, even without a network error, is a failure.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        // Cancellation here comes from the size guard or the stall timeout. A status of 400 or
        // more shows the server's code and phrase, and anything else shows Qt's error text.
        const QString reason = reply->error() == QNetworkReply::OperationCanceledError
            ? tr("no answer, or more than %1 MB").arg(VoiceCatalogue::kMaxDocumentBytes / (1024 * 1024))
            : status >= 400 ? tr("the server answered %1 %2")
                                  .arg(status)
                                  .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                            : reply->errorString();
        m_error = tr("The voice catalogue %1 cannot be fetched: %2.").arg(CatalogueAddress::shown(address), reason);
        emit finished();
        return;
    }
    finish(reply->readAll(), address, true);
}

void CatalogueFetcher::finish(const QByteArray& document, const QUrl& address, bool keep)
{
    // On failure parse() fills m_error and leaves the catalogue null, so nothing is cached.
    m_catalogue = VoiceCatalogue::parse(document, address, &m_error);
    if (m_catalogue && keep) {
        // Only a copy for the completion: when it cannot be kept, nothing else suffers.
        const QString path = cachePath(address);
        // The cache folder is made on demand; if that or the save fails, the fetch still succeeds.
        QDir().mkpath(QFileInfo(path).absolutePath());
        saveFileAtomically(path, document);
    }
    emit finished();
}

QString CatalogueFetcher::cachePath(const QUrl& address)
{
    // The name is made of the first 16 hex digits of the SHA-1 of the fully encoded address.
    // Different addresses get different files, and the name contains only hex digits.
    const QByteArray hash
        = QCryptographicHash::hash(address.toString(QUrl::FullyEncoded).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Quillomat/voice-catalogue-"_s
        + QString::fromLatin1(hash.left(16)) + u".json"_s;
}

std::optional<VoiceCatalogue> CatalogueFetcher::cached(const QUrl& address, QString* error)
{
    // A local catalogue is read from its own file; only a network one goes through the cache.
    const QString path = address.isLocalFile() ? address.toLocalFile() : cachePath(address);
    if (!QFileInfo::exists(path)) {
        *error = tr("The voice catalogue %1 has not been fetched yet.").arg(CatalogueAddress::shown(address));
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = RegularFile::read(path, VoiceCatalogue::kMaxDocumentBytes, error);
    if (!bytes)
        return std::nullopt;
    // Parsing with the original address resolves the file paths against the catalogue's own
    // folder, not against the cache folder.
    return VoiceCatalogue::parse(*bytes, address, error);
}
