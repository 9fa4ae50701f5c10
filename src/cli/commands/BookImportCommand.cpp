/*
 * Implements "import-book". parse turns the argument list into an Arguments record and returns an
 * error message rather than a flag. import then reads the whole book, chooses which sections to
 * keep, and only after that opens the library and adds the book. run prints any parse error and
 * otherwise calls import, then flushes both streams and returns the status. On success `out` gets
 * the new book's index and then one chapter title per line, while `err` gets a "left out" line for
 * each section that was dropped.
 */
#include "cli/commands/BookImportCommand.h"

#include "bookimport/BookImporter.h"
#include "bookimport/BookIntoLibrary.h"
#include "cli/common/CommandLibrary.h"
#include "cli/common/LibraryCommandLine.h"
#include "library/Document.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Upper bound for --level; the same constant fills the error text, so the message and the check
// always agree.
constexpr int kDeepestLevel = 6;

struct Arguments
{
    QString file;
    QString title;
    QString library;
    QString conf;
    bool all = false;
    bool captions = false;
    // Stays 0 unless --level gave a value from 1 to kDeepestLevel; it is passed on unchanged as
    // the split level.
    int level = 0;
};

// The value of an option given as "--name value" or "--name=value".
bool takeValue(const QStringList& arguments, qsizetype& i, const QString& name, QString& value)
{
    const QString& argument = arguments[i];
    if (argument == name) {
        // A name given last with no value returns false. parse then falls through to its
        // unknown-option branch, which says the option "needs a value".
        if (i + 1 >= arguments.size())
            return false;
        // Advances `i` past the value, so parse's loop does not read the value again as a file
        // name.
        value = arguments[++i];
        return true;
    }
    // Needs the '=' right after the name, so "--titles" does not match "--title". "--title="
    // yields an empty value.
    if (argument.startsWith(name + u'=')) {
        value = argument.mid(name.size() + 1);
        return true;
    }
    return false;
}

std::optional<QString> parse(const QStringList& arguments, Arguments& parsed)
{
    // Starts at 1, skipping the command's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString value;
        if (argument == u"--all"_s) {
            parsed.all = true;
        } else if (argument == u"--captions"_s) {
            parsed.captions = true;
        } else if (takeValue(arguments, i, u"--title"_s, value)) {
            parsed.title = value;
        } else if (takeValue(arguments, i, u"--level"_s, value)) {
            bool ok = false;
            parsed.level = value.toInt(&ok);
            if (!ok || parsed.level < 1 || parsed.level > kDeepestLevel)
                return QCoreApplication::translate("BookImportCommand", "--level takes a navigation depth from 1 to %1")
                    .arg(kDeepestLevel);
        } else if (takeValue(arguments, i, u"--library"_s, value) || takeValue(arguments, i, u"--conf"_s, value)) {
            if (value.isEmpty())
                return QCoreApplication::translate("BookImportCommand", "%1 needs a file")
                    .arg(argument.section(u'=', 0, 0));
            (argument.startsWith(u"--library"_s) ? parsed.library : parsed.conf) = QFileInfo(value).absoluteFilePath();
        } else if (argument.startsWith(u"--"_s) && argument.size() > 2) {
            return QCoreApplication::translate(
                "BookImportCommand", "import-book does not take %1 (or it needs a value)")
                .arg(argument);
        } else if (parsed.file.isEmpty()) {
            parsed.file = argument;
        } else {
            return QCoreApplication::translate("BookImportCommand", "import-book takes one book file");
        }
    }
    if (parsed.file.isEmpty())
        return QCoreApplication::translate("BookImportCommand", "import-book needs a book file\n%1")
            .arg(BookImportCommand::usage());
    return std::nullopt;
}

int import(const Arguments& args, QTextStream& out, QTextStream& err)
{
    // The book is read completely before anything is locked or written.
    BookImportOptions options;
    options.splitLevel = args.level;
    options.captions = args.captions;
    BookImportResult result = BookImporter::importFile(args.file, options);
    if (!result.ok()) {
        err << result.error << '\n';
        return 1;
    }
    ImportedBook& book = result.book;
    // A title that is blank after trimming keeps the imported title; otherwise the value is stored
    // untrimmed.
    if (!args.title.trimmed().isEmpty())
        book.title = args.title;
    const std::vector<bool> selected = BookIntoLibrary::defaultSelection(book, args.all);
    // defaultSelection gives one flag per section. If no flag is true, there is nothing to import
    // unless --all is given.
    if (std::find(selected.begin(), selected.end(), true) == selected.end()) {
        err << QCoreApplication::translate(
            "BookImportCommand", "Every part of the book is front or back matter; use --all to import it anyway.")
            << '\n';
        return 1;
    }

    const QString dataPath = args.library.isEmpty() ? LibraryCommandLine::profileDataFile() : args.library;
    CommandLibrary opened(DocumentPaths {dataPath, args.conf}, err);
    if (!opened.isOpen())
        return 1;
    Document& doc = opened.document();
    const int index = BookIntoLibrary::add(doc, book, selected, args.file);
    // Fails when add returns no index, when the prompt collected any message, or when the document
    // still reports unsaved changes after the add.
    if (index < 0 || opened.prompt().messageCount() > 0 || doc.hasUnsavedChanges())
        return 1;

    out << index << '\n';
    // The index is known to be non-negative here, so the cast keeps its value.
    for (const Chapter& chapter : doc.library().books[std::size_t(index)].chapters)
        out << chapter.ch_title << '\n';
    // `selected` is read in step with book.sections, so it must hold one flag per section.
    for (std::size_t i = 0; i < book.sections.size(); ++i) {
        if (!selected[i])
            err << QCoreApplication::translate("BookImportCommand", "left out: %1 (%2 words)")
                       .arg(book.sections[i].title)
                       .arg(book.sections[i].wordCount)
                << '\n';
    }
    return 0;
}

} // namespace

bool BookImportCommand::isBookImportCommand(const QString& command)
{
    return command == u"import-book"_s;
}

QString BookImportCommand::usage()
{
    return QCoreApplication::translate("BookImportCommand",
        "Book import:\n"
        "  import-book FILE [--all] [--captions] [--title T] [--level N]\n"
        "                                         add an EPUB, single-page HTML or PDF book as a new book,\n"
        "                                         one chapter per section; prints the book's index and\n"
        "                                         its chapter titles, and a \"left out:\" line for each\n"
        "                                         section left out. Left out by default: title pages,\n"
        "                                         contents, lists of illustrations, copyright pages and\n"
        "                                         the like, and the header (\"library header\") and\n"
        "                                         licence (\"licence\") of free e-text library books;\n"
        "                                         --all keeps them. Picture captions and credit lines\n"
        "                                         are not read; --captions keeps them. --level N splits\n"
        "                                         at the book's contents entries down to depth N;\n"
        "                                         --title sets the book's title. Takes --library and\n"
        "                                         --conf as above.\n");
}

int BookImportCommand::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    Arguments args;
    // Stays 1 when parsing fails.
    int status = 1;
    if (const std::optional<QString> error = parse(arguments, args))
        err << *error << '\n';
    else
        status = import(args, out, err);
    out.flush();
    err.flush();
    return status;
}
