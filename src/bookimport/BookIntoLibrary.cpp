#include "bookimport/BookIntoLibrary.h"

#include "base/AtomicSave.h"
#include "library/BookCover.h"
#include "library/Document.h"

#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

std::vector<bool> BookIntoLibrary::defaultSelection(const ImportedBook& book, bool all)
{
    std::vector<bool> selected;
    selected.reserve(book.sections.size());
    for (const BookSection& section : book.sections)
        selected.push_back(all || section.keptByDefault());
    return selected;
}

int BookIntoLibrary::add(Document& doc, const ImportedBook& book, const std::vector<bool>& selected,
    const QString& source, const std::function<void(int written, int total)>& progress)
{
    std::vector<ChapterText> chapters;
    for (std::size_t i = 0; i < book.sections.size() && i < selected.size(); ++i) {
        if (selected[i])
            chapters.push_back(ChapterText {book.sections[i].title, book.sections[i].text});
    }
    if (chapters.empty())
        return -1;
    // As "New Book" makes it, with the book's own title and author.
    Book prepared;
    prepared.bk_title = book.title.trimmed().isEmpty() ? doc.newBookTitle() : book.title.simplified();
    prepared.bk_author = book.author.trimmed().isEmpty() ? doc.conf().cnf_user : book.author.simplified();
    prepared.bk_dir = doc.conf().cnf_dir;
    // A page from the import browser is remembered by its address, as "Import
    // This Page" does.
    const QString scheme = QUrl(source).scheme();
    const bool webAddress = scheme == u"http"_s || scheme == u"https"_s;
    const int index
        = doc.addImportedBook(prepared, chapters, webAddress ? source : QFileInfo(source).absoluteFilePath(), progress);
    // The cover goes beside the book's files for its audiobook; a book
    // without one (or of another picture type) simply has none.
    if (index >= 0 && !book.cover.isEmpty()) {
        const Book& added = doc.library().books[size_t(index)];
        const QString path = BookCover::pathFor(doc.folderOfBook(&added), added, book.coverMediaType);
        if (!path.isEmpty())
            saveFileAtomically(path, book.cover);
    }
    return index;
}
