#include "base/AtomicSave.h"

#include "base/AtomicSaveSync.h"
#include "base/ProgramFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>

#include <fcntl.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Atomic: saves run on worker threads too.
std::atomic<AtomicSaveSync::Function> g_sync {::fsync};
std::atomic<AtomicSaveSync::LinkFunction> g_link {::link};

void syncFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder (EINVAL); the file itself is safe.
    g_sync.load()(fd);
    ::close(fd);
}

} // namespace

AtomicSaveSync::Function AtomicSaveSync::replace(Function sync)
{
    return g_sync.exchange(sync != nullptr ? sync : ::fsync);
}

AtomicSaveSync::LinkFunction AtomicSaveSync::replaceLink(LinkFunction link)
{
    return g_link.exchange(link != nullptr ? link : ::link);
}

bool saveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writeContent, QString* errorText,
    const KeepPrevious& keepPrevious)
{
    const auto fail = [errorText](const QString& reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QCoreApplication::translate("AtomicSave", "No file name"));
    if (!makeSureDirectoryPathExists(path))
        return fail(QCoreApplication::translate("AtomicSave", "Could not create the folder"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Flush and sync before commit() so that a short write (full disk, file
    // size limit, I/O error) is seen here: commit() would rename regardless.
    int syncError = 0;
    const bool flushed = writeContent(file) && file.flush() && file.error() == QFileDevice::NoError;
    if (flushed && g_sync.load()(file.handle()) != 0)
        syncError = errno;
    if (!flushed || syncError != 0) {
        QString reason = QCoreApplication::translate("AtomicSave", "Write error");
        if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        else if (syncError != 0)
            reason = qt_error_string(syncError);
        file.cancelWriting();
        return fail(reason);
    }
    bool kept = false;
    if (!keepPrevious.path.isEmpty() && QFileInfo::exists(path)) {
        QString keepError;
        kept = keepFileCopy(path, keepPrevious.path, &keepError);
        if (!kept && keepPrevious.required) {
            file.cancelWriting();
            return fail(QCoreApplication::translate("AtomicSave", "Could not keep the old content as %1: %2")
                            .arg(keepPrevious.path, keepError));
        }
    }
    if (!file.commit()) {
        // The target is as it was, so a copy of it is not needed.
        if (kept)
            QFile::remove(keepPrevious.path);
        return fail(file.errorString());
    }
    // The rename is only durable once the folder's entry is on disk too.
    syncFolderOf(path);
    return true;
}

bool keepFileCopy(const QString& from, const QString& to, QString* errorText)
{
    if (QFileInfo::exists(to)) {
        if (errorText)
            *errorText = QCoreApplication::translate("AtomicSave", "%1 already exists").arg(to);
        return false;
    }
    if (!makeSureDirectoryPathExists(to)) {
        if (errorText)
            *errorText = QCoreApplication::translate("AtomicSave", "Could not create the folder");
        return false;
    }
    if (g_link.load()(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        syncFolderOf(to);
        return true;
    }
    // No links here (some file systems have none): a copy, saved as any file is.
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = source.errorString();
        return false;
    }
    return saveFileAtomically(
        to, [&source](QIODevice& device) { return copyContent(source, device); }, errorText);
}

bool copyContent(QIODevice& from, QIODevice& to)
{
    char buffer[65536];
    for (;;) {
        const qint64 got = from.read(buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0 || to.write(buffer, got) != got)
            return false;
    }
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText)
{
    return saveFileAtomically(
        path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, errorText);
}
