#include "speech/RenderTempFile.h"

#include "speech/TempFileName.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kAttempts = 16;

int openExisting(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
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
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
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

QString mp3Sibling(const QString& wavPath)
{
    return wavPath.left(wavPath.size() - 4) + u".mp3"_s;
}

} // namespace

RenderTempFile::RenderTempFile(const QString& audioFile)
{
    for (int attempt = 0; attempt < kAttempts && m_lockFd < 0; ++attempt) {
        // The "KELxxxx.tmp" claim only picks the name; the WAV is made exclusively
        // beside it, so that a claim freed meanwhile cannot hand out our name.
        const QString claim = makeTempFileName(audioFile);
        if (claim.isEmpty())
            return;
        const QString wav = claim + u".wav"_s;
        const int fd = ::open(QFile::encodeName(wav).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QFile::remove(claim);
        if (fd < 0)
            continue;
        // Blocking: a job clearing leftovers may hold the fresh, empty file for a moment.
        if (::flock(fd, LOCK_EX) != 0) {
            ::close(fd);
            QFile::remove(wav);
            return;
        }
        m_lockFd = fd;
        m_wavPath = wav;
    }
}

RenderTempFile::~RenderTempFile()
{
    remove();
}

void RenderTempFile::remove()
{
    if (m_lockFd < 0)
        return;
    QFile::remove(mp3Path());
    QFile::remove(m_wavPath);
    // The lock goes last: until here no other job may take these files for leftovers.
    ::close(m_lockFd);
    m_lockFd = -1;
}

QString RenderTempFile::mp3Path() const
{
    return isValid() ? mp3Sibling(m_wavPath) : QString();
}

int RenderTempFile::removeStale(const QString& folder)
{
    static const QRegularExpression ourName(u"^KEL[0-9A-F]{4}\\.tmp\\.wav$"_s);
    const QDir dir(folder);
    int removed = 0;
    for (const QString& name : dir.entryList({u"KEL*.tmp.wav"_s}, QDir::Files | QDir::Hidden)) {
        if (!ourName.match(name).hasMatch())
            continue;
        const QString wav = dir.filePath(name);
        const int fd = openExisting(wav);
        if (fd < 0)
            continue;
        // Unlocked, ours and still under its name: its job is gone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && looksLikeOurWav(fd) && sameFile(fd, wav)) {
            QFile::remove(mp3Sibling(wav));
            QFile::remove(wav);
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}
