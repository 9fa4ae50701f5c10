/*
 * Downloads one catalogue voice's files into a hidden partial folder in the voices folder,
 * resuming them with Range requests. A worker thread then checks each file's size and MD5 and
 * hands the folder to the installer. start queues prepare and nextFile. nextFile skips files
 * already complete and calls request for the next one, whose reply passes through onMetaData
 * (append, start over or ignore the bytes), onReadyRead (write them) and onReplyFinished (move on,
 * retry or fail). A lock file beside the partial folder is held from prepare to end, and
 * m_generation lets queued timers and callbacks see that their download is over. end emits
 * finished and, unless asked to keep them, removes the partial files.
 */
#include "voicecatalogue/VoiceDownload.h"

#include "base/DisplayText.h"
#include "base/RegularFile.h"
#include "base/TreeRemoval.h"
#include "synthesis/NeuralVoice.h"
#include "synthesis/VoiceArchive.h"
#include "synthesis/VoiceInstaller.h"
#include "voicecatalogue/CatalogueAddress.h"
#include "voicecatalogue/VoiceCatalogue.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A partial download nobody went on with for this long is given up.
constexpr qint64 kStaleSeconds = 7LL * 24 * 3600;
// A file of up to 2 GB is hashed in 1 MB reads, never held whole in memory.
constexpr qint64 kHashChunk = 1024 * 1024;
constexpr qint64 kReadBufferBytes = 1024 * 1024;

QString lockPath(const QString& key)
{
    // The lock is a file named ".download-<key>.lock" beside the folder. The Dirs filter in
    // removeStalePartials therefore does not list it.
    return VoiceDownload::partialFolder(key) + u".lock"_s;
}

// Partial downloads of other voices that were left for a week, unless a
// download of them is running.
void removeStalePartials(const QString& voices)
{
    // Anything last changed more than seven days ago counts as stale.
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-kStaleSeconds);
    const QFileInfoList partials
        = QDir(voices).entryInfoList({u".download-*"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& partial : partials) {
        if (partial.lastModified() >= stale)
            continue;
        QLockFile lock(partial.filePath() + u".lock"_s);
        // tryLock(0) does not wait. A folder whose lock another process holds is left alone, and
        // this lock is released when `lock` leaves scope after the removal.
        if (lock.tryLock(0))
            TreeRemoval::remove(partial.filePath());
    }
}

// The lower-case hex MD5 of the file at `path`, empty when it cannot be read.
QByteArray md5Of(const QString& path)
{
    QFile file;
    if (!RegularFile::open(file, path, VoiceCatalogue::kMaxFileBytes, nullptr))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kHashChunk);
        // A failed read gives an empty result, which never equals a 32-digit digest, so the file
        // counts as damaged.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return {};
        hash.addData(chunk);
    }
    // toHex gives lower-case digits, as the catalogue's digests are stored.
    return hash.result().toHex();
}

QString megabytes(qint64 bytes)
{
    // One decimal place: 1572864 bytes gives "1.5".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

} // namespace

VoiceDownload::VoiceDownload(QString checker, QObject* parent)
    : QObject(parent)
    , m_checker(std::move(checker))
    , m_network(new QNetworkAccessManager(this))
{
    // Registered so that a VoiceDownloadResult can travel through queued signal connections.
    qRegisterMetaType<VoiceDownloadResult>();
}

VoiceDownload::~VoiceDownload()
{
    // The install thread's body uses `this` to post its result, so the object waits for it;
    // otherwise a running reply is dropped.
    if (m_installThread != nullptr)
        m_installThread->wait();
    else if (m_running)
        dropReply();
}

QString VoiceDownload::partialFolder(const QString& key)
{
    return NeuralVoice::voicesFolder() + u"/.download-"_s + key;
}

void VoiceDownload::start(const CatalogueVoice& voice)
{
    // A start while a download runs is ignored.
    if (m_running)
        return;
    m_running = true;
    m_voice = voice;
    m_index = 0;
    m_doneBefore = 0;
    m_attempts = 0;
    m_restarted = false;
    // Work is deferred to the event loop, so finished() never comes from within start(). The
    // generation lets a later cancel void this queued call.
    const int generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation)
            return;
        QString error;
        if (!prepare(&error)) {
            // Another download's files are not ours to remove.
            end({VoiceDownloadResult::Outcome::Failed, {}, error, {}}, false);
            return;
        }
        nextFile();
    });
}

bool VoiceDownload::prepare(QString* error)
{
    const QString key = m_voice.key;
    const QString shownKey = DisplayText::clean(key);
    // Checked again here because start() takes any CatalogueVoice, not only one that came from
    // parse.
    if (!VoiceCatalogue::isUsableKey(key) || m_voice.files.empty()) {
        *error = tr("\"%1\" cannot be installed as a voice.").arg(shownKey);
        return false;
    }
    const QString voices = NeuralVoice::voicesFolder();
    if (QFileInfo::exists(voices + u'/' + key)) {
        *error = tr("A voice named \"%1\" is already installed; remove it first.").arg(shownKey);
        return false;
    }
    if (!QDir().mkpath(voices)) {
        *error = tr("The voices folder %1 cannot be made.").arg(voices);
        return false;
    }
    // Old partial folders are cleared before this download takes its own lock.
    removeStalePartials(voices);
    auto lock = std::make_unique<QLockFile>(lockPath(key));
    // A stale time of 0 keeps a long-running download's lock from being judged stale by its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        *error = lock->error() == QLockFile::LockFailedError
            ? tr("The voice \"%1\" is being downloaded already.").arg(shownKey)
            : tr("The voices folder %1 cannot be written to.").arg(voices);
        return false;
    }
    m_lock = std::move(lock);
    // The files go into "<voices>/.download-<key>/<key>", so the installer receives a folder named
    // after the key.
    m_folder = partialFolder(key) + u'/' + key;
    if (!QDir().mkpath(m_folder)) {
        *error = tr("The voices folder %1 cannot be written to.").arg(voices);
        return false;
    }
    // The files still to come, and the installer's copy of them all.
    qint64 missing = 0;
    for (const CatalogueFile& file : m_voice.files)
        missing += file.size - qBound<qint64>(0, QFileInfo(m_folder + u'/' + file.fileName).size(), file.size);
    const qint64 needed = missing + m_voice.totalBytes() + VoiceArchive::kSpareBytes;
    const QStorageInfo disk(voices);
    // When the disk's figures cannot be had, the space check is skipped.
    if (disk.isValid() && disk.bytesAvailable() < needed) {
        *error = tr("There is not enough free space for the voice \"%1\" in %2: it needs %3 MB, %4 MB are free.")
                     .arg(shownKey, voices, megabytes(needed), megabytes(disk.bytesAvailable()));
        return false;
    }
    return true;
}

void VoiceDownload::nextFile()
{
    // The loop stops at the first file not yet at its full size. Files before it count as done by
    // size alone; their content is checked by MD5 before installing.
    while (m_index < m_voice.files.size()) {
        const CatalogueFile& file = currentFile();
        const QString path = m_folder + u'/' + file.fileName;
        // A file complete from an earlier try is checked with the others.
        const QFileInfo present(path);
        if (!present.exists() || present.size() != file.size)
            break;
        m_doneBefore += file.size;
        ++m_index;
    }
    emit progress(m_doneBefore, m_voice.totalBytes());
    if (m_index == m_voice.files.size()) {
        checkAndInstall();
        return;
    }
    // Attempts and the 416 restart are counted per file.
    m_attempts = 0;
    m_restarted = false;
    request();
}

void VoiceDownload::request()
{
    const CatalogueFile& file = currentFile();
    m_file.close();
    m_file.setFileName(m_folder + u'/' + file.fileName);
    // A partial file longer than its catalogue size cannot be a start of it, so it is removed and
    // downloaded from zero.
    if (m_file.size() > file.size)
        m_file.remove();
    // Unbuffered: the answer comes in large blocks, and each is on the disk before the next.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        fail(tr("The voice's file %1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()));
        return;
    }
    // The existing size is the resume point; m_writtenBefore keeps it, so retryOrInterrupt can
    // tell whether this try gained anything.
    m_written = m_file.size();
    m_writtenBefore = m_written;
    ++m_attempts;
    // Bytes are dropped until onMetaData accepts the answer's status.
    m_accepting = false;
    QNetworkRequest request(file.url);
    request.setTransferTimeout(kStallTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The bytes as stored: a compressed answer would not match the sizes and ranges.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_written > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_written) + '-');
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    // Taken in blocks of bounded size: an unbounded buffer grows by copying
    // when the disk is slower than the network.
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, &VoiceDownload::onMetaData);
    connect(reply, &QNetworkReply::readyRead, this, &VoiceDownload::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &VoiceDownload::onReplyFinished);
}

void VoiceDownload::onMetaData()
{
    QNetworkReply* reply = m_reply;
    if (reply == nullptr)
        return;
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The body of a redirecting answer is ignored; the followed answer sends its own metadata.
    if (statusValue.isValid() && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return; // the answer after the redirection follows
    const int status = statusValue.isValid() ? statusValue.toInt() : 200; // a file: address has none
    const qint64 have = m_written;
    if (status == 206) {
        // The range must start where the file ends, or the file would be spliced wrongly.
        const QByteArray range = reply->rawHeader("Content-Range");
        // A resume at 1048576 needs a Content-Range such as "bytes 1048576-2097151/2097152".
        const bool fits = range.startsWith("bytes " + QByteArray::number(have) + '-');
        if (!fits) {
            // The partial file is emptied and the rest of this answer ignored. The transfer then
            // ends short of the size, and the retry asks for the file from byte 0.
            m_file.resize(0);
            m_written = 0;
            m_accepting = false;
            return;
        }
        m_accepting = true;
    } else if (status == 200) {
        // A server (or a local file) that sends the whole file: start over.
        if (have > 0 && !m_file.resize(0)) {
            fail(tr("The voice's file %1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()));
            return;
        }
        m_written = 0;
        m_accepting = true;
    }
}

void VoiceDownload::onReadyRead()
{
    QNetworkReply* reply = m_reply;
    if (reply == nullptr)
        return;
    // Data is read even when it is not wanted, because with a bounded read buffer unread data
    // would hold up the transfer.
    const QByteArray data = reply->readAll();
    if (!m_accepting || data.isEmpty())
        return;
    const CatalogueFile& file = currentFile();
    // More bytes than the catalogue states fail the download, whatever the server says.
    if (m_written + data.size() > file.size) {
        fail(tr("The file %1 of the voice \"%2\" is larger than the catalogue says (%3 bytes).")
                 .arg(DisplayText::clean(file.path), DisplayText::clean(m_voice.key))
                 .arg(file.size));
        return;
    }
    // A short write is a full disk or a failing one: nothing half-written is kept.
    if (m_file.write(data) != data.size()) {
        fail(tr("The voice's file %1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()));
        return;
    }
    m_written += data.size();
    // Progress counts the completed files plus the bytes of this one written so far.
    emit progress(m_doneBefore + m_written, m_voice.totalBytes());
}

void VoiceDownload::onReplyFinished()
{
    QNetworkReply* reply = m_reply;
    if (reply == nullptr)
        return;
    // The last data can arrive together with finished(), so it is written before the result is
    // judged.
    onReadyRead();
    if (m_reply == nullptr)
        return; // failed while writing
    m_reply = nullptr;
    reply->deleteLater();
    // Errors from the last writes surface here, before the file counts as complete.
    if (!m_file.flush()) {
        fail(tr("The voice's file %1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()));
        return;
    }
    const CatalogueFile& file = currentFile();
    const QString shownPath = DisplayText::clean(file.path);
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.toInt();
    // Only once per file: a second 416 falls through to the status check below and fails.
    if (status == 416 && !m_restarted) {
        // The server has no such range: the partial file is not a start of its file.
        m_restarted = true;
        m_file.resize(0);
        m_written = 0;
        request();
        return;
    }
    // Any final status of 300 or more fails at once without retrying.
    if (status >= 300) {
        fail(tr("The voice \"%1\" cannot be downloaded: the server answered %2 %3 for %4.")
                 .arg(DisplayText::clean(m_voice.key))
                 .arg(status)
                 .arg(DisplayText::clean(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()),
                     shownPath));
        return;
    }
    // These errors would not go away on a retry, for example a file: address that is missing or
    // may not be read.
    if (reply->error() == QNetworkReply::ContentNotFoundError || reply->error() == QNetworkReply::ContentAccessDenied
        || reply->error() == QNetworkReply::ProtocolUnknownError) {
        fail(tr("The voice \"%1\" cannot be downloaded: %2 (%3).")
                 .arg(DisplayText::clean(m_voice.key), DisplayText::clean(reply->errorString()), shownPath));
        return;
    }
    // Size alone moves the download to the next file; the content is checked in checkAndInstall.
    if (m_written == file.size) {
        m_file.close();
        m_doneBefore += file.size;
        ++m_index;
        nextFile();
        return;
    }
    // Anything else is an incomplete transfer, which is retried.
    retryOrInterrupt(reply->error() != QNetworkReply::NoError ? DisplayText::clean(reply->errorString())
                                                              : tr("the transfer ended early"));
}

void VoiceDownload::retryOrInterrupt(const QString& reason)
{
    // Only tries that brought nothing count: a connection that keeps breaking
    // but gets further each time goes on to the end.
    if (m_written > m_writtenBefore)
        m_attempts = 0;
    if (m_attempts < kMaxAttempts) {
        // A moment's wait, longer each time, for a connection that came back.
        const int generation = m_generation;
        // The wait grows by 250 ms with each attempt: 250 ms after the first, 500 ms after the
        // second. A cancel or end in between changes the generation and voids the retry.
        QTimer::singleShot(250 * m_attempts, this, [this, generation] {
            if (generation == m_generation && m_running)
                request();
        });
        return;
    }
    // keepFiles is true, so a later download resumes from the partial files.
    end({VoiceDownloadResult::Outcome::Interrupted, {},
            tr("The download of the voice \"%1\" was interrupted (%2); download it again to go on where it stopped.")
                .arg(DisplayText::clean(m_voice.key), reason),
            {}},
        true);
}

void VoiceDownload::checkAndInstall()
{
    m_file.close();
    emit installing();
    const CatalogueVoice voice = m_voice;
    const QString folder = m_folder;
    const QString checker = m_checker;
    // Parameters in, result out: reading the files and the installer's check take seconds.
    m_installThread = QThread::create([this, voice, folder, checker] {
        VoiceDownloadResult result;
        result.outcome = VoiceDownloadResult::Outcome::Failed;
        for (const CatalogueFile& file : voice.files) {
            const QString path = folder + u'/' + file.fileName;
            // The size is compared first, and a file is hashed only when its size matches.
            if (QFileInfo(path).size() != file.size || md5Of(path) != file.md5) {
                result.message = tr("The file %1 of the voice \"%2\" does not match the catalogue's size and "
                                    "checksum: it was damaged on the way or differs on the server. Nothing was "
                                    "installed.")
                                     .arg(DisplayText::clean(file.path), DisplayText::clean(voice.key));
                break;
            }
        }
        if (result.message.isEmpty()) {
            QStringList skipped;
            // An empty id means the installer refused, and its message explains why.
            result.id = VoiceInstaller(checker).install(folder, &result.message, &skipped);
            result.note = VoiceArchive::skippedNote(skipped);
            if (!result.id.isEmpty())
                result.outcome = VoiceDownloadResult::Outcome::Installed;
        }
        // The queued call runs end() on this object's own thread, not on the worker.
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                m_installThread = nullptr; // its last act was to send this; it deletes itself
                end(result, false);
            },
            Qt::QueuedConnection);
    });
    // The thread deletes itself once it finishes.
    connect(m_installThread, &QThread::finished, m_installThread, &QObject::deleteLater);
    m_installThread->start();
}

bool VoiceDownload::cancel()
{
    // While the installer runs nothing can be cancelled, and false says so. With nothing running
    // the answer is true.
    if (!m_running || m_installThread != nullptr)
        return !m_running;
    // A cancelled download keeps no partial files.
    end({VoiceDownloadResult::Outcome::Cancelled, {}, tr("The download was cancelled."), {}}, false);
    return true;
}

void VoiceDownload::interrupt()
{
    // Ignored while the installer runs; otherwise the partial files are kept for a later resume.
    if (!m_running || m_installThread != nullptr)
        return;
    end({VoiceDownloadResult::Outcome::Interrupted, {},
            tr("The download of the voice \"%1\" was stopped; download it again to go on where it stopped.")
                .arg(DisplayText::clean(m_voice.key)),
            {}},
        true);
}

void VoiceDownload::dropReply()
{
    // The bump voids queued retries and start()'s deferred preparation.
    ++m_generation;
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_file.close();
}

void VoiceDownload::end(const VoiceDownloadResult& result, bool keepFiles)
{
    dropReply();
    // Without the lock this object never owned the partial folder, so nothing there is touched.
    if (m_lock != nullptr) {
        // The lock goes last: until then no other download takes the folder.
        if (!keepFiles)
            TreeRemoval::remove(partialFolder(m_voice.key));
        m_lock->unlock();
        m_lock.reset();
    }
    // Cleared before the signal, so a slot may start another download at once.
    m_running = false;
    emit finished(result);
}
