#include "base/TreeRemoval.h"

#include "base/DisplayText.h"

#include <QFile>

#include <cerrno>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The name of a folder in the folder open as `fd`, or, when it holds none,
// every file and link in it removed. Folders go before files, so that what
// a failure leaves is the top of the tree (a voice's model and settings),
// whole. False with `failed` and `problem` set when a file stays.
bool clearFiles(int fd, std::string& folder, std::string& failed, int& problem)
{
    const int listing = ::dup(fd);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        problem = errno;
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    folder.clear();
    std::vector<std::string> files;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info
        {
        };
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone meanwhile
        if (S_ISDIR(info.st_mode)) {
            folder = name;
            break;
        }
        files.push_back(name);
    }
    ::closedir(dir);
    if (!folder.empty())
        return true;
    for (const std::string& name : files) {
        if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            problem = errno;
            failed = name;
            return false;
        }
    }
    return true;
}

} // namespace

bool TreeRemoval::remove(const QString& folder, QString* error)
{
    const QByteArray root = QFile::encodeName(folder);
    int fd = ::open(root.constData(), kFolderFlags);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = tr("%1 cannot be opened: %2").arg(folder, qt_error_string(errno));
        return false;
    }
    // Down into the first folder each time, up once a folder is empty: one
    // descriptor open at a time, the names of the way down remembered.
    std::vector<std::string> way;
    std::string failed;
    int problem = 0;
    bool ok = true;
    while (ok) {
        std::string child;
        if (!clearFiles(fd, child, failed, problem)) {
            ok = false;
            break;
        }
        if (!child.empty()) {
            const int inner = ::openat(fd, child.c_str(), kFolderFlags);
            if (inner < 0) {
                problem = errno;
                failed = child;
                ok = false;
                break;
            }
            ::close(fd);
            fd = inner;
            way.push_back(child);
            continue;
        }
        if (way.empty())
            break;
        const int parent = ::openat(fd, "..", kFolderFlags);
        if (parent < 0) {
            problem = errno;
            ok = false;
            break;
        }
        ::close(fd);
        fd = parent;
        if (::unlinkat(fd, way.back().c_str(), AT_REMOVEDIR) != 0) {
            problem = errno;
            failed = way.back();
            ok = false;
            break;
        }
        way.pop_back();
    }
    ::close(fd);
    if (ok && ::rmdir(root.constData()) != 0 && errno != ENOENT) {
        problem = errno;
        ok = false;
    }
    if (!ok && error) {
        // The way down may be thousands of folders long: its last one says enough.
        QString where = folder;
        if (way.size() > 1)
            where += u"/…"_s;
        if (!way.empty())
            where += u'/' + QFile::decodeName(QByteArray::fromStdString(way.back()));
        if (!failed.empty())
            where += u'/' + QFile::decodeName(QByteArray::fromStdString(failed));
        *error = tr("%1 could not be removed: %2").arg(DisplayText::clean(where), qt_error_string(problem));
    }
    return ok;
}
