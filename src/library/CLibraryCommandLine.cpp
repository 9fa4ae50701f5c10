/*
 * Runs the library commands given on the command line. The arguments are checked against a table
 * of command shapes, then the data file is chosen from --library or the profile. "list" reads and
 * prints the library. Every other command takes a single-instance lock and checks its indices
 * against the file. It then loads a document whose dialogs are answered by a console prompt, makes
 * the named book and chapter current, and calls the same handler the interface does. Records print
 * as tab-separated B and C lines.
 */
#include "library/CLibraryCommandLine.h"

#include "app/CSingleInstance.h"
#include "app/ProgramFiles.h"
#include "library/CConsolePrompt.h"
#include "library/CLibraryDataFile.h"
#include "library/CVelmoro_KELDoc.h"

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

// What Parse gathers: the command name, its positional arguments in order, the --library and
// --conf files made absolute, and the two deletion flags.
struct Arguments
{
    QString command;
    QStringList positional;
    QString library;
    QString conf;
    bool text = false;
    bool audio = false;
};

struct CommandShape
{
    const char* name;
    int positionals;
    bool fileFlags; // takes --text and --audio
};

// Each command with its exact number of positional arguments; only the two deletions accept --text
// and --audio.
constexpr CommandShape kCommands[] = {
    {"list", 0, false},
    {"new-book", 0, false},
    {"new-chapter", 1, false},
    {"insert-chapter", 2, false},
    {"delete-chapter", 2, true},
    {"delete-book", 1, true},
    {"toc", 1, false},
    {"export-html", 1, false},
};

const CommandShape* FindCommand(const QString& name)
{
    for (const CommandShape& shape : kCommands) {
        if (name == QLatin1String(shape.name))
            return &shape;
    }
    return nullptr;
}

// Parses the arguments; an error text when they are not right.
std::optional<QString> Parse(const QStringList& arguments, Arguments& parsed)
{
    // An empty argument list gives an empty name, which matches no shape and is reported as an
    // unknown command.
    parsed.command = arguments.value(0);
    const CommandShape* shape = FindCommand(parsed.command);
    if (!shape)
        return u"unknown command \"%1\""_s.arg(parsed.command);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString* target = nullptr;
        QString value;
        // Both "--library FILE" and the joined "--library=FILE" are accepted, and likewise for
        // --conf.
        if (argument == u"--library"_s || argument == u"--conf"_s) {
            if (i + 1 >= arguments.size())
                return u"%1 needs a file"_s.arg(argument);
            target = argument == u"--library"_s ? &parsed.library : &parsed.conf;
            value = arguments[++i];
        } else if (argument.startsWith(u"--library="_s)) {
            target = &parsed.library;
            // 10 is the length of "--library=", so "--library=a.dat" gives "a.dat"; the 7 below is
            // the length of "--conf=".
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
            return u"%1 does not take %2"_s.arg(parsed.command, argument);
        } else {
            parsed.positional.append(argument);
            continue;
        }
        // An empty value, as in "--conf=" or "--conf" followed by an empty argument, reports the
        // option name without its "=" part.
        if (value.isEmpty())
            return u"%1 needs a file"_s.arg(argument.section(u'=', 0, 0));
        *target = QFileInfo(value).absoluteFilePath();
    }
    // The count must match exactly: "toc" with no book, or with two, fails and appends the usage.
    if (parsed.positional.size() != shape->positionals)
        return u"%1 takes %2 argument(s)\n%3"_s.arg(parsed.command)
            .arg(shape->positionals)
            .arg(CLibraryCommandLine::Usage());
    return std::nullopt;
}

} // namespace

QString CLibraryCommandLine::ProfileDataFile()
{
    // The profile's data file is used unless it is empty or only the bare name "quill.dat"; both
    // of those fall back to quill.dat in the user's generic data folder.
    const QString stored = OpenProfile()->value(u"FILES/FNAME_DATA"_s).toString();
    if (!stored.isEmpty() && stored != u"quill.dat"_s)
        return stored;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Quillomat/quill.dat"_s;
}

namespace {

// A value as a reload reads it back (trimmed), with the characters that would
// break the line written as escapes.
QString Escape(const QString& raw)
{
    // Trimmed first, then backslash, tab, CR and LF become two-character escapes. A title holding
    // a tab prints a backslash followed by t, so no value splits the tab-separated line.
    const QString value = raw.trimmed();
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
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

QString BookLine(const CBook& book, int bookIndex)
{
    // A book line: "B", the book index, then title, author, folder and chapter name prefix.
    return QStringList {u"B"_s, QString::number(bookIndex), Escape(book.bk_title), Escape(book.bk_author),
        Escape(book.bk_dir), Escape(book.chNamePrefix)}
        .join(u'\t');
}

QString ChapterLine(const CChapter& chapter, int bookIndex, int chapterIndex)
{
    QStringList fields {u"C"_s, QString::number(bookIndex), QString::number(chapterIndex)};
    // Chapter values follow in the order of CChapter::Fields(), the same order the data file
    // writes them.
    for (const CChapter::Field& field : CChapter::Fields())
        fields.append(Escape(chapter.*field.member));
    return fields.join(u'\t');
}

// Reads the library without creating or changing anything. Nothing (and no
// error) when the file does not exist.
std::optional<CLibrary> ReadLibrary(const QString& path, QTextStream& err)
{
    CLibrary library;
    // A missing file reads as an empty library, so list prints nothing and any index a change
    // names is refused.
    if (!QFileInfo::exists(path))
        return library;
    QFile file(path);
    CNullTreeSink tree;
    // An open or read failure prints a file error and gives nullopt, which every caller turns into
    // status 1.
    if (!file.open(QIODevice::ReadOnly) || !CLibraryDataFile::Read(file, library, tree)) {
        err << "File Read Error: Could not access " << path << '\n';
        return std::nullopt;
    }
    return library;
}

std::optional<int> ParseIndex(const QString& text, int count, const char* what, QTextStream& err)
{
    bool ok = false;
    const int index = text.toInt(&ok);
    // Text that is not a whole number, or is negative, or is at or past `count`, is refused: "3"
    // with three books prints "No book 3: there are 3 books ...".
    if (!ok || index < 0 || index >= count) {
        err << "No " << what << ' ' << text << ": there " << (count == 1 ? "is " : "are ") << count << ' ' << what
            << (count == 1 ? "" : "s") << " (indices start at 0, as \"list\" prints them)\n";
        return std::nullopt;
    }
    return index;
}

int List(const QString& path, QTextStream& out, QTextStream& err)
{
    const std::optional<CLibrary> library = ReadLibrary(path, err);
    if (!library)
        return 1;
    // Each book line is followed by its chapters' lines, with the indices the changing commands
    // take.
    for (std::size_t b = 0; b < library->books.size(); ++b) {
        const CBook& book = library->books[b];
        out << BookLine(book, int(b)) << '\n';
        for (std::size_t c = 0; c < book.chapters.size(); ++c)
            out << ChapterLine(book.chapters[c], int(b), int(c)) << '\n';
    }
    return 0;
}

int Change(const Arguments& args, const QString& dataPath, QTextStream& out, QTextStream& err)
{
    // Waits up to kLockWaitMs for the single-instance lock; if the program or another changing
    // command holds it, nothing is read or written.
    const CSingleInstance lock(QLatin1String(kSingleInstanceLockName), kLockWaitMs);
    if (!lock.IsOnlyInstance()) {
        err << "Quillomat is running (or another command is changing the library): close it and try again.\n";
        return 1;
    }

    // Check the indices against the file before anything is written.
    const std::optional<CLibrary> before = ReadLibrary(dataPath, err);
    if (!before)
        return 1;
    // -1 stays for any index the command does not name.
    int book = -1;
    int chapter = -1;
    // new-book has no positional argument and export-html's one is a file name, so neither is read
    // as an index.
    if (args.command != u"new-book"_s && args.command != u"export-html"_s) {
        const std::optional<int> index = ParseIndex(args.positional[0], int(before->books.size()), "book", err);
        if (!index)
            return 1;
        book = *index;
        // Only the two-index commands check a chapter, against the chosen book's chapter count.
        if (args.positional.size() > 1) {
            const int chapters = int(before->books[std::size_t(book)].chapters.size());
            const std::optional<int> chapterIndex = ParseIndex(args.positional[1], chapters, "chapter", err);
            if (!chapterIndex)
                return 1;
            chapter = *chapterIndex;
        }
    }

    CConsolePrompt prompt(err);
    // The console prompt stands in for every dialog the document raises; the --conf file, possibly
    // empty, goes in beside the data path.
    CVelmoro_KELDoc doc(prompt, nullptr, DocumentPaths {dataPath, args.conf});
    CNullTreeSink tree;
    // The document reads the file again for itself; only a failed read stops here.
    if (doc.ReadDataFile(tree) == CVelmoro_KELDoc::ReadOutcome::Failed)
        return 1;
    // As a click in the library tree: the record becomes current.
    doc.SetCurrentBookIndex(book);
    // The indices are set before any handler runs, so the handler below acts on the record the
    // arguments name.
    doc.SetCurrentChapterIndex(chapter);

    QString made;
    if (args.command == u"new-book"_s) {
        // The printed line is whichever book is current afterwards; made stays empty if there is
        // none.
        doc.OnNewBook();
        if (const CBook* current = doc.CurrentBook())
            made = BookLine(*current, doc.CurrentBookIndex());
    } else if (args.command == u"new-chapter"_s || args.command == u"insert-chapter"_s) {
        if (args.command == u"new-chapter"_s)
            doc.OnNewChapter();
        else
            doc.OnInsertNewChapter();
        if (const CChapter* current = doc.CurrentChapter())
            made = ChapterLine(*current, book, doc.CurrentChapterIndex());
    } else if (args.command == u"delete-chapter"_s) {
        // The line is built before deleting, while the record still exists; both indices were
        // checked, so the chapter exists.
        made = u"deleted\t"_s + ChapterLine(*doc.CurrentChapter(), book, chapter);
        // The document's question about removing files is answered by the prompt from --text and
        // --audio.
        prompt.SetDeleteFiles(DeleteFilesChoice {args.text, args.audio});
        doc.OnDeleteChapter();
    } else if (args.command == u"delete-book"_s) {
        made = u"deleted\t"_s + BookLine(*doc.CurrentBook(), book);
        prompt.SetDeleteFiles(DeleteFilesChoice {args.text, args.audio});
        doc.OnDeleteBook();
    } else if (args.command == u"toc"_s) {
        // A book with no chapters gets no table of contents, and the command still exits 0.
        if (doc.ChapterCount() == 0) {
            err << "Book " << book << " has no chapters: no table of contents is made.\n";
            return 0;
        }
        doc.OnCreateTableOfContents();
        // Prints the book's chapter at index 0 once the table of contents is made.
        made = ChapterLine(doc.CurrentBook()->chapters.front(), book, 0);
    } else if (args.command == u"export-html"_s) {
        // The path is made absolute and handed to the prompt, whose save dialog returns it to the
        // export.
        const QString path = QFileInfo(args.positional[0]).absoluteFilePath();
        prompt.SetSavePath(path);
        doc.OnExportToHtml();
        made = path;
    }
    // Any message the document shows, even a notice, counts as failure, and so does a change left
    // unsaved; then nothing goes to out and the status is 1.
    if (prompt.MessageCount() > 0 || doc.HasUnsavedChanges())
        return 1;
    out << made << '\n';
    return 0;
}

} // namespace

bool CLibraryCommandLine::IsLibraryCommand(const QString& command)
{
    return FindCommand(command) != nullptr;
}

QString CLibraryCommandLine::Usage()
{
    return u"Library commands (indices start at 0, as \"list\" prints them):\n"
           "  list                                   print every book (B) and chapter (C), tab-separated\n"
           "  new-book                               add a book\n"
           "  new-chapter BOOK                       add a chapter at the end of a book\n"
           "  insert-chapter BOOK CHAPTER            insert a chapter in that chapter's place\n"
           "  delete-chapter BOOK CHAPTER [--text] [--audio]   delete a chapter (and its files)\n"
           "  delete-book BOOK [--text] [--audio]    delete a book (and its chapters' files)\n"
           "  toc BOOK                               create or rewrite the book's table of contents\n"
           "  export-html FILE                       write the library as an HTML page\n"
           "Options: --library FILE (the library data file), --conf FILE (the configuration file)\n"_s;
}

int CLibraryCommandLine::Run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    Arguments args;
    // A parse error is printed and flushed at once, and no data file is touched.
    if (const std::optional<QString> error = Parse(arguments, args)) {
        err << *error << '\n';
        err.flush();
        return 1;
    }
    // --library takes precedence over the profile's data file.
    const QString dataPath = args.library.isEmpty() ? ProfileDataFile() : args.library;
    // Only list skips the lock and the document and reads the file directly.
    const int status = args.command == u"list"_s ? List(dataPath, out, err) : Change(args, dataPath, out, err);
    out.flush();
    err.flush();
    return status;
}
