#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// What a read of the library data file found besides the books it read. The
// reader keeps every book and chapter it can, and notes what it could not
// place: writing the library back would lose those bytes, so a file that is
// not clean is never replaced before its original content is kept.
struct DataFileReport
{
    Q_DECLARE_TR_FUNCTIONS(DataFileReport)

public:
    enum class Status {
        Clean, // every line was placed: writing the library back loses nothing
        Damaged, // read, but some lines were left out (see below)
        Unreadable, // nothing was read: the file could not be opened or read
        TooLarge, // nothing was read: the file is larger than the reader takes
    };

    Status status = Status::Clean;
    // Lines that belong to no book or chapter: not blank, not the shelf lines,
    // or a second title that would drop the book before it.
    qint64 unplacedLines = 0;
    qint64 firstUnplacedLine = 0; // its number, counted from 1
    bool cutOff = false; // the file ends inside a book or chapter
    // The file opens the library ("<shelf>") but ends before closing it: cut
    // off between two books, as a file half copied can be.
    bool endMissing = false;
    QString reason; // why it could not be read (Unreadable, TooLarge)

    bool isClean() const { return status == Status::Clean; }
    // True when the books were read (the file may still be damaged).
    bool wasRead() const { return status == Status::Clean || status == Status::Damaged; }

    // Notes an unplaced line; sets Damaged.
    void addUnplacedLine(qint64 lineNumber);
    // Notes the end of the file inside a book or chapter; sets Damaged.
    void addCutOff();
    // Notes the end of the file before the library's end; sets Damaged.
    void addEndMissing();

    // What was wrong, for a message: "line 12 belongs to no book or chapter
    // (and 3 more lines); the file ends inside a book". Empty when clean.
    QString describe() const;

private:
    void markDamaged();
};
