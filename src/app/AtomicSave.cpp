#include "app/AtomicSave.h"

#include "app/AtomicSaveSync.h"
#include "app/ProgramFiles.h"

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

bool saveFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& writeContent, QString* errorText)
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
    if (!file.commit())
        return fail(file.errorString());
    // The rename is only durable once the folder's entry is on disk too.
    syncFolderOf(path);
    return true;
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText)
{
    return saveFileAtomically(
        path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, errorText);
}
