#include "app/AtomicSave.h"

#include "app/ProgramFiles.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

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
    const bool written
        = writeContent(file) && file.flush() && file.error() == QFileDevice::NoError && ::fsync(file.handle()) == 0;
    if (!written) {
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QCoreApplication::translate("AtomicSave", "Write error");
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool saveFileAtomically(const QString& path, const QByteArray& bytes, QString* errorText)
{
    return saveFileAtomically(
        path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, errorText);
}
