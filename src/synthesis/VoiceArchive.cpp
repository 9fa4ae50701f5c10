/*
 * Unpacks a voice archive (tar or zip, under any compression libarchive can read) or copies a
 * voice folder into `target`, keeping only what a voice needs. Both paths walk the entries in turn
 * and give up on the first problem with a name, the entry count or the size. Each entry left out
 * that is not a folder is appended to `skipped`, and skippedNote turns that list into one message.
 * isNeeded decides by path alone, and sizeProblem keeps the running total under kMaxUnpackedBytes
 * and checks free disk space for each entry.
 */
#include "synthesis/VoiceArchive.h"

#include "base/DisplayText.h"
#include "base/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Voice archives hold models of a few hundred MB; larger ones are not voices.
constexpr qint64 kMaxArchiveBytes = 4LL * 1024 * 1024 * 1024;
// Names listed in the note of what was left out; the rest are counted.
constexpr qsizetype kSkippedNamed = 10;

// The file names a voice folder's top holds that a voice needs.
bool isVoiceFile(const QString& name)
{
    // Matching is by suffix or prefix and is case-sensitive: "amy.onnx.json" and "lexicon-us.txt"
    // are kept, while "model.bin" and "Tokens.txt" are not.
    return name.endsWith(u".onnx"_s) || name.endsWith(u".onnx.json"_s) || name == u"config.json"_s
        || name == u"tokens.txt"_s || name == u"voices.bin"_s
        || (name.startsWith(u"lexicon"_s) && name.endsWith(u".txt"_s)) || name.endsWith(u".fst"_s)
        || name.endsWith(u".far"_s) || name.startsWith(u"README"_s) || name.startsWith(u"LICENSE"_s)
        || name.startsWith(u"MODEL_CARD"_s);
}

// Whether `parts`, a path inside the voice folder itself, is needed.
bool isVoicePath(const QStringList& parts, bool folder)
{
    if (parts.isEmpty())
        return false;
    // The phoneme data and a dictionary are whole trees the engine reads.
    if (parts.front() == u"espeak-ng-data"_s || parts.front() == u"dict"_s)
        return true;
    // Below the top, only the two trees above are kept, so "sub/model.onnx" is left out; a folder
    // named like a voice file is not kept either.
    return parts.size() == 1 && !folder && isVoiceFile(parts.front());
}

QString megabytes(qint64 bytes)
{
    // Rounds up to whole MiB: 1 byte gives "1", and 1048577 bytes give "2".
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

// The free bytes on the disk of `folder` (-1 when it cannot be told).
qint64 freeBytes(const QString& folder)
{
    struct statvfs info
    {
    };
    // When this fails, for example because the folder does not exist yet, the -1 makes sizeProblem
    // skip its free-space check.
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

} // namespace

bool VoiceArchive::isNeeded(const QString& inside, bool folder)
{
    // Empty and "." parts are dropped, so "./amy//model.onnx" is judged as "amy/model.onnx"; an
    // empty path is the root, which is needed only as a folder.
    QStringList parts = inside.split(u'/', Qt::SkipEmptyParts);
    parts.removeAll(u"."_s);
    if (parts.isEmpty())
        return folder;
    // The voice's own folder at the top of an archive.
    if (folder && parts.size() == 1)
        return true;
    // The path is checked as is and again without its first folder, so both "model.onnx" and
    // "amy/model.onnx" are kept, but "a/b/model.onnx" is not.
    return isVoicePath(parts, folder) || (parts.size() > 1 && isVoicePath(parts.mid(1), folder));
}

QString VoiceArchive::nameProblem(const QString& source, const QString& inside)
{
    const QStringList parts = inside.split(u'/', Qt::SkipEmptyParts);
    // An absolute path or any ".." part could point outside the target folder; one such entry
    // rejects the whole source.
    if (inside.startsWith(u'/') || parts.contains(u".."_s)) {
        return tr("%1 holds a file outside its own folder (%2); it is not installed.")
            .arg(QFileInfo(source).fileName(), DisplayText::clean(inside));
    }
    // Depth is counted in non-empty parts and name length in UTF-8 bytes.
    if (parts.size() > kMaxDepth || inside.toUtf8().size() > kMaxNameBytes) {
        return tr("%1 nests folders deeper than a voice does (%2 levels, %3 bytes of name); it is not installed.")
            .arg(QFileInfo(source).fileName())
            .arg(parts.size())
            .arg(inside.toUtf8().size());
    }
    return {};
}

QString VoiceArchive::sizeProblem(const QString& source, const QString& target, qint64 total, qint64 bytes)
{
    // Written as a subtraction so that total + bytes cannot overflow; total never exceeds the
    // limit, because every amount added to it has passed this check.
    if (bytes > kMaxUnpackedBytes - total) {
        return tr("%1 unpacks to more than %2 MB, far more than a voice needs; it is not installed.")
            .arg(QFileInfo(source).fileName(), megabytes(kMaxUnpackedBytes));
    }
    const qint64 available = freeBytes(target);
    // Only the new entry plus kSpareBytes is compared with the space that is free now; earlier
    // entries have already taken their share of the disk.
    if (available >= 0 && bytes + kSpareBytes > available) {
        return tr("There is not enough free space for the voice in %1: %2 MB more are needed, %3 MB are free.")
            .arg(QFileInfo(target).absolutePath(), megabytes(bytes + kSpareBytes), megabytes(available));
    }
    return {};
}

bool VoiceArchive::unpack(const QString& path, const QString& target, QStringList* skipped, QString* error)
{
    // Opens the archive with kMaxArchiveBytes as its limit; a negative descriptor ends the unpack
    // here.
    const int fd = RegularFile::open(path, kMaxArchiveBytes, error);
    if (fd < 0)
        return false;
    // libarchive leaves the descriptor open; it is closed after the reader is freed.
    struct Closer
    {
        int fd;
        // Declared before the reader and the writer, so it is destroyed after them and the
        // descriptor is closed only once libarchive is done with it.
        ~Closer() { ::close(fd); }
    } const closer {fd};
    using Reader = std::unique_ptr<archive, decltype(&archive_read_free)>;
    using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;
    Reader reader(archive_read_new(), &archive_read_free);
    Writer writer(archive_write_disk_new(), &archive_write_free);
    // Any compression filter is accepted, but only the tar and zip formats.
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_zip(reader.get());
    // Sparse entries keep their holes: a file is as large on the disk as what it holds.
    archive_write_disk_set_options(
        writer.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SPARSE);
    const QString archiveName = QFileInfo(path).fileName();
    if (archive_read_open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) {
        *error = tr("%1 cannot be read as an archive (%2).")
                     .arg(archiveName, QString::fromLocal8Bit(archive_error_string(reader.get())));
        return false;
    }
    // Reports the error string of whichever handle failed, the reader or the writer.
    const auto failed = [&](archive* which) {
        *error = tr("%1 could not be unpacked (%2).")
                     .arg(archiveName, QString::fromLocal8Bit(archive_error_string(which)));
        return false;
    };
    qint64 total = 0;
    // Every header counts, including left-out ones, so an archive made up of skipped entries still
    // reaches kMaxEntries.
    for (int entries = 1;; ++entries) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            return true;
        if (status != ARCHIVE_OK)
            return failed(reader.get());
        if (entries > kMaxEntries) {
            *error = tr("%1 holds more than %2 files and folders, far more than a voice has; it is not installed.")
                         .arg(archiveName)
                         .arg(kMaxEntries);
            return false;
        }
        const auto type = archive_entry_filetype(entry);
        const char* name = archive_entry_pathname_utf8(entry);
        const QString inside
            = name != nullptr ? QString::fromUtf8(name) : QFile::decodeName(archive_entry_pathname(entry));
        if (const QString problem = nameProblem(path, inside); !problem.isEmpty()) {
            *error = problem;
            return false;
        }
        // Links and devices have no place in a voice, nor has anything else a voice does not read.
        if ((type != AE_IFREG && type != AE_IFDIR) || !isNeeded(inside, type == AE_IFDIR)) {
            // Skipped folders are not listed; the files inside them come as entries of their own
            // and are listed then.
            if (type != AE_IFDIR)
                skipped->append(DisplayText::clean(inside));
            continue;
        }
        // Folders and unset sizes count as 0, and a negative declared size is raised to 0 before
        // the check.
        const qint64 declared = type == AE_IFREG && archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        if (const QString problem = sizeProblem(path, target, total, std::max<qint64>(declared, 0));
            !problem.isEmpty()) {
            *error = problem;
            return false;
        }
        const QByteArray destination = QFile::encodeName(target + u'/' + inside);
        // The entry is redirected under `target`; nameProblem has already ruled out a leading "/"
        // and any ".." in `inside`.
        archive_entry_set_pathname(entry, destination.constData());
        // Permissions are fixed rather than taken from the archive, so no unpacked file is
        // executable.
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : 0644);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return failed(writer.get());
        // An entry that holds more than it declared is stopped at the limit.
        qint64 end = 0;
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
            if (read == ARCHIVE_EOF)
                break;
            if (read != ARCHIVE_OK)
                return failed(reader.get());
            // end is the furthest byte reached, holes included: a 500-byte block at offset 1000
            // makes end 1500.
            end = std::max<qint64>(end, qint64(offset) + qint64(size));
            // Checked for each block, so an entry that declared 0 bytes but holds gigabytes stops
            // at the limit and gets the size message.
            if (end > kMaxUnpackedBytes - total) {
                *error = sizeProblem(path, target, total, end);
                return false;
            }
            if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                return failed(writer.get());
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return failed(writer.get());
        // Adds the larger of the declared and the written size, so an understated header still
        // counts in full.
        total += std::max(end, declared);
    }
}

bool VoiceArchive::copyFolder(const QString& source, const QString& target, QStringList* skipped, QString* error)
{
    const QDir from(source);
    // Without FollowSymlinks the iterator does not descend into linked folders; hidden and system
    // entries are included so they are counted and filtered too.
    QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    qint64 total = 0;
    for (int entries = 1; it.hasNext(); ++entries) {
        const QFileInfo info(it.next());
        const QString inside = from.relativeFilePath(info.filePath());
        if (entries > kMaxEntries) {
            *error = tr("%1 holds more than %2 files and folders, far more than a voice has; it is not installed.")
                         .arg(from.dirName())
                         .arg(kMaxEntries);
            return false;
        }
        if (const QString problem = nameProblem(source, inside); !problem.isEmpty()) {
            *error = problem;
            return false;
        }
        // A symbolic link, even to a folder, counts as neither folder nor file here, so it is left
        // out and listed in `skipped`.
        const bool folder = info.isDir() && !info.isSymLink();
        if (info.isSymLink() || !(folder || info.isFile()) || !isNeeded(inside, folder)) {
            if (!folder)
                skipped->append(DisplayText::clean(inside));
            continue;
        }
        // The same limits as in unpack apply, using the source file's size.
        if (const QString problem = sizeProblem(source, target, total, folder ? 0 : info.size()); !problem.isEmpty()) {
            *error = problem;
            return false;
        }
        const QString destination = target + u'/' + inside;
        // mkpath also makes any missing parents, so a file does not depend on its folder's entry
        // coming first; QFile::copy does not overwrite, so a file already in `target` fails the
        // copy.
        const bool ok = folder
            ? QDir().mkpath(destination)
            : QDir().mkpath(QFileInfo(destination).path()) && QFile::copy(info.filePath(), destination);
        if (!ok) {
            *error = tr("%1 could not be copied into the voices folder (is the disk full?).")
                         .arg(DisplayText::clean(info.fileName()));
            return false;
        }
        total += folder ? 0 : info.size();
    }
    return true;
}

QString VoiceArchive::skippedNote(const QStringList& skipped)
{
    if (skipped.isEmpty())
        return {};
    // With 13 skipped names, the first 10 are shown followed by "and 3 more", using tr's %n plural
    // form.
    QStringList named = skipped.mid(0, kSkippedNamed);
    if (skipped.size() > kSkippedNamed)
        named << tr("and %n more", nullptr, int(skipped.size() - kSkippedNamed));
    return tr("Left out, as no voice needs them: %1").arg(named.join(u", "_s));
}
