/*
 * Opens the library's document for a command, under a single-instance lock that waits up to
 * kLockWaitMs. It then finds a book by index or title and loads a book's pronunciation rules,
 * printing failures to the error stream.
 */
#include "cli/common/CommandLibrary.h"

#include "cli/common/LibraryCommandLine.h"
#include "library/DocumentProblems.h"
#include "library/PronunciationFiles.h"
#include "library/PronunciationRules.h"

#include <QTextStream>

namespace {

// How long a command waits for another one to finish with the library.
constexpr int kLockWaitMs = 2000;

} // namespace

CommandLibrary::CommandLibrary(const DocumentPaths& paths, QTextStream& err)
    : m_err(err)
    , m_lock(QLatin1String(kSingleInstanceLockName), kLockWaitMs)
    , m_prompt(err)
{
    // Without the lock, no document is created.
    if (!m_lock.isOnlyInstance()) {
        err << tr("Quillomat is running (or another command is changing the library): close it and try again.") << '\n';
        return;
    }
    auto document = std::make_unique<Document>(m_prompt, nullptr, paths);
    reportDocumentProblemsTo(*document, m_prompt);
    LibraryCommandLine::reportKeptAside(*document, err);
    // The document is kept unless reading failed. If the failure's report says the file was not
    // read at all, the unreadable-file hint is added.
    if (document->readDataFile() != Document::ReadOutcome::Failed)
        m_document = std::move(document);
    else if (document->dataFileReport() && !document->dataFileReport()->wasRead())
        err << LibraryCommandLine::unreadableHint() << '\n';
}

int CommandLibrary::findBook(const QString& text)
{
    const std::vector<Book>& books = m_document->library().books;
    bool ok = false;
    int bookIndex = text.toInt(&ok);
    // An in-range number wins. For example, "7" with 5 books becomes -1 and falls back to the
    // title search, where the first exact match is taken.
    if (!ok || bookIndex < 0 || bookIndex >= int(books.size()))
        bookIndex = -1;
    for (int b = 0; bookIndex < 0 && b < int(books.size()); ++b) {
        if (books[size_t(b)].bk_title == text)
            bookIndex = b;
    }
    if (bookIndex < 0)
        m_err << tr("No book \"%1\": give its index or title as \"list\" prints them.").arg(text) << '\n';
    return bookIndex;
}

std::optional<PronunciationRules> CommandLibrary::rulesFor(const Book& book)
{
    QString error;
    std::optional<PronunciationRules> rules
        = PronunciationFiles::rulesForBook(m_document->dataFilePath(), book.bk_title, &error);
    // On failure, the message from PronunciationFiles is printed here and nullopt is returned.
    if (!rules)
        m_err << error << '\n';
    return rules;
}
