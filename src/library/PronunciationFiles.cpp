/*
 * Locates the global rule file and each book's rule file, and joins their rules in this order: the
 * book's, the global ones, then the built-in heading rules when they are switched on. A book's
 * file sits in a pronunciation folder beside the library file, named after the sanitised title
 * with a .tsv suffix.
 */
#include "library/PronunciationFiles.h"

#include "base/ProgramFiles.h"
#include "library/HeadingNumberRules.h"
#include "library/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString PronunciationFiles::globalFile()
{
    return programDataFolder() + u"/pronunciation.tsv"_s;
}

QString PronunciationFiles::bookFile(const QString& libraryFile, const QString& bookTitle)
{
    return QFileInfo(libraryFile).absolutePath() + u"/pronunciation/"_s + sanitiseFileName(bookTitle, u".tsv"_s);
}

std::optional<PronunciationRules> PronunciationFiles::rulesForBook(
    const QString& libraryFile, const QString& bookTitle, QString* error)
{
    // A load failure ends the whole lookup with no rules, and `error` keeps the loader's message.
    std::optional<PronunciationRules> global = PronunciationRules::load(globalFile(), error);
    if (!global)
        return std::nullopt;
    // The built-in rules come last: the user's own say a heading first.
    if (HeadingNumberRules::enabled())
        global = global->followedBy(HeadingNumberRules::list());
    if (bookTitle.isEmpty())
        return global;
    std::optional<PronunciationRules> book = PronunciationRules::load(bookFile(libraryFile, bookTitle), error);
    if (!book)
        return std::nullopt;
    // The book's rules come first, so they change the text before the global and built-in rules
    // see it.
    return book->followedBy(*global);
}

bool PronunciationFiles::renameBook(const QString& libraryFile, const QString& oldTitle, const QString& newTitle)
{
    const QString from = bookFile(libraryFile, oldTitle);
    const QString to = bookFile(libraryFile, newTitle);
    // Titles that sanitise to the same file name, or a book with no rule file, need no move.
    if (from == to || !QFile::exists(from))
        return true;
    // Another book's rules under the new title stay; this book keeps its own file.
    if (QFile::exists(to))
        return false;
    return QFile::rename(from, to);
}
