#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One kept version of the library data file.
struct LibraryBackup
{
    QString path;
    QDateTime time; // when it was kept, from its name
    qint64 books = 0;
    qint64 chapters = 0;
};

// The automatic backups of a library data file: earlier versions kept in the
// folder "backups" beside it, each named after the data file and the time it
// was kept ("quill.dat.20261217-203000"). A version is kept only as the save
// that replaces it happens (through the save helper), and only when it was
// read completely; a file that was not read completely is kept beside the
// data file instead ("quill.dat.unread-20261217-203000"), once, before it is
// first written over. Only names of these forms are listed or removed.
class LibraryBackups final
{
    Q_DECLARE_TR_FUNCTIONS(LibraryBackups)

public:
    // The newest versions kept, and besides them the newest of each of the
    // last days.
    static constexpr int kKeepNewest = 10;
    static constexpr int kKeepDays = 7;

    explicit LibraryBackups(QString dataFile);

    QString folder() const;

    // Every backup, newest first, with its books and chapters counted.
    std::vector<LibraryBackup> list() const;
    // True when there is a backup to restore (counts nothing).
    bool hasBackups() const { return newestTime().isValid(); }
    // The time of the newest backup; invalid when there is none.
    QDateTime newestTime() const;

    // A free name for a backup kept at `now`.
    QString newBackupPath(const QDateTime& now) const;
    // A free name beside the data file for its content as it was, not read completely.
    QString unreadCopyPath(const QDateTime& now) const;

    // Moves whatever stands at the data file's name (a file that cannot be
    // read, or no file at all) to unreadCopyPath as it is. Its new name, or
    // nothing with `error` filled.
    std::optional<QString> moveAside(const QDateTime& now, QString* error) const;

    // True when a backup kept at most once a day is due: none was kept in
    // the last day (or the newest claims a time still to come).
    bool isDailyBackupDue(const QDateTime& now) const;

    // Removes the backups beyond the newest kKeepNewest that are not the
    // newest of one of the last kKeepDays days (today included).
    void prune(const QDateTime& now) const;

    // Puts the library file at `backup` in place of the data file, byte for
    // byte, after keeping the data file as it is now: as a backup when it was
    // read completely (`currentIsClean`), else beside it as not read
    // completely. The backup must itself read completely. False, with
    // `error` filled, when anything failed; the data file is then unchanged.
    // `keptAs` receives where the replaced file went (empty: there was none).
    bool restore(
        const QString& backup, bool currentIsClean, const QDateTime& now, QString* keptAs, QString* error) const;

    // A backup named on the command line: a path, or the name of a file in the folder.
    QString resolve(const QString& nameOrPath) const;

    // Counts the books and chapters of a file as this program writes it,
    // without reading their fields.
    static bool countRecords(const QString& path, qint64& books, qint64& chapters);

private:
    struct Entry
    {
        QString path;
        QDateTime time;
    };
    std::vector<Entry> entries() const; // newest first

    QString m_dataFile;
};
