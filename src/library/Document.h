#pragma once

#include "base/Prompt.h"
#include "library/AbstractVoiceEngine.h"
#include "library/ChapterText.h"
#include "library/Configuration.h"
#include "library/DataFileReport.h"
#include "library/Library.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BookPageLink;
class ChapterPageLink;
class AbstractPreferenceDialogs;

// Where the document keeps its files. Empty means the location in the
// per-user profile (asked again each time).
struct DocumentPaths
{
    QString dataFile;
    QString confFile;
};

// The one document of the process: owns the library, the configuration and the
// voice engine from start-up to exit, and carries the commands that change the
// library. It is the single owner of the library in memory: every change
// updates the records, writes the data file and is announced by a typed signal
// naming what changed, so the views update the affected items only (they never
// read the data file to refresh). It is also the one owner of what is current:
// only setCurrent (and its own operations) move the current book and chapter,
// and currentChanged tells the views.
class Document final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Document)

public:
    enum class ReadOutcome { Read, Created, Failed };
    // When the data file as it was is kept among the backups before a save
    // replaces it: at the first save of the session (the desktop program), or
    // at most once a day (commands, which each make a session of their own).
    enum class BackupPolicy { FirstSaveOfSession, Daily };

    Document(Prompt& prompt, std::unique_ptr<AbstractVoiceEngine> engine, DocumentPaths paths = {});
    // Writes the data file one last time.
    ~Document();

    AbstractVoiceEngine* voiceEngine() const { return m_engine.get(); }
    // The program's way of asking its user, for the windows and commands
    // above; the document itself never asks: it returns results and reports
    // what went wrong through problemOccurred().
    Prompt& prompt() const { return m_prompt; }
    // What went wrong while the document was made (reading the configuration),
    // before anyone could hear problemOccurred(); emptied by the call.
    QStringList takeStartupProblems();

    QString dataFilePath() const;
    QString confFilePath() const;

    // --- the library
    Library& library() { return m_library; }
    const Library& library() const { return m_library; }
    Book* currentBook() { return m_library.currentBook(); }
    Chapter* currentChapter() { return m_library.currentChapter(); }
    int currentBookIndex() const { return m_library.currentBookIndex; }
    int currentChapterIndex() const { return m_library.currentChapterIndex; }
    // Makes the chapter at `chapter` of the book at `book` current (chapter -1:
    // the book itself; book -1: nothing). A position the library does not have
    // is narrowed: an unknown chapter leaves its book current, an unknown book
    // nothing. Emits currentChanged once when the position changed.
    void setCurrent(int book, int chapter = -1);
    // Announces the current position again, as if it had just been picked: the
    // views show the current records afresh from the library.
    void showCurrentAgain();
    // Number of chapters of the current book, 0 when there is none.
    int chapterCount() const;

    // --- pages that may hold edits not yet stored in the current records
    void setActiveBookPage(BookPageLink* page) { m_activeBookPage = page; }
    BookPageLink* activeBookPage() const { return m_activeBookPage; }
    // Play follows the page on show.
    void setActiveChapterPage(ChapterPageLink* page);
    ChapterPageLink* activeChapterPage() const { return m_activeChapterPage; }
    // The preference commands are enabled while dialogs are set.
    void setPreferenceDialogs(AbstractPreferenceDialogs* dialogs);
    // A page tells that what it contributes to canPlay() changed.
    void notifyCommandStatesChanged() { emit commandStatesChanged(); }

    // --- the library data file
    // Rebuilds the library from the data file, then announces libraryReset and
    // the current position (kept where the new library has it). After a save
    // that failed, the library in memory is announced instead, so no unsaved
    // work is lost. A file that cannot be read changes nothing.
    ReadOutcome readDataFile();
    // Writes the whole library atomically; false (already reported) when it failed.
    bool writeDataFile();
    // Leaves the data file alone at exit: for a command that ends without changing anything.
    void skipWriteAtExit() { m_libraryLoaded = false; }
    // True while the library in memory holds changes that could not be written.
    bool hasUnsavedChanges() const { return m_unsavedChanges; }
    // True once the library came from the data file or was written to it.
    bool isLibraryLoaded() const { return m_libraryLoaded; }
    // What the last read found in the data file (clean after a write of it);
    // nothing before the file was read.
    const std::optional<DataFileReport>& dataFileReport() const { return m_fileReport; }
    void setBackupPolicy(BackupPolicy policy) { m_backupPolicy = policy; }

    // A data file that was not read completely is never replaced before its
    // content is kept beside it ("quill.dat.unread-<time>"): the first write
    // does that by itself; this does it now. Returns where it is kept, or
    // nothing (with `error` filled) when it could not be kept. Empty when the
    // file was read completely.
    std::optional<QString> keepUnreadFileAside(QString* error = nullptr);
    // Puts a backup in place of the data file (the current file is kept as a
    // backup first, or beside it when it was not read completely) and reads
    // it. Page edits are stored and saved first; false (with `error` filled)
    // when anything failed, and the library stays as it was.
    bool restoreLibrary(const QString& backup, QString* error = nullptr);
    // For a data file that cannot be read: keeps it beside itself as not read
    // and starts an empty library in its place. False (with `error` filled)
    // when it could not be kept.
    bool startNewLibrary(QString* error = nullptr);

    // --- editing operations
    // Writes the data file and announces the current book and chapter as
    // changed, so the views show them as saved.
    void saveAndNotify();
    void addBook(const Book& prepared);
    void appendChapter(const Chapter& prepared);
    void insertChapterAt(int position, const Chapter& prepared);
    void deleteChapterAt(int bookIndex, int chapterIndex);
    // Deletes the chapter at that place and, as chosen, its text file and its
    // audio file with the files made beside it.
    void deleteChapterWithFiles(int bookIndex, int chapterIndex, DeleteFilesChoice files);
    void deleteBookAt(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles);
    // Deletes the book's text and/or audio files; the records stay.
    void deleteBookFiles(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles);
    void clearLibrary();
    // Announces that any record may have changed (after the library was
    // changed from outside the document's operations).
    void notifyLibraryReset();

    // Adds `prepared` as a new book at the end of the library with one chapter
    // per text, each text first written into its own file in the book folder
    // (UTF-8, CR LF; names from the titles, never over an existing file). The
    // chapters take the default voice and output format and name `sourceFile`
    // as where they came from. When a text file cannot be written, the files
    // already written are removed and nothing is added (the user is told).
    // Returns the new book's index, or -1. `progress` (when given) hears after
    // each text file how many of them are written.
    using ImportProgress = std::function<void(int written, int total)>;
    int addImportedBook(const Book& prepared, const std::vector<ChapterText>& chapters, const QString& sourceFile,
        const ImportProgress& progress = {});

signals:
    // The library was replaced or emptied: everything is to be shown anew.
    void libraryReset();
    void bookAdded(int book);
    void bookRemoved(int book);
    // The book's own texts (title, author, ...) may have changed.
    void bookChanged(int book);
    void chapterAdded(int book, int chapter);
    void chapterRemoved(int book, int chapter);
    void chapterChanged(int book, int chapter);
    // Another book or chapter is current (chapter -1: the book itself; book
    // -1: nothing). Also emitted when the record at an unchanged position was
    // replaced (a book deleted, a chapter inserted in its place).
    void currentChanged(int book, int chapter);
    // What canPlay() or canShowPreferences() answer may have changed.
    void commandStatesChanged();
    // The data file, not read completely for `why`, was kept as `copy` before
    // it was first written over.
    void dataFileKeptAside(const QString& dataFile, const QString& copy, const QString& why);
    // An operation failed for `message` (a file that could not be read or
    // written); what the operation returns says so too.
    void problemOccurred(const QString& message);

public:
    // --- naming
    QString newBookTitle() const;
    // The current book's prefix and its chapter count; an empty prefix becomes "Chapter" in the book.
    QString newChapterTitle();
    QString audioFileStem(int chapterPosition = 0) const;
    // The current book's folder (or the default one) ending in '/', created on disk.
    QString bookFolder() const;
    // The same for `book` (the default folder for none).
    QString folderOfBook(const Book* book) const;
    // Path of a chapter's text file named after `title`, inside the book folder.
    QString chapterTextFilePath(const QString& title) const;
    // Path of the audio file of the chapter at `chapterPosition` in `format`.
    QString chapterAudioFilePath(int chapterPosition, OutputFormat format) const;

    // Sets the chapter's text file path and writes the table of contents of `book` into it.
    bool writeTableOfContents(const Book& book, Chapter& chapter);

    // --- commands (the main window's actions run these; what asks the user
    // first lives with the windows)
    // Play needs a Chapter page on show whose audio file exists.
    bool canPlay() const;
    // The preference commands need the dialogs (setPreferenceDialogs).
    bool canShowPreferences() const { return m_preferenceDialogs != nullptr; }

    void onSaveData();
    void onNewBook();
    // A new chapter at the end of the current book, or in place of the
    // current chapter; false when no book is current.
    bool appendNewChapter();
    bool insertNewChapter();
    void onPlay();
    void onStop();
    void onCreateTableOfContents();
    // Writes the library as an HTML page at `path`; false (reported) when it could not.
    bool exportToHtml(const QString& path);
    void onPreferencesNewBooks();
    void onPreferencesCurrentBook();

    // --- the configuration
    const Configuration& conf() const { return *m_conf; }
    void setDefaultFolder(const QString& folder);
    void setDefaultAuthor(const QString& author);
    // The voice, quality, speed, volume and format new chapters get.
    void setDefaultVoiceSettings(const VoiceSettings& settings);
    // Writes the configuration file and reads it back.
    bool saveConf();
    // Replaces the record with a fresh one read from the file, then saves it.
    void reloadConf();

private:
    // Moves the current position; `recordReplaced` announces it even when the
    // position stays, as another record now stands there.
    void changeCurrent(int book, int chapter, bool recordReplaced = false);
    // Announces a library replaced as a whole and the current position in it.
    void announceReset();
    void prepareChapter(Chapter& chapter, int position);
    // problemOccurred(), or kept for takeStartupProblems() while constructing.
    void reportProblem(const QString& text);
    // A text file path in the book folder named after `title` that is neither
    // on disk nor in `taken`, which receives it.
    QString freeTextFilePath(const QString& title, QStringList& taken) const;

    Prompt& m_prompt;
    DocumentPaths m_paths;
    std::unique_ptr<Configuration> m_conf;
    std::unique_ptr<AbstractVoiceEngine> m_engine;
    Library m_library;
    BookPageLink* m_activeBookPage = nullptr;
    ChapterPageLink* m_activeChapterPage = nullptr;
    AbstractPreferenceDialogs* m_preferenceDialogs = nullptr;
    bool m_unsavedChanges = false;
    bool m_libraryLoaded = false; // the library came from the file or was written to it
    std::optional<DataFileReport> m_fileReport; // the data file on disk, as far as known
    QString m_unreadCopy; // where the file not read completely was kept
    BackupPolicy m_backupPolicy = BackupPolicy::Daily;
    bool m_backupDone = false; // this session's backup was considered
    bool m_constructing = false;
    QStringList m_startupProblems;
};
