#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// "import-book FILE": reads an EPUB, single-page HTML or PDF book and adds it to
// the library as a new book with one chapter per section, as the desktop
// program's "Import Book" does. Prints the new book's index, then each
// chapter's title; sections left out go to the error stream.
class BookImportCommand final
{
public:
    static bool isBookImportCommand(const QString& command);

    // `arguments` start with the command's name; returns the exit status.
    static int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

    static QString usage();
};
