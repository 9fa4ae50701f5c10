/*
 * Runs the library commands that need an answer first. Each delete command copies what identifies
 * the current chapter or book, then builds a dialog whose accepted signal runs the document's
 * operation. It hands that dialog to ask(), which either shows it window-modal and remembers it as
 * pending or, unattended, deletes it at once so the handler never runs. When the answer comes, the
 * handler checks the copy against the library again and does nothing on a mismatch.
 */
#include "gui/shell/LibraryCommands.h"

#include "gui/dialogs/DeleteFilesDialog.h"
#include "library/Document.h"

#include <QFileDialog>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// What identifies a chapter while a question is on show: its place, and its
// files, which no other chapter has.
struct ChosenChapter
{
    int book = -1;
    int chapter = -1;
    QString textFile;
    QString audioFile;
    QString title;

    // True only when the same place still holds a chapter with the same text file, audio file and
    // title; after a chapter is inserted before it, the index points at another chapter and
    // nothing is deleted, since the chapter is not searched for at a new place.
    bool isAt(const Document& document) const
    {
        const std::vector<Book>& books = document.library().books;
        if (book < 0 || book >= int(books.size()))
            return false;
        const std::vector<Chapter>& chapters = books[size_t(book)].chapters;
        if (chapter < 0 || chapter >= int(chapters.size()))
            return false;
        const Chapter& record = chapters[size_t(chapter)];
        return record.ch_input_txt == textFile && record.ch_output_file == audioFile && record.ch_title == title;
    }
};

} // namespace

LibraryCommands::LibraryCommands(Document& document, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_window(window)
{
}

bool LibraryCommands::ask(QDialog* dialog, const QString& what)
{
    // Tested on each call, unlike the prompt's flag read once; only the exact value 1 counts.
    if (qEnvironmentVariable("QUILLOMAT_NONINTERACTIVE") == u"1"_s) {
        std::fprintf(stderr, "Quillomat: %s\n", qPrintable(what));
        std::fflush(stderr);
        // The dialog was never shown, so its accepted or fileSelected handler never runs, and
        // deleting it also drops those connections.
        delete dialog;
        return false;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // m_pending is a guarded pointer and turns null once the dialog deletes itself on close.
    m_pending = dialog;
    dialog->open();
    return true;
}

void LibraryCommands::newChapter()
{
    if (!m_document.appendNewChapter())
        m_document.prompt().message(tr("Please Select a book the new chapter will belong to."));
}

void LibraryCommands::insertNewChapter()
{
    if (!m_document.insertNewChapter())
        m_document.prompt().message(tr("Please Select a book the new chapter will belong to."));
}

void LibraryCommands::deleteChapter()
{
    Chapter* chapter = m_document.currentChapter();
    if (!chapter) {
        m_document.prompt().message(tr("Please Select a book  and chapter to be deleted."));
        return;
    }
    // Copied now, so the answer acts on this chapter even if the selection moves while the
    // question is on show.
    const ChosenChapter chosen {m_document.currentBookIndex(), m_document.currentChapterIndex(), chapter->ch_input_txt,
        chapter->ch_output_file, chapter->ch_title};
    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Chapter;
    request.textFile = chosen.textFile;
    request.audioFile = chosen.audioFile;
    auto* dialog = new DeleteFilesDialog(request, m_window);
    // The file choice is read from the dialog inside its own accepted signal.
    connect(dialog, &QDialog::accepted, this, [this, dialog, chosen] {
        // The library may have changed while the question was on show: the
        // chapter is deleted only where it still is.
        if (chosen.isAt(m_document))
            m_document.deleteChapterWithFiles(chosen.book, chosen.chapter, dialog->choice());
    });
    ask(dialog, tr("Delete Chapter asks which files to delete; unattended, nothing is deleted."));
}

void LibraryCommands::deleteBook()
{
    const Book* book = m_document.currentBook();
    if (!book) {
        m_document.prompt().message(tr("Please Select a book to be deleted."));
        return;
    }
    const int index = m_document.currentBookIndex();
    // A book has no file of its own: its title, folder and first chapter tell it apart.
    const Book identity = book->copyWithoutChapters();
    // An empty book contributes an empty first text file, so two empty books with equal details
    // compare as the same.
    const QString firstText = book->chapters.empty() ? QString() : book->chapters.front().ch_input_txt;
    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Book;
    auto* dialog = new DeleteFilesDialog(request, m_window);
    connect(dialog, &QDialog::accepted, this, [this, dialog, index, identity, firstText] {
        const Book* now = m_document.library().bookAt(index);
        // Any of the three differences, a book no longer at the index included, ends the command
        // without deleting anything.
        if (!now || now->copyWithoutChapters() != identity
            || (now->chapters.empty() ? QString() : now->chapters.front().ch_input_txt) != firstText)
            return;
        const DeleteFilesChoice choice = dialog->choice();
        m_document.deleteBookAt(index, choice.deleteText, choice.deleteAudio);
    });
    ask(dialog, tr("Delete Book asks which files to delete; unattended, nothing is deleted."));
}

void LibraryCommands::exportToHtml()
{
    auto* dialog = new QFileDialog(m_window, tr("Export To Html"), QString(), tr("Html Files (*.html *.htm)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix, such as "notes", is saved as "notes.html".
    dialog->setDefaultSuffix(u"html"_s);
    dialog->setObjectName(u"exportHtmlDialog"_s);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty())
            m_document.exportToHtml(path);
    });
    ask(dialog, tr("Export To Html asks where to save the page; unattended, nothing is exported."));
}
