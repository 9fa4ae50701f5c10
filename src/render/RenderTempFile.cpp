#include "render/RenderTempFile.h"

#include "audio/TempFileName.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>

#include <array>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAttempts = 16;
// How long an unlocked set whose owner cannot be asked must stay unchanged
// before it counts as left over.
constexpr qint64 kQuietSeconds = 60;

std::mutex g_hookMutex;
std::function<void()> g_beforeLock;

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

QString lockOf(const QString& base)
{
    return base + u".lock"_s;
}
QString wavOf(const QString& base)
{
    return base + u".wav"_s;
}
QString rf64Of(const QString& base)
{
    // Where WavFileStream carries a WAV over to RF64.
    return base + u".wav.rf64"_s;
}
QString mp3Of(const QString& base)
{
    return base + u".mp3"_s;
}

// Who we are, as far as another process on this machine can check: the pid
// only means something to processes of the same machine and pid namespace.
QByteArray thisMachine()
{
    static const QByteArray machine = [] {
        char ns[64] = {};
        const ssize_t length = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
        return QSysInfo::machineHostName().toUtf8() + '/' + QByteArray(ns, length > 0 ? int(length) : 0);
    }();
    return machine;
}

QByteArray ownerRecord()
{
    return QByteArray::number(qint64(::getpid())) + ' ' + thisMachine() + '\n';
}

enum class Owner { Unknown, Running, Gone };

Owner ownerOf(int lockFd)
{
    char buffer[512] = {};
    const ssize_t read = ::pread(lockFd, buffer, sizeof buffer - 1, 0);
    if (read <= 0)
        return Owner::Unknown;
    const QByteArray record = QByteArray(buffer, int(read)).trimmed();
    const qsizetype space = record.indexOf(' ');
    bool ok = false;
    const qint64 pid = record.left(space).toLongLong(&ok);
    if (space < 0 || !ok || pid <= 0 || record.mid(space + 1) != thisMachine())
        return Owner::Unknown;
    if (::kill(pid_t(pid), 0) == 0 || errno == EPERM)
        return Owner::Running;
    return Owner::Gone;
}

// Seconds since any of the files last changed; a running job writes its WAV.
qint64 quietFor(const QStringList& paths)
{
    qint64 newest = 0;
    for (const QString& path : paths) {
        struct stat info
        {
        };
        if (::stat(local(path).constData(), &info) == 0)
            newest = std::max<qint64>(newest, info.st_mtim.tv_sec);
    }
    return QDateTime::currentSecsSinceEpoch() - newest;
}

// The path still names the file that `fd` has open (not one made since).
bool sameFile(int fd, const QString& path)
{
    struct stat opened
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &opened) == 0 && ::stat(local(path).constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

// What our WAV writer leaves: a RIFF or RF64 header, or nothing yet when the
// job was killed before its first write.
bool looksLikeOurWav(int fd)
{
    char head[12] = {};
    const ssize_t read = ::pread(fd, head, sizeof head, 0);
    if (read == 0)
        return true;
    return read == ssize_t(sizeof head) && (qstrncmp(head, "RIFF", 4) == 0 || qstrncmp(head, "RF64", 4) == 0)
        && qstrncmp(head + 8, "WAVE", 4) == 0;
}

// The lock file goes first, so that no new job can take the name before the
// rest is gone (a new job makes its WAV exclusively, after its lock file).
void removeSet(const QString& base)
{
    QFile::remove(lockOf(base));
    QFile::remove(mp3Of(base));
    QFile::remove(rf64Of(base));
    QFile::remove(wavOf(base));
}

bool removeLockedSetIfStale(const QString& base)
{
    const int fd = ::open(local(lockOf(base)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool stale = false;
    // Holding the lock, nobody else can remove or reuse the set meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, lockOf(base))) {
        const Owner owner = ownerOf(fd);
        stale = owner == Owner::Gone
            || (owner == Owner::Unknown
                && quietFor({lockOf(base), wavOf(base), rf64Of(base), mp3Of(base)}) > kQuietSeconds);
        if (stale)
            removeSet(base);
    }
    ::close(fd);
    return stale;
}

// A set without a lock file: made by an older version, which locked the WAV.
bool removeUnlockedSetIfStale(const QString& base)
{
    if (quietFor({wavOf(base), rf64Of(base), mp3Of(base)}) <= kQuietSeconds)
        return false;
    const int fd = ::open(local(wavOf(base)).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT || QFile::exists(lockOf(base)))
            return false;
        // Only the RF64 copy or the MP3 of a killed job is left.
        QFile::remove(mp3Of(base));
        QFile::remove(rf64Of(base));
        return true;
    }
    const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && looksLikeOurWav(fd) && sameFile(fd, wavOf(base))
        && !QFile::exists(lockOf(base));
    if (stale) {
        QFile::remove(mp3Of(base));
        QFile::remove(rf64Of(base));
        QFile::remove(wavOf(base));
    }
    ::close(fd);
    return stale;
}

} // namespace

RenderTempFile::RenderTempFile(const QString& audioFile)
{
    for (int attempt = 0; attempt < kAttempts && m_lockFd < 0; ++attempt) {
        // The "KELxxxx.tmp" claim only picks the name; the set is made
        // exclusively beside it, so that a claim freed meanwhile cannot hand
        // out our name.
        const QString base = makeTempFileName(audioFile);
        if (base.isEmpty())
            return;
        const bool made = claim(base);
        QFile::remove(base);
        if (!made && !QFileInfo(base).absoluteDir().exists())
            return;
    }
}

bool RenderTempFile::claim(const QString& base)
{
    const int fd = ::open(local(lockOf(base)).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::function<void()> beforeLock;
    {
        const std::lock_guard guard(g_hookMutex);
        beforeLock = g_beforeLock;
    }
    if (beforeLock)
        beforeLock();
    const QByteArray owner = ownerRecord();
    // Until the lock is held the empty, fresh lock file keeps cleaners away;
    // the WAV does not exist yet.
    if (::flock(fd, LOCK_EX) != 0 || ::write(fd, owner.constData(), size_t(owner.size())) != owner.size()) {
        QFile::remove(lockOf(base));
        ::close(fd);
        return false;
    }
    const int wav = ::open(local(wavOf(base)).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (wav < 0) {
        // An older version's leftover of that name; take another.
        QFile::remove(lockOf(base));
        ::close(fd);
        return false;
    }
    ::close(wav);
    m_base = base;
    m_wavPath = wavOf(base);
    m_lockFd = fd;
    return true;
}

RenderTempFile::~RenderTempFile()
{
    remove();
}

void RenderTempFile::remove()
{
    if (m_lockFd < 0)
        return;
    QFile::remove(mp3Of(m_base));
    QFile::remove(rf64Of(m_base));
    QFile::remove(m_wavPath);
    // The lock goes last: until here no other job may take these files for leftovers.
    QFile::remove(lockOf(m_base));
    ::close(m_lockFd);
    m_lockFd = -1;
}

QString RenderTempFile::mp3Path() const
{
    return isValid() ? mp3Of(m_base) : QString();
}

int RenderTempFile::removeStale(const QString& folder)
{
    static const QRegularExpression ourName(u"^(KEL[0-9A-F]{4}\\.tmp)\\.(lock|wav|wav\\.rf64|mp3)$"_s);
    const QDir dir(folder);
    QHash<QString, bool> locked; // base -> has a lock file
    for (const QString& name : dir.entryList({u"KEL*.tmp.*"_s}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = ourName.match(name);
        if (match.hasMatch())
            locked[dir.filePath(match.captured(1))] |= match.captured(2) == u"lock"_s;
    }
    int removed = 0;
    for (auto it = locked.cbegin(); it != locked.cend(); ++it) {
        if (it.value() ? removeLockedSetIfStale(it.key()) : removeUnlockedSetIfStale(it.key()))
            ++removed;
    }
    return removed;
}

void RenderTempFile::setBeforeLockHook(std::function<void()> hook)
{
    const std::lock_guard guard(g_hookMutex);
    g_beforeLock = std::move(hook);
}
