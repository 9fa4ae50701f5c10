/*
 * Finds, names, counts, prunes and restores timestamped copies of a library data file. entries()
 * is the single scan of the backups folder that list, newestTime, isDailyBackupDue and prune build
 * on, so they agree on which files are backups and in what order. freeName adds a number suffix
 * when a name is taken, and entries() reads that suffix back to order copies made in the same
 * second. restore checks the backup by a full read and keeps the current file through the atomic
 * save helper.
 */
#include "library/LibraryBackups.h"

#include "base/AtomicSave.h"
#include "base/LineBlockReader.h"
#include "base/RegularFile.h"
#include "library/Library.h"
#include "library/LibraryDataFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

#include <string.h>

using namespace Qt::StringLiterals;

namespace {

const QString kTimeFormat = u"yyyyMMdd-HHmmss"_s;

// Occurrences of `mark` at the start of a line of `block`, which starts a
// line. memmem rather than a search of Qt's: it is several times faster here,
// which counts for a list of backups of a large library.
qint64 countLineStarts(QByteArrayView block, QByteArrayView mark)
{
    // The block starts a line, so a mark at offset 0 counts; every later one must follow a
    // newline, hence the needle's '\n'. Only marks in the first column count, where the writer
    // puts its <book> and <chapter> lines.
    qint64 count = block.startsWith(mark) ? 1 : 0;
    const QByteArray needle = '\n' + mark.toByteArray();
    const char* at = block.data();
    const char* const end = block.data() + block.size();
    while (const void* found = ::memmem(at, std::size_t(end - at), needle.constData(), std::size_t(needle.size()))) {
        ++count;
        at = static_cast<const char*>(found) + needle.size();
    }
    return count;
}

// `stem` in `folder`, or with "-2", "-3"... when that is taken.
QString freeName(const QString& folder, const QString& stem)
{
    QString path = folder + u'/' + stem;
    // exists() is false for a dangling symbolic link, so isSymLink is tested too, or that link's
    // name would be handed out. With stem taken and stem-2 free, the result ends in -2.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder + u'/' + stem + u'-' + QString::number(n);
    return path;
}

} // namespace

LibraryBackups::LibraryBackups(QString dataFile)
    : m_dataFile(std::move(dataFile))
{
}

QString LibraryBackups::folder() const
{
    return QFileInfo(m_dataFile).absolutePath() + u"/backups"_s;
}

std::vector<LibraryBackups::Entry> LibraryBackups::entries() const
{
    const QString name = QFileInfo(m_dataFile).fileName();
    // The data file's name is escaped so that its dots match only dots; group 1 is the time and
    // group 2 the optional number added by freeName.
    static const QString pattern = u"^%1\\.(\\d{8}-\\d{6})(?:-(\\d+))?$"_s;
    const QRegularExpression form(pattern.arg(QRegularExpression::escape(name)));
    std::vector<std::pair<Entry, int>> found;
    const QDir dir(folder());
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = form.match(file);
        if (!match.hasMatch())
            continue;
        const QDateTime time = QDateTime::fromString(match.captured(1), kTimeFormat);
        if (time.isValid())
            found.push_back({Entry {dir.filePath(file), time}, match.captured(2).toInt()});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Newest first; within one second the higher suffix was made later and comes first, so -2
        // precedes the unnumbered name, whose missing group reads as 0.
        return a.first.time != b.first.time ? a.first.time > b.first.time : a.second > b.second;
    });
    std::vector<Entry> result;
    result.reserve(found.size());
    for (auto& [entry, number] : found)
        result.push_back(std::move(entry));
    return result;
}

std::vector<LibraryBackup> LibraryBackups::list() const
{
    std::vector<LibraryBackup> backups;
    for (const Entry& entry : entries()) {
        LibraryBackup backup {entry.path, entry.time};
        // A backup that cannot be opened or read through is left out here, though entries() and
        // prune still see it.
        if (countRecords(entry.path, backup.books, backup.chapters))
            backups.push_back(backup);
    }
    return backups;
}

QDateTime LibraryBackups::newestTime() const
{
    const std::vector<Entry> all = entries();
    return all.empty() ? QDateTime() : all.front().time;
}

QString LibraryBackups::newBackupPath(const QDateTime& now) const
{
    return freeName(folder(), QFileInfo(m_dataFile).fileName() + u'.' + now.toString(kTimeFormat));
}

QString LibraryBackups::unreadCopyPath(const QDateTime& now) const
{
    const QFileInfo data(m_dataFile);
    return freeName(data.absolutePath(), data.fileName() + u".unread-"_s + now.toString(kTimeFormat));
}

std::optional<QString> LibraryBackups::moveAside(const QDateTime& now, QString* error) const
{
    const QString aside = unreadCopyPath(now);
    if (QDir().rename(m_dataFile, aside))
        return aside;
    if (error)
        *error = tr("%1 could not be moved to %2").arg(m_dataFile, aside);
    return std::nullopt;
}

bool LibraryBackups::isDailyBackupDue(const QDateTime& now) const
{
    const QDateTime newest = newestTime();
    // A newest backup from 23 hours ago is not due and one from 25 hours ago is; one dated after
    // now is due, so a clock set back cannot stop daily backups.
    return !newest.isValid() || newest > now || newest.secsTo(now) >= 24 * 60 * 60;
}

void LibraryBackups::prune(const QDateTime& now) const
{
    const std::vector<Entry> all = entries();
    const QDate today = now.date();
    std::set<QDate> daysSeen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QDate day = all[i].time.date();
        // daysTo(today) < kKeepDays covers today and the six days before it.
        const bool recentDay = day <= today && day.daysTo(today) < kKeepDays;
        // Newest first, so the first of a day seen is that day's newest.
        const bool newestOfDay = recentDay && daysSeen.insert(day).second;
        // Past the first ten by position, a backup survives only as the newest of a recent day;
        // one from eight days ago goes. A failed removal is ignored.
        if (i < std::size_t(kKeepNewest) || newestOfDay)
            continue;
        QFile::remove(all[i].path);
    }
}

bool LibraryBackups::restore(
    const QString& backup, bool currentIsClean, const QDateTime& now, QString* keptAs, QString* error) const
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo source(backup);
    // canonicalFilePath is empty for a missing file, so without exists() two missing paths would
    // compare equal.
    if (source.canonicalFilePath() == QFileInfo(m_dataFile).canonicalFilePath() && source.exists())
        return fail(tr("%1 is the library file itself").arg(backup));
    {
        // The parsed copy only proves that the backup reads completely; it is freed before the
        // bytes are copied.
        Library check;
        const DataFileReport report = LibraryDataFile::readFile(backup, check);
        if (!report.wasRead())
            return fail(report.describe());
        if (!report.isClean())
            return fail(tr("%1 is not a library file that reads completely: %2").arg(backup, report.describe()));
    }
    // The copy is of raw bytes, not rewritten from the parsed library, so the backup lands exactly
    // as it was.
    QFile bytes;
    QString reason;
    if (!RegularFile::open(bytes, backup, LibraryDataFile::maxFileBytes(), &reason))
        return fail(reason);

    KeepPrevious keep;
    QString movedAside;
    const QFileInfo current(m_dataFile);
    // Three cases: something that is not a regular file is renamed away first; an existing file is
    // kept by the save; a missing file leaves keep.path empty.
    if (current.exists() && !current.isFile()) {
        // No file at all (a folder): moved out of the way as it is.
        const std::optional<QString> aside = moveAside(now, error);
        if (!aside)
            return false;
        movedAside = *aside;
    } else if (current.exists() && (!currentIsClean || current.size() > 0)) {
        // An empty library is not worth a backup.
        keep = KeepPrevious {currentIsClean ? newBackupPath(now) : unreadCopyPath(now), true};
    }
    const bool saved = saveFileAtomically(
        m_dataFile, [&bytes](QIODevice& device) { return copyContent(bytes, device); }, &reason, keep);
    // The old content was renamed already, so the message says where it is.
    if (!saved && !movedAside.isEmpty())
        return fail(tr("%1 could not be written: %2 (what was there is in %3)").arg(m_dataFile, reason, movedAside));
    if (!saved)
        return fail(tr("%1 could not be replaced: %2").arg(m_dataFile, reason));
    if (keptAs)
        *keptAs = movedAside.isEmpty() ? keep.path : movedAside;
    // Pruning follows only a backup kept in the folder; an unread copy beside the data file is not
    // among the entries.
    if (currentIsClean && !keep.path.isEmpty())
        prune(now);
    return true;
}

QString LibraryBackups::resolve(const QString& nameOrPath) const
{
    // A bare name that is not a file in the working folder is looked for in the backups folder;
    // anything else is made absolute as it stands.
    if (!nameOrPath.contains(u'/') && !QFileInfo::exists(nameOrPath)) {
        const QString inFolder = folder() + u'/' + nameOrPath;
        if (QFileInfo::exists(inFolder))
            return inFolder;
    }
    return QFileInfo(nameOrPath).absoluteFilePath();
}

bool LibraryBackups::countRecords(const QString& path, qint64& books, qint64& chapters)
{
    QFile file;
    if (!RegularFile::open(file, path, LibraryDataFile::maxFileBytes(), nullptr))
        return false;
    books = 0;
    chapters = 0;
    LineBlockReader blocks(file, 1024 * 1024);
    QByteArrayView block;
    while (blocks.next(block)) {
        books += countLineStarts(block, "<book>");
        chapters += countLineStarts(block, "<chapter>");
    }
    return !blocks.failed();
}
