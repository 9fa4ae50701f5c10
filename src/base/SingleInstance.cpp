/*
 * Takes an exclusive flock() on a file in the runtime folder, retrying every millisecond until
 * waitMs runs out; the descriptor stays open for the object's lifetime, so the lock lasts until
 * destruction or process exit.
 */
#include "base/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& name, int waitMs)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the lock file goes to the temporary folder.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_path = folder + u'/' + name;

    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return; // cannot create the lock: run as if alone

    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_isOnly = true;
            return;
        }
        // Any error other than contention closes the file and leaves m_isOnly true, so the program
        // runs as if alone.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        if (timer.elapsed() >= waitMs)
            break;
        QThread::msleep(1);
    }
    m_isOnly = false;
    ::close(m_fd);
    m_fd = -1;
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}
