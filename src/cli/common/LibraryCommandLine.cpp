/*
 * Parses and runs the library commands of the command-line tool. run checks the arguments with
 * parse against the kCommands table and picks the data file, from --library or else the profile.
 * It sends list and backups to read-only paths, restore-library to the backup code, and every
 * other command to change. change opens a Document under the single-instance lock, makes the named
 * record current and calls the matching document operation. Output lines are tab-separated with
 * fields escaped by listField, and any failure gives status 1.
 */
#include "cli/common/LibraryCommandLine.h"

#include "base/ProgramFiles.h"
#include "base/RegularFile.h"
#include "base/SingleInstance.h"
#include "cli/common/ConsolePrompt.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/LibraryBackups.h"
#include "library/LibraryDataFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How long a writing command waits for another one to finish.
constexpr int kLockWaitMs = 2000;

// The parsed command line: the command name, the positional arguments in order, and absolute paths
// for --library and --conf, which are empty when not given. text and audio are set only for
// commands that accept those flags.
struct Arguments
{
    QString command;
    QStringList positional;
    QString library;
    QString conf;
    bool text = false;
    bool audio = false;
};

// How a command's arguments are checked: positionals is the exact count required, and fileFlags
// lets --text and --audio through instead of refusing them.
struct CommandShape
{
    const char* name;
    int positionals;
    bool fileFlags; // takes --text and --audio
};

// findCommand and isLibraryCommand go by this table alone. A name added here reaches change unless
// run handles it first, so change needs a branch for it.
constexpr CommandShape kCommands[] = {
    {"list", 0, false},
    {"new-book", 0, false},
    {"new-chapter", 1, false},
    {"insert-chapter", 2, false},
    {"delete-chapter", 2, true},
    {"delete-book", 1, true},
    {"toc", 1, false},
    {"export-html", 1, false},
    {"backups", 0, false},
    {"restore-library", 1, false},
};

// Linear search by exact, case-sensitive name; null for any name not in kCommands.
const CommandShape* findCommand(const QString& name)
{
    for (const CommandShape& shape : kCommands) {
        if (name == QLatin1String(shape.name))
            return &shape;
    }
    return nullptr;
}

// Parses the arguments; an error text when they are not right.
std::optional<QString> parse(const QStringList& arguments, Arguments& parsed)
{
    parsed.command = arguments.value(0);
    const CommandShape* shape = findCommand(parsed.command);
    if (!shape)
        return QCoreApplication::translate("LibraryCommandLine", "unknown command \"%1\"").arg(parsed.command);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString* target = nullptr;
        QString value;
        // Both the two-argument form and the = form are accepted; a later occurrence of the same
        // option replaces an earlier one.
        if (argument == u"--library"_s || argument == u"--conf"_s) {
            if (i + 1 >= arguments.size())
                return QCoreApplication::translate("LibraryCommandLine", "%1 needs a file").arg(argument);
            target = argument == u"--library"_s ? &parsed.library : &parsed.conf;
            value = arguments[++i];
        } else if (argument.startsWith(u"--library="_s)) {
            target = &parsed.library;
            // 10 is the length of "--library=", so "--library=a.dat" leaves "a.dat"; likewise 7
            // for "--conf=" below.
            value = argument.mid(10);
        } else if (argument.startsWith(u"--conf="_s)) {
            target = &parsed.conf;
            value = argument.mid(7);
        } else if (shape->fileFlags && argument == u"--text"_s) {
            parsed.text = true;
            continue;
        } else if (shape->fileFlags && argument == u"--audio"_s) {
            parsed.audio = true;
            continue;
        } else if (argument.startsWith(u"--"_s) && argument.size() > 2) {
            return QCoreApplication::translate("LibraryCommandLine", "%1 does not take %2")
                .arg(parsed.command, argument);
        } else {
            parsed.positional.append(argument);
            continue;
        }
        // Catches "--library=" with nothing after it and an empty next argument. Taking the
        // section before the first = names the option without its value in the message.
        if (value.isEmpty())
            return QCoreApplication::translate("LibraryCommandLine", "%1 needs a file")
                .arg(argument.section(u'=', 0, 0));
        *target = QFileInfo(value).absoluteFilePath();
    }
    // Counted only after all options are taken out, so options may come before, between or after
    // the positionals. Too few or too many both print the usage text.
    if (parsed.positional.size() != shape->positionals)
        return QCoreApplication::translate("LibraryCommandLine", "%1 takes %2 argument(s)\n%3")
            .arg(parsed.command)
            .arg(shape->positionals)
            .arg(LibraryCommandLine::usage());
    return std::nullopt;
}

} // namespace

// Reads FILES/FNAME_DATA from the profile. A stored value equal to the bare default name counts as
// unset, so the path falls back to a file under the writable generic data location.
QString LibraryCommandLine::profileDataFile()
{
    const QString stored = openProfile()->value(u"FILES/FNAME_DATA"_s).toString();
    if (!stored.isEmpty() && stored != u"quill.dat"_s)
        return stored;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quillomat/quill.dat"_s;
}

namespace {

// One "B" line: the index, then bk_title, bk_author, bk_dir and chNamePrefix, each escaped by
// listField, joined by tabs.
QString bookLine(const Book& book, int bookIndex)
{
    return QStringList {u"B"_s, QString::number(bookIndex), LibraryCommandLine::listField(book.bk_title),
        LibraryCommandLine::listField(book.bk_author), LibraryCommandLine::listField(book.bk_dir),
        LibraryCommandLine::listField(book.chNamePrefix)}
        .join(u'\t');
}

// One "C" line: the book and chapter indices, then every field Chapter::fields lists, read through
// its member pointer. A field added there appears in list output without a change here.
QString chapterLine(const Chapter& chapter, int bookIndex, int chapterIndex)
{
    QStringList fields {u"C"_s, QString::number(bookIndex), QString::number(chapterIndex)};
    for (const Chapter::Field& field : Chapter::fields())
        fields.append(LibraryCommandLine::listField(chapter.*field.member));
    return fields.join(u'\t');
}

// The path and the report's reason, each on its own line, followed by the same advice
// unreadableHint gives.
QString readErrorText(const QString& path, const DataFileReport& report)
{
    return QCoreApplication::translate("LibraryCommandLine", "File Read Error: Could not access %1").arg(path) + u'\n'
        + report.reason + u'\n'
        + QCoreApplication::translate("LibraryCommandLine",
            "Nothing is written over it; \"backups\" lists the backups that \"restore-library\" can put back.");
}

// Reads the library without creating or changing anything. Nothing (and no
// error) when the file does not exist. A file not read completely is read as
// far as it goes, with a warning.
std::optional<Library> readLibrary(const QString& path, QTextStream& err)
{
    Library library;
    // A missing file gives an empty library, so list prints nothing and succeeds.
    if (!QFileInfo::exists(path))
        return library;
    const DataFileReport report = LibraryDataFile::readFile(path, library);
    if (!report.wasRead()) {
        err << readErrorText(path, report) << '\n';
        return std::nullopt;
    }
    // wasRead and isClean are separate checks: a partly read file still lists what was read, and
    // only an unread one fails the command.
    if (!report.isClean()) {
        err << QCoreApplication::translate("LibraryCommandLine", "Warning: %1 was not read completely: %2.")
                   .arg(path, report.describe())
            << '\n';
    }
    return library;
}

// Accepts only a base-ten integer in [0, count). With count 3, "2" gives 2 while "3", "-1" or "x"
// print the error. With count 0 every text fails, which change uses to report that there is no
// library.
std::optional<int> parseIndex(const QString& text, int count, const char* what, QTextStream& err)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    if (!ok || index < 0 || index >= count) {
        // Singular wording when count is 1. %1 is the record's kind, %2 the text given and %3 the
        // count.
        const QString message = count == 1
            ? QCoreApplication::translate(
                "LibraryCommandLine", "No %1 %2: there is %3 %1 (indices start at 0, as \"list\" prints them)")
            : QCoreApplication::translate(
                "LibraryCommandLine", "No %1 %2: there are %3 %1s (indices start at 0, as \"list\" prints them)");
        err << message.arg(QLatin1String(what), text, QString::number(count)) << '\n';
        return std::nullopt;
    }
    return index;
}

// Takes no lock and writes nothing. Prints each book and then that book's chapters, in stored
// order.
int list(const QString& path, QTextStream& out, QTextStream& err)
{
    const std::optional<Library> library = readLibrary(path, err);
    if (!library)
        return 1;
    for (std::size_t b = 0; b < library->books.size(); ++b) {
        const Book& book = library->books[b];
        out << bookLine(book, int(b)) << '\n';
        for (std::size_t c = 0; c < book.chapters.size(); ++c)
            out << chapterLine(book.chapters[c], int(b), int(c)) << '\n';
    }
    return 0;
}

// Returns true, after saying so, when `lock` did not become the only instance. Callers keep the
// lock in a local that lives until they return, so it is held for the whole write.
bool refusedByLock(const SingleInstance& lock, QTextStream& err)
{
    if (lock.isOnlyInstance())
        return false;
    err << QCoreApplication::translate("LibraryCommandLine",
        "Quillomat is running (or another command is changing the library): close it and try again.")
        << '\n';
    return true;
}

// Takes no lock and writes nothing. Prints one line per backup, in the order LibraryBackups::list
// gives them: the time to the second, book count, chapter count and path.
int listBackups(const QString& dataPath, QTextStream& out)
{
    for (const LibraryBackup& backup : LibraryBackups(dataPath).list()) {
        out << backup.time.toString(u"yyyy-MM-dd HH:mm:ss"_s) << '\t' << backup.books << '\t' << backup.chapters << '\t'
            << backup.path << '\n';
    }
    return 0;
}

int restoreLibrary(const QString& dataPath, const QString& backupName, QTextStream& out, QTextStream& err)
{
    // Held until return, so no other writing command or the desktop program can open the data file
    // while it is being replaced.
    const SingleInstance lock(QLatin1String(kSingleInstanceLockName), kLockWaitMs);
    if (refusedByLock(lock, err))
        return 1;
    const LibraryBackups backups(dataPath);
    // The argument may be a backup file or a name as "backups" lists it. resolve gives the path
    // that is printed on success.
    const QString backup = backups.resolve(backupName);
    // How the file that is replaced is kept depends on whether it reads completely.
    bool currentIsClean = true;
    if (QFileInfo::exists(dataPath)) {
        // Read into a throwaway Library only to learn whether it reads completely; its content is
        // not used.
        Library current;
        currentIsClean = LibraryDataFile::readFile(dataPath, current).isClean();
    }
    QString keptAs;
    QString error;
    if (!backups.restore(backup, currentIsClean, QDateTime::currentDateTime(), &keptAs, &error)) {
        err << QCoreApplication::translate("LibraryCommandLine", "The library was not restored: %1").arg(error) << '\n';
        return 1;
    }
    out << "restored\t" << backup << '\n';
    // keptAs is filled only when restore kept the replaced file somewhere, so the "kept" line
    // appears only then.
    if (!keptAs.isEmpty())
        out << "kept\t" << keptAs << '\n';
    return 0;
}

// Runs every writing command except restore-library: lock, open the Document, check the indices,
// make the record current, run the operation, then report. lock is declared before doc, so it is
// released only after doc has been destroyed.
int change(const Arguments& args, const QString& dataPath, QTextStream& out, QTextStream& err)
{
    const SingleInstance lock(QLatin1String(kSingleInstanceLockName), kLockWaitMs);
    if (refusedByLock(lock, err))
        return 1;

    // export-html's positional is a file, not a book, and new-book has no positional. Every other
    // command here takes a book index first.
    const bool namesBook = args.command != u"new-book"_s && args.command != u"export-html"_s;
    if (namesBook && !QFileInfo::exists(dataPath)) {
        // With no data file there are no books. parseIndex with count 0 prints the "No book"
        // message for whatever was given, and nothing is created.
        parseIndex(args.positional[0], 0, "book", err); // no library, no book: says so
        return 1;
    }
    // The Document and its problem reporting speak through this prompt, so each message they raise
    // is counted and makes the command end with status 1.
    ConsolePrompt prompt(err);
    Document doc(prompt, nullptr, DocumentPaths {dataPath, args.conf});
    reportDocumentProblemsTo(doc, prompt);
    LibraryCommandLine::reportKeptAside(doc, err);
    if (doc.readDataFile() == Document::ReadOutcome::Failed) {
        // The hint is added only when the data file exists; a missing one just fails.
        if (QFileInfo::exists(dataPath))
            err << LibraryCommandLine::unreadableHint() << '\n';
        return 1;
    }
    // The indices are checked against the library read before anything is written.
    int book = -1;
    int chapter = -1;
    if (namesBook) {
        const std::vector<Book>& books = doc.library().books;
        const std::optional<int> index = parseIndex(args.positional[0], int(books.size()), "book", err);
        // Starts at -1 for commands with one positional, so setCurrent gets no chapter. A failed
        // chapter check leaves it empty.
        std::optional<int> chapterIndex = -1;
        if (index && args.positional.size() > 1) {
            const int chapters = int(books[std::size_t(*index)].chapters.size());
            chapterIndex = parseIndex(args.positional[1], chapters, "chapter", err);
        }
        // A bad book or chapter index ends the command, after skipWriteAtExit, before any
        // operation runs.
        if (!index || !chapterIndex) {
            doc.skipWriteAtExit();
            return 1;
        }
        book = *index;
        chapter = *chapterIndex;
    }
    // As a click in the library tree: the record becomes current.
    doc.setCurrent(book, chapter);

    QString made;
    // made holds the line printed on success. For new-book it is the new current book's line, with
    // the index at which the Document put it.
    if (args.command == u"new-book"_s) {
        doc.onNewBook();
        if (const Book* current = doc.currentBook())
            made = bookLine(*current, doc.currentBookIndex());
    } else if (args.command == u"new-chapter"_s || args.command == u"insert-chapter"_s) {
        // Both work from the record made current above: one appends to book `book`, the other
        // inserts at chapter `chapter`. The printed index is that of the new current chapter.
        if (args.command == u"new-chapter"_s)
            doc.appendNewChapter();
        else
            doc.insertNewChapter();
        if (const Chapter* current = doc.currentChapter())
            made = chapterLine(*current, book, doc.currentChapterIndex());
    } else if (args.command == u"delete-chapter"_s) {
        // The line is built before the deletion, while the record still exists. The --text and
        // --audio flags are passed on for the chapter's files.
        made = u"deleted\t"_s + chapterLine(*doc.currentChapter(), book, chapter);
        doc.deleteChapterWithFiles(book, chapter, DeleteFilesChoice {args.text, args.audio});
    } else if (args.command == u"delete-book"_s) {
        made = u"deleted\t"_s + bookLine(*doc.currentBook(), book);
        doc.deleteBookAt(book, args.text, args.audio);
    } else if (args.command == u"toc"_s) {
        // A book without chapters is reported, but the command exits with status 0 and makes no
        // table.
        if (doc.chapterCount() == 0) {
            err << QCoreApplication::translate(
                "LibraryCommandLine", "Book %1 has no chapters: no table of contents is made.")
                       .arg(book)
                << '\n';
            return 0;
        }
        doc.onCreateTableOfContents();
        // Prints the book's first chapter as it is after the operation.
        made = chapterLine(doc.currentBook()->chapters.front(), book, 0);
    } else if (args.command == u"export-html"_s) {
        // Made absolute against the working directory; the same path is printed as the result.
        const QString path = QFileInfo(args.positional[0]).absoluteFilePath();
        doc.exportToHtml(path);
        made = path;
    }
    // Success needs both no message shown and nothing left unsaved. Either one gives status 1 and
    // prints no result line.
    if (prompt.messageCount() > 0 || doc.hasUnsavedChanges())
        return 1;
    out << made << '\n';
    return 0;
}

} // namespace

bool LibraryCommandLine::isLibraryCommand(const QString& command)
{
    return findCommand(command) != nullptr;
}

QString LibraryCommandLine::usage()
{
    return QCoreApplication::translate("LibraryCommandLine",
        "Library commands (indices start at 0, as \"list\" prints them):\n"
        "  list                                   print every book (B) and chapter (C), tab-separated\n"
        "  new-book                               add a book\n"
        "  new-chapter BOOK                       add a chapter at the end of a book\n"
        "  insert-chapter BOOK CHAPTER            insert a chapter in that chapter's place\n"
        "  delete-chapter BOOK CHAPTER [--text] [--audio]   delete a chapter (and its files)\n"
        "  delete-book BOOK [--text] [--audio]    delete a book (and its chapters' files)\n"
        "  toc BOOK                               create or rewrite the book's table of contents\n"
        "  export-html FILE                       write the library as an HTML page\n"
        "  backups                                list the library's backups: time, books, chapters, file\n"
        "  restore-library BACKUP                 put a backup (its file, or its name as listed) in place of\n"
        "                                         the library; the library as it was becomes a backup\n"
        "Options: --library FILE (the library data file), --conf FILE (the configuration file)\n");
}

int LibraryCommandLine::run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    Arguments args;
    // Parse errors are printed and return 1 before any file is touched. dataPath is the --library
    // value, already made absolute by parse, or else the profile's file.
    if (const std::optional<QString> error = parse(arguments, args)) {
        err << *error << '\n';
        err.flush();
        return 1;
    }
    const QString dataPath = args.library.isEmpty() ? profileDataFile() : args.library;
    int status = 0;
    if (args.command == u"list"_s)
        status = list(dataPath, out, err);
    else if (args.command == u"backups"_s)
        status = listBackups(dataPath, out);
    else if (args.command == u"restore-library"_s)
        status = restoreLibrary(dataPath, args.positional[0], out, err);
    else
        status = change(args, dataPath, out, err);
    // Flushed here, whatever branch ran, so everything written reaches its stream before the
    // status is returned.
    out.flush();
    err.flush();
    return status;
}

QString LibraryCommandLine::unreadableHint()
{
    return QCoreApplication::translate("LibraryCommandLine",
        "Nothing is written over it; \"backups\" lists the backups that \"restore-library\" can put back.");
}

void LibraryCommandLine::reportKeptAside(Document& document, QTextStream& err)
{
    // The connection lives as long as `document`, and `err` is captured by reference, so the
    // stream must outlive the document.
    QObject::connect(&document, &Document::dataFileKeptAside,
        [&err](const QString& dataFile, const QString& copy, const QString& why) {
            err << QCoreApplication::translate("LibraryCommandLine",
                "%1 was not read completely (%2), so before it was written its original content was kept in %3")
                       .arg(dataFile, why, copy)
                << '\n';
            err.flush();
        });
}

QString LibraryCommandLine::listField(const QString& raw)
{
    // Trimming comes before escaping, so leading and trailing tabs or newlines are dropped rather
    // than escaped. For example, "  a<TAB>b<LF>" becomes a, a backslash, t, and b.
    const QString value = raw.trimmed();
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        // The backslash itself is doubled, so a reader can tell an escaped tab from a literal
        // backslash followed by t.
        case u'\\':
            escaped += u"\\\\"_s;
            break;
        case u'\t':
            escaped += u"\\t"_s;
            break;
        case u'\r':
            escaped += u"\\r"_s;
            break;
        case u'\n':
            escaped += u"\\n"_s;
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
