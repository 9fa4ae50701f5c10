#pragma once

#include "library/PronunciationRules.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// Where the pronunciation rules live: one list for every book in the program's
// data folder, and one list per book in a "pronunciation" folder beside the
// library's data file, named after the book's title (the library's data file
// has no place for them). A book's rules come before the global ones.
class PronunciationFiles final
{
    Q_DECLARE_TR_FUNCTIONS(PronunciationFiles)

public:
    static QString globalFile();
    static QString bookFile(const QString& libraryFile, const QString& bookTitle);

    // The rules to speak a chapter of the book titled `bookTitle` with: the
    // book's, the global ones, then the built-in ones when switched on (an
    // empty title: no book's rules). A bad rule file gives nothing and a
    // message naming the file and line.
    static std::optional<PronunciationRules> rulesForBook(
        const QString& libraryFile, const QString& bookTitle, QString* error);

    // Moves a book's rules when the book is renamed; true when there was
    // nothing to move or the move worked.
    static bool renameBook(const QString& libraryFile, const QString& oldTitle, const QString& newTitle);
};
