/*
 * Builds cover picture paths from a folder and the book's title, passed through sanitiseFileName,
 * and finds an existing cover by trying the JPEG name before the PNG one.
 */
#include "library/BookCover.h"

#include "library/Book.h"
#include "library/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString coverPath(const QString& folder, const Book& book, const QString& suffix)
{
    // Only the title goes into the name, so two books with the same title in one folder get the
    // same cover path.
    return QDir(folder).filePath(sanitiseFileName(book.bk_title, suffix));
}

} // namespace

QString BookCover::pathFor(const QString& folder, const Book& book, const QString& mediaType)
{
    if (mediaType == u"image/jpeg"_s)
        return coverPath(folder, book, u".cover.jpg"_s);
    if (mediaType == u"image/png"_s)
        return coverPath(folder, book, u".cover.png"_s);
    return {};
}

QString BookCover::find(const QString& folder, const Book& book)
{
    // JPEG is tried first, so when both files exist the .jpg path is returned.
    for (const QString& suffix : {u".cover.jpg"_s, u".cover.png"_s}) {
        const QString path = coverPath(folder, book, suffix);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
