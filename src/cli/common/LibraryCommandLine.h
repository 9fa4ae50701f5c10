#pragma once

#include <QString>
#include <QStringList>

class Document;
class QTextStream;

// The library commands of the command-line tool: "list" prints the library
// data file; "new-book", "new-chapter", "insert-chapter", "delete-chapter",
// "delete-book", "toc" and "export-html" run the same document operations as
// the desktop program's commands and print what they made; "backups" lists
// the library's backups and "restore-library" puts one back. Commands that
// write refuse while the desktop program runs, and never write at the same
// time as one another.
class LibraryCommandLine final
{
public:
    // True when `command` (the first argument) is one of the library commands.
    static bool isLibraryCommand(const QString& command);

    // Runs a library command; `arguments` start with the command's name.
    // Returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

    // The usage text of the library commands.
    static QString usage();

    // A value as a field of a printed line: trimmed, as a reload reads it back,
    // with backslash, tab, CR and LF written as \\, \t, \r and \n.
    static QString listField(const QString& value);

    // Prints on `err` where the document keeps a data file it did not read
    // completely, when it does.
    static void reportKeptAside(Document& document, QTextStream& err);

    // What a command that cannot read the library says after the reason.
    static QString unreadableHint();

    // The data file the profile names, found without creating or storing anything.
    static QString profileDataFile();
};
