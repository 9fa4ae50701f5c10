#include "library/Document.h"

#include "base/AtomicSave.h"
#include "base/ProgramFiles.h"
#include "library/AbstractPreferenceDialogs.h"
#include "library/AudioCompanionFiles.h"
#include "library/BookPageLink.h"
#include "library/ChapterPageLink.h"
#include "library/HtmlExport.h"
#include "library/LibraryBackups.h"
#include "library/LibraryDataFile.h"
#include "library/SafeFileName.h"
#include "library/TableOfContents.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Deleting files never reports errors: a missing file, an empty path or a
// file in use is left alone.
void removeFileQuietly(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// Writing the data file gives empty values a space, as the file holds them;
// reading a value trims it and gives an empty prefix the default one. The views
// keep the library in memory rather than reading the file back after each
// save, so memory is given what a reload would give.
void asReadBack(Library& library)
{
    const auto trim = [](QString& value) {
        if (value == u" "_s)
            value.clear();
    };
    for (Book& book : library.books) {
        for (QString* text : {&book.bk_title, &book.bk_author, &book.bk_dir, &book.chNamePrefix})
            trim(*text);
        if (book.chNamePrefix.isEmpty())
            book.chNamePrefix = book.bk_title + u"_Chapter_"_s;
        for (Chapter& chapter : book.chapters) {
            for (const Chapter::Field& field : Chapter::fields())
                trim(chapter.*field.member);
        }
    }
}

// A chapter text file's content: UTF-8, every line ended by CR LF.
// The text in UTF-8 with every line ending (LF, CR or CR LF) as CR LF and a
// line end at the end, encoded line by line straight into the file's bytes:
// an imported chapter can be tens of megabytes, and is not copied on the way.
QByteArray chapterFileBytes(const QString& text)
{
    QStringEncoder utf8(QStringEncoder::Utf8);
    // Room for the worst case; pages never written to take no memory.
    QByteArray bytes(utf8.requiredSpace(text.size()) + text.size() + 2, Qt::Uninitialized);
    char* out = bytes.data();
    const QStringView all(text);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] != u'\r' && all[i] != u'\n')
            continue;
        out = utf8.appendToBuffer(out, all.sliced(lineStart, i - lineStart));
        if (all[i] == u'\r' && i + 1 < all.size() && all[i + 1] == u'\n')
            ++i;
        // Through the encoder too: it may still hold half of a broken surrogate pair.
        out = utf8.appendToBuffer(out, u"\r\n");
        lineStart = i + 1;
    }
    out = utf8.appendToBuffer(out, all.sliced(lineStart));
    if (out == bytes.data() || out[-1] != '\n')
        out = utf8.appendToBuffer(out, u"\r\n");
    bytes.truncate(out - bytes.data());
    return bytes;
}

} // namespace

Document::Document(Prompt& prompt, std::unique_ptr<AbstractVoiceEngine> engine, DocumentPaths paths)
    : m_prompt(prompt)
    , m_paths(std::move(paths))
{
    // Nobody listens yet: what goes wrong now is kept for takeStartupProblems().
    m_constructing = true;
    reloadConf();
    m_constructing = false;
    m_engine = std::move(engine);
}

void Document::reportProblem(const QString& text)
{
    if (m_constructing)
        m_startupProblems.append(text);
    else
        emit problemOccurred(text);
}

QStringList Document::takeStartupProblems()
{
    return std::exchange(m_startupProblems, {});
}

Document::~Document()
{
    // A library that never came from the file (it could not be read) is not
    // written over the file at exit.
    if (m_libraryLoaded)
        writeDataFile();
    m_library.clear();
    m_engine.reset();
    m_conf.reset();
}

QString Document::dataFilePath() const
{
    return m_paths.dataFile.isEmpty() ? profileDataFilePath() : m_paths.dataFile;
}

QString Document::confFilePath() const
{
    return m_paths.confFile.isEmpty() ? profileConfFilePath() : m_paths.confFile;
}

// ---------------------------------------------------------------- what is current

void Document::setCurrent(int book, int chapter)
{
    changeCurrent(book, chapter);
}

void Document::showCurrentAgain()
{
    changeCurrent(m_library.currentBookIndex, m_library.currentChapterIndex, true);
}

void Document::changeCurrent(int book, int chapter, bool recordReplaced)
{
    const Book* record = m_library.bookAt(book);
    if (!record) {
        book = -1;
        chapter = -1;
    } else if (chapter < -1 || chapter >= int(record->chapters.size())) {
        chapter = -1;
    }
    if (!recordReplaced && book == m_library.currentBookIndex && chapter == m_library.currentChapterIndex)
        return;
    m_library.currentBookIndex = book;
    m_library.currentChapterIndex = chapter;
    // The pages showed the records that were current; they link up again as
    // they load the new ones, so nothing typed for one record reaches another.
    m_activeBookPage = nullptr;
    setActiveChapterPage(nullptr);
    emit currentChanged(book, chapter);
}

void Document::announceReset()
{
    emit libraryReset();
    changeCurrent(m_library.currentBookIndex, m_library.currentChapterIndex, true);
}

void Document::setActiveChapterPage(ChapterPageLink* page)
{
    if (page == m_activeChapterPage)
        return;
    m_activeChapterPage = page;
    emit commandStatesChanged();
}

void Document::setPreferenceDialogs(AbstractPreferenceDialogs* dialogs)
{
    m_preferenceDialogs = dialogs;
    emit commandStatesChanged();
}

int Document::chapterCount() const
{
    const Book* book = m_library.currentBook();
    return book ? int(book->chapters.size()) : 0;
}

// ---------------------------------------------------------------- data file

Document::ReadOutcome Document::readDataFile()
{
    if (m_unsavedChanges) {
        // The file holds an older library than memory: show memory, lose nothing.
        announceReset();
        return ReadOutcome::Read;
    }

    const QString path = dataFilePath();
    if (!QFileInfo::exists(path)) {
        makeSureDirectoryPathExists(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            reportProblem(tr("File Read Error:\nCould not access %1").arg(path));
            return ReadOutcome::Failed;
        }
        file.close();
        m_fileReport = DataFileReport {};
        m_libraryLoaded = true;
        announceReset();
        return ReadOutcome::Created;
    }

    DataFileReport report = LibraryDataFile::readFile(path, m_library);
    m_fileReport = report;
    if (!report.wasRead()) {
        reportProblem(tr("File Read Error:\nCould not access %1").arg(path) + u"\n"_s + report.reason);
        return ReadOutcome::Failed;
    }
    m_libraryLoaded = true;
    announceReset();
    return ReadOutcome::Read;
}

bool Document::writeDataFile()
{
    const QString path = dataFilePath();
    if (m_fileReport && !m_fileReport->wasRead() && QFileInfo::exists(path)) {
        // What could not be read is never written over.
        m_unsavedChanges = true;
        reportProblem(tr("File Write Error:\nCould not access %1").arg(path) + u"\n"_s
            + tr("The library file could not be read, so nothing is saved over it."));
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const LibraryBackups backups(path);
    // A file not read completely is kept before anything is written: when
    // that fails, nothing is written.
    QString keptAside;
    if (m_fileReport && m_fileReport->status == DataFileReport::Status::Damaged && m_unreadCopy.isEmpty()) {
        QString reason;
        const std::optional<QString> copy = keepUnreadFileAside(&reason);
        if (!copy) {
            m_unsavedChanges = true;
            reportProblem(tr("File Write Error:\nCould not access %1").arg(path) + u"\n"_s
                + tr("It was not read completely, and its content could not be kept: %1").arg(reason));
            return false;
        }
        keptAside = *copy;
    }
    KeepPrevious backup;
    if (keptAside.isEmpty() && !m_backupDone && m_fileReport && m_fileReport->isClean() && QFileInfo(path).size() > 0
        && (m_backupPolicy == BackupPolicy::FirstSaveOfSession || backups.isDailyBackupDue(now))) {
        backup.path = backups.newBackupPath(now);
    }
    const bool written = saveFileAtomically(
        path, [this](QIODevice& file) { return LibraryDataFile::write(file, m_library); }, nullptr, backup);
    asReadBack(m_library);
    if (!written) {
        // The file is as it was, so its copy is not needed yet.
        if (!keptAside.isEmpty()) {
            QFile::remove(keptAside);
            m_unreadCopy.clear();
        }
        m_unsavedChanges = true;
        reportProblem(tr("File Write Error:\nCould not access %1").arg(path));
        return false;
    }
    if (!keptAside.isEmpty()) {
        emit dataFileKeptAside(path, keptAside, m_fileReport->describe());
    } else if (!backup.path.isEmpty() && QFileInfo::exists(backup.path)) {
        backups.prune(now);
    }
    m_backupDone = true;
    m_fileReport = DataFileReport {};
    m_unsavedChanges = false;
    m_libraryLoaded = true;
    return true;
}

std::optional<QString> Document::keepUnreadFileAside(QString* error)
{
    if (!m_fileReport || m_fileReport->status != DataFileReport::Status::Damaged || !m_unreadCopy.isEmpty())
        return m_unreadCopy;
    const QString path = dataFilePath();
    const QString copy = LibraryBackups(path).unreadCopyPath(QDateTime::currentDateTime());
    if (!keepFileCopy(path, copy, error))
        return std::nullopt;
    m_unreadCopy = copy;
    return copy;
}

bool Document::restoreLibrary(const QString& backup, QString* error)
{
    const QString path = dataFilePath();
    // The library as it is now goes into the backups too, with the edits on
    // the pages; this save keeps no other backup.
    m_backupDone = true;
    if (m_libraryLoaded) {
        if (m_activeBookPage)
            m_activeBookPage->storeToBook();
        if (m_activeChapterPage)
            m_activeChapterPage->storeToChapter();
        if (!writeDataFile()) {
            if (error)
                *error = tr("The library could not be saved, so it was not replaced.");
            return false;
        }
    }
    const bool currentIsClean = m_fileReport && m_fileReport->isClean();
    QString keptAs;
    if (!LibraryBackups(path).restore(backup, currentIsClean, QDateTime::currentDateTime(), &keptAs, error))
        return false;
    if (!currentIsClean && !keptAs.isEmpty())
        m_unreadCopy = keptAs;
    m_fileReport.reset();
    m_unsavedChanges = false;
    m_libraryLoaded = false;
    return readDataFile() == ReadOutcome::Read;
}

bool Document::startNewLibrary(QString* error)
{
    const QString path = dataFilePath();
    if (QFileInfo::exists(path)) {
        // Moved rather than copied: what cannot be read may be no file at all (a folder).
        const std::optional<QString> aside = LibraryBackups(path).moveAside(QDateTime::currentDateTime(), error);
        if (!aside || !saveFileAtomically(path, QByteArray(), error))
            return false;
        m_unreadCopy = *aside;
    }
    m_library.clear();
    m_fileReport = DataFileReport {};
    m_unsavedChanges = false;
    m_libraryLoaded = true;
    m_backupDone = true;
    announceReset();
    return true;
}

// ---------------------------------------------------------------- editing operations

void Document::saveAndNotify()
{
    writeDataFile();
    // The pages write their edits straight into the current records; the views
    // show them again as saved.
    if (m_library.currentBook())
        emit bookChanged(m_library.currentBookIndex);
    if (m_library.currentChapter())
        emit chapterChanged(m_library.currentBookIndex, m_library.currentChapterIndex);
}

void Document::addBook(const Book& prepared)
{
    m_library.books.push_back(prepared.copyWithoutChapters());
    const int position = int(m_library.books.size()) - 1;
    writeDataFile();
    emit bookAdded(position);
    changeCurrent(position, -1);
}

void Document::appendChapter(const Chapter& prepared)
{
    Book* book = currentBook();
    if (!book)
        return;
    book->chapters.push_back(prepared);
    const int bookIndex = m_library.currentBookIndex;
    const int position = int(book->chapters.size()) - 1;
    writeDataFile();
    emit chapterAdded(bookIndex, position);
    changeCurrent(bookIndex, position);
}

void Document::insertChapterAt(int position, const Chapter& prepared)
{
    Book* book = currentBook();
    if (!book)
        return;
    position = std::clamp(position, 0, int(book->chapters.size()));
    book->chapters.insert(book->chapters.begin() + position, prepared);
    const int bookIndex = m_library.currentBookIndex;
    writeDataFile();
    emit chapterAdded(bookIndex, position);
    // The new chapter may take the place of the one that was current.
    changeCurrent(bookIndex, position, true);
}

void Document::deleteChapterAt(int bookIndex, int chapterIndex)
{
    Book* book = m_library.bookAt(bookIndex);
    if (!book || chapterIndex < 0 || std::size_t(chapterIndex) >= book->chapters.size())
        return;
    book->chapters.erase(book->chapters.begin() + chapterIndex);
    writeDataFile();
    emit chapterRemoved(bookIndex, chapterIndex);
    // Its book is what is on show afterwards.
    if (bookIndex == m_library.currentBookIndex)
        changeCurrent(bookIndex, -1);
}

void Document::deleteBookAt(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles)
{
    if (!m_library.bookAt(bookIndex))
        return;
    deleteBookFiles(bookIndex, deleteTextFiles, deleteAudioFiles);
    m_library.books.erase(m_library.books.begin() + bookIndex);
    writeDataFile();
    emit bookRemoved(bookIndex);
    const int current = m_library.currentBookIndex;
    if (current == bookIndex) {
        // The book that moved into the removed position is current and on
        // show, so an edit made to it next is kept; after the last book
        // nothing is.
        changeCurrent(bookIndex, -1, true);
    } else if (current > bookIndex) {
        changeCurrent(current - 1, m_library.currentChapterIndex);
    }
}

void Document::deleteBookFiles(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles)
{
    const Book* book = m_library.bookAt(bookIndex);
    if (!book)
        return;
    for (const Chapter& chapter : book->chapters) {
        if (deleteTextFiles)
            removeFileQuietly(chapter.ch_input_txt);
        if (deleteAudioFiles && !chapter.ch_output_file.isEmpty()) {
            removeFileQuietly(chapter.ch_output_file);
            for (const QString& companion : AudioCompanionFiles::all(chapter.ch_output_file))
                removeFileQuietly(companion);
        }
    }
}

void Document::clearLibrary()
{
    m_library.clear();
    announceReset();
}

void Document::notifyLibraryReset()
{
    announceReset();
}

int Document::addImportedBook(const Book& prepared, const std::vector<ChapterText>& chapters, const QString& sourceFile,
    const ImportProgress& progress)
{
    if (chapters.empty())
        return -1;
    const int previousBook = m_library.currentBookIndex;
    const int previousChapter = m_library.currentChapterIndex;
    m_library.books.push_back(prepared.copyWithoutChapters());
    const int position = int(m_library.books.size()) - 1;
    // The folder and the audio file names follow the new book; nobody hears of
    // it before the book is complete.
    m_library.currentBookIndex = position;
    m_library.currentChapterIndex = -1;

    std::vector<Chapter> made;
    QStringList written;
    for (const ChapterText& source : chapters) {
        Chapter chapter;
        chapter.ch_title = source.title;
        prepareChapter(chapter, int(made.size()));
        chapter.ch_input_txt = freeTextFilePath(source.title, written);
        chapter.ch_input_url = sourceFile;
        if (!saveFileAtomically(chapter.ch_input_txt, chapterFileBytes(source.text))) {
            written.removeLast();
            for (const QString& path : std::as_const(written))
                removeFileQuietly(path);
            m_library.books.pop_back();
            m_library.currentBookIndex = previousBook;
            m_library.currentChapterIndex = previousChapter;
            reportProblem(tr("File Write Error:\nCould not access %1").arg(chapter.ch_input_txt));
            return -1;
        }
        made.push_back(std::move(chapter));
        if (progress)
            progress(int(made.size()), int(chapters.size()));
    }
    m_library.books.back().chapters = std::move(made);
    writeDataFile();
    // Announced as moving from where it was before, so the views hear of it.
    m_library.currentBookIndex = previousBook;
    m_library.currentChapterIndex = previousChapter;
    emit bookAdded(position);
    changeCurrent(position, -1, true);
    return position;
}

// ---------------------------------------------------------------- naming

QString Document::newBookTitle() const
{
    return u"Book_%1"_s.arg(m_library.books.size() + 1);
}

QString Document::newChapterTitle()
{
    Book* book = currentBook();
    if (!book)
        return u"Chapter0"_s;
    if (book->chNamePrefix.isEmpty())
        book->chNamePrefix = u"Chapter"_s;
    return book->chNamePrefix + QString::number(book->chapters.size());
}

QString Document::audioFileStem(int chapterPosition) const
{
    const int bookNumber = m_library.currentBook() ? m_library.currentBookIndex + 1 : 1;
    return u"Book_%1Chapter_%2"_s.arg(bookNumber).arg(qMax(0, chapterPosition));
}

QString Document::bookFolder() const
{
    return folderOfBook(m_library.currentBook());
}

QString Document::folderOfBook(const Book* book) const
{
    QString folder = (book && !book->bk_dir.isEmpty()) ? book->bk_dir : m_conf->cnf_dir;
    // No folder at all would put the files at the top of the file system.
    if (folder.isEmpty())
        folder = defaultBooksFolder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    makeSureDirectoryPathExists(folder);
    return folder;
}

QString Document::chapterTextFilePath(const QString& title) const
{
    return bookFolder() + sanitiseFileName(title, u".txt"_s);
}

QString Document::chapterAudioFilePath(int chapterPosition, OutputFormat format) const
{
    return bookFolder() + audioFileStem(chapterPosition) + outputFormatSuffix(format);
}

bool Document::writeTableOfContents(const Book& book, Chapter& chapter)
{
    const QString path = TableOfContents::filePath(book, bookFolder());
    chapter.ch_input_txt = path;
    if (!saveFileAtomically(path, TableOfContents::format(book))) {
        reportProblem(tr("File Write Error:\nCould not access %1").arg(path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- commands

bool Document::canPlay() const
{
    return m_activeChapterPage && m_activeChapterPage->canPlay();
}

void Document::onSaveData()
{
    if (m_activeBookPage)
        m_activeBookPage->storeToBook();
    if (m_activeChapterPage)
        m_activeChapterPage->storeToChapter();
    saveAndNotify();
}

void Document::onNewBook()
{
    Book book;
    book.bk_title = newBookTitle();
    book.bk_author = m_conf->cnf_user;
    book.bk_dir = m_conf->cnf_dir;
    addBook(book);
}

void Document::prepareChapter(Chapter& chapter, int position)
{
    chapter.ch_input_txt = chapterTextFilePath(chapter.ch_title);
    chapter.setVoiceSettings(m_conf->voiceSettings());
    chapter.ch_output_file = chapterAudioFilePath(position, chapter.outputFormat());
}

QString Document::freeTextFilePath(const QString& title, QStringList& taken) const
{
    const QString folder = bookFolder();
    QString path = folder + sanitiseFileName(title, u".txt"_s);
    // Books share the default folder, and chapters of one book may share a
    // title: a number keeps every text apart.
    for (int number = 2; taken.contains(path) || QFileInfo::exists(path); ++number)
        path = folder + sanitiseFileName(title, u" (%1).txt"_s.arg(number)); // a long title cannot cut the number
    taken.append(path);
    return path;
}

bool Document::appendNewChapter()
{
    if (!currentBook())
        return false;
    Chapter chapter;
    chapter.ch_title = newChapterTitle();
    prepareChapter(chapter, chapterCount());
    appendChapter(chapter);
    return true;
}

bool Document::insertNewChapter()
{
    if (!currentBook())
        return false;
    const int position = std::clamp(m_library.currentChapterIndex, 0, chapterCount());
    Chapter chapter;
    chapter.ch_title = newChapterTitle();
    prepareChapter(chapter, position);
    insertChapterAt(position, chapter);
    return true;
}

void Document::deleteChapterWithFiles(int bookIndex, int chapterIndex, DeleteFilesChoice files)
{
    const Book* book = m_library.bookAt(bookIndex);
    if (!book || chapterIndex < 0 || std::size_t(chapterIndex) >= book->chapters.size())
        return;
    const Chapter* chapter = &book->chapters[std::size_t(chapterIndex)];
    // Copied: the record goes before its files.
    const QString textFile = chapter->ch_input_txt;
    const QString audioFile = chapter->ch_output_file;
    if (files.deleteText)
        removeFileQuietly(textFile);
    if (files.deleteAudio && !audioFile.isEmpty()) {
        removeFileQuietly(audioFile);
        for (const QString& companion : AudioCompanionFiles::all(audioFile))
            removeFileQuietly(companion);
    }
    deleteChapterAt(bookIndex, chapterIndex);
}

void Document::onPlay()
{
    if (canPlay())
        m_activeChapterPage->postPlay();
}

void Document::onStop()
{
    if (m_engine)
        m_engine->stop();
}

void Document::onPreferencesNewBooks()
{
    if (m_preferenceDialogs)
        m_preferenceDialogs->showNewBookPreferences();
}

void Document::onPreferencesCurrentBook()
{
    if (m_preferenceDialogs)
        m_preferenceDialogs->showCurrentBookPreferences();
}

void Document::onCreateTableOfContents()
{
    Book* book = currentBook();
    if (!book || book->chapters.empty())
        return;
    if (!TableOfContents::hasTableOfContents(*book)) {
        Chapter contents;
        contents.ch_title = TableOfContents::title();
        writeTableOfContents(*book, contents);
        // Inserted even when the file could not be written, so it can be written later.
        insertChapterAt(0, contents);
    } else {
        writeTableOfContents(*book, book->chapters.front());
    }
}

bool Document::exportToHtml(const QString& path)
{
    if (saveFileAtomically(path, HtmlExport::format(m_library)))
        return true;
    reportProblem(tr("File Write Error:\nCould not access %1").arg(path));
    return false;
}

// ---------------------------------------------------------------- configuration

void Document::setDefaultFolder(const QString& folder)
{
    m_conf->cnf_dir = folder;
}

void Document::setDefaultAuthor(const QString& author)
{
    m_conf->cnf_user = author;
}

void Document::setDefaultVoiceSettings(const VoiceSettings& settings)
{
    m_conf->setVoiceSettings(settings);
}

bool Document::saveConf()
{
    QString error;
    if (m_conf->writeConfFile(confFilePath(), &error))
        return true;
    reportProblem(error);
    return false;
}

void Document::reloadConf()
{
    m_conf = std::make_unique<Configuration>();
    QString error;
    if (!m_conf->readConfFile(confFilePath(), &error))
        reportProblem(error);
    saveConf();
}
