/*
 * Keeps the in-memory library of books and chapters, the configuration and the voice engine, and
 * carries out the commands that edit them. Most editing paths change the records, set the current
 * book and chapter indexes, save the whole library to the data file, then emit a signal and notify
 * the registered views. The library is written back at destruction only after it was read, created
 * or saved in this run. Configuration defaults are read at construction. They supply the author
 * and folder of each new book, and the voice, output format and audio path of each new chapter.
 */
#include "library/CVelmoro_KELDoc.h"

#include "app/AtomicSave.h"
#include "app/IPrompt.h"
#include "app/ProgramFiles.h"
#include "library/AudioCompanionFiles.h"
#include "library/CHtmlExport.h"
#include "library/CLibraryDataFile.h"
#include "library/CTableOfContents.h"
#include "library/CommandIds.h"
#include "library/IBookPageLink.h"
#include "library/IChapterPageLink.h"
#include "library/ILibraryTreeSink.h"
#include "library/IPreferenceDialogs.h"
#include "library/IView.h"
#include "library/SafeFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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
void asReadBack(CLibrary& library)
{
    // Only a value of exactly one space is cleared; other text is left as it is.
    const auto trim = [](QString& value) {
        if (value == u" "_s)
            value.clear();
    };
    for (CBook& book : library.books) {
        for (QString* text : {&book.bk_title, &book.bk_author, &book.bk_dir, &book.chNamePrefix})
            trim(*text);
        // Example: a book titled "Sea" with no prefix gets "Sea_Chapter_".
        if (book.chNamePrefix.isEmpty())
            book.chNamePrefix = book.bk_title + u"_Chapter_"_s;
        for (CChapter& chapter : book.chapters) {
            for (const CChapter::Field& field : CChapter::fields())
                trim(chapter.*field.member);
        }
    }
}

// A chapter text file's content: UTF-8, every line ended by CR LF.
QByteArray chapterFileBytes(const QString& text)
{
    // Line ends are first made plain LF (CR LF first, then any lone CR), a final LF is added if
    // missing, and every LF then becomes CR LF. For example, "a\rb" becomes "a\r\nb\r\n".
    QString lines = text;
    lines.replace(u"\r\n"_s, u"\n"_s);
    lines.replace(u'\r', u'\n');
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    lines.replace(u"\n"_s, u"\r\n"_s);
    return lines.toUtf8();
}

} // namespace

CVelmoro_KELDoc::CVelmoro_KELDoc(IPrompt& prompt, std::unique_ptr<IVoiceEngine> engine, DocumentPaths paths)
    : m_prompt(prompt)
    , m_paths(std::move(paths))
{
    // Every method that reads m_conf relies on this having run, and it may already show prompts,
    // so m_prompt must be usable here.
    reloadConf();
    m_engine = std::move(engine);
}

CVelmoro_KELDoc::~CVelmoro_KELDoc()
{
    // A library that never came from the file (it could not be read) is not
    // written over the file at exit.
    if (m_libraryLoaded)
        writeDataFile();
    // The final save above needs the library and paths, so it runs before anything is released.
    m_library.clear();
    m_engine.reset();
    m_conf.reset();
}

QString CVelmoro_KELDoc::dataFilePath() const
{
    // An empty path in the supplied paths selects the program's standard location; confFilePath
    // below does the same.
    return m_paths.dataFile.isEmpty() ? getDataFilePath() : m_paths.dataFile;
}

QString CVelmoro_KELDoc::confFilePath() const
{
    return m_paths.confFile.isEmpty() ? getConfFilePath() : m_paths.confFile;
}

// ---------------------------------------------------------------- views

void CVelmoro_KELDoc::addView(IView* view)
{
    // Null views and views already registered are ignored, so a view is notified at most once per
    // update.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVelmoro_KELDoc::removeView(IView* view)
{
    // Removing a view that is not registered does nothing.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CVelmoro_KELDoc::updateAllViews(IView* sender, int hint, qintptr index)
{
    // A view may add or remove views while it handles the update.
    const std::vector<IView*> views = m_views;
    for (IView* view : views) {
        // Every call in this class passes a null sender, so all registered views are told.
        if (view == sender || std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        view->onUpdate(sender, hint, index);
    }
}

int CVelmoro_KELDoc::chapterCount() const
{
    const CBook* book = m_library.currentBook();
    return book ? int(book->chapters.size()) : 0;
}

// ---------------------------------------------------------------- data file

CVelmoro_KELDoc::ReadOutcome CVelmoro_KELDoc::readDataFile(ILibraryTreeSink& tree)
{
    if (m_unsavedChanges) {
        // The file holds an older library than memory: show memory, lose nothing.
        CLibraryDataFile::fillTree(m_library, tree);
        return ReadOutcome::Read;
    }

    // There are three outcomes: Read when the file was parsed into the library and tree, Created
    // when a new empty file was made, and Failed after a warning. NewOnly makes the open fail
    // rather than empty a file that appeared after the existence check.
    const QString path = dataFilePath();
    if (!QFileInfo::exists(path)) {
        makeSureDirectoryPathExists(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_prompt.message(u"File Read Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
            return ReadOutcome::Failed;
        }
        file.close();
        // An empty new file counts as loaded, so the library may be written over it at exit.
        m_libraryLoaded = true;
        return ReadOutcome::Created;
    }

    QFile file(path);
    // A parse failure is reported like an open failure, and m_libraryLoaded is not set on this
    // path.
    if (!file.open(QIODevice::ReadOnly) || !CLibraryDataFile::read(file, m_library, tree)) {
        m_prompt.message(u"File Read Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
        return ReadOutcome::Failed;
    }
    m_libraryLoaded = true;
    return ReadOutcome::Read;
}

bool CVelmoro_KELDoc::writeDataFile()
{
    const QString path = dataFilePath();
    const bool written
        = saveFileAtomically(path, [this](QIODevice& file) { return CLibraryDataFile::write(file, m_library); });
    // This runs even after a failed write, so memory always takes the form a reload would give.
    asReadBack(m_library);
    if (!written) {
        // Marking memory as newer than the file makes the next readDataFile show memory instead of
        // reloading.
        m_unsavedChanges = true;
        m_prompt.message(u"File Write Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
        return false;
    }
    m_unsavedChanges = false;
    m_libraryLoaded = true;
    return true;
}

// ---------------------------------------------------------------- editing operations

void CVelmoro_KELDoc::saveAndNotify()
{
    writeDataFile();
    // The pages write their edits straight into the current records.
    if (m_library.currentBook())
        emit bookChanged(m_library.currentBookIndex);
    if (m_library.currentChapter())
        emit chapterChanged(m_library.currentBookIndex, m_library.currentChapterIndex);
    // The views hear about the chapter when one is selected, otherwise about the book; with
    // neither selected, no view update is sent.
    if (m_library.currentChapterIndex != -1)
        updateAllViews(nullptr, ID_SEL_CHAPTER_SAVED, m_library.currentChapterIndex);
    else if (m_library.currentBookIndex != -1)
        updateAllViews(nullptr, ID_SEL_BOOK, m_library.currentBookIndex);
}

void CVelmoro_KELDoc::addBook(const CBook& prepared)
{
    // The prepared book's chapters are dropped, and the new book becomes current before the save.
    m_library.books.push_back(prepared.copyWithoutChapters());
    const int position = int(m_library.books.size()) - 1;
    m_library.currentBookIndex = position;
    writeDataFile();
    m_library.currentChapterIndex = -1;
    emit bookAdded(position);
    updateAllViews(nullptr, ID_SEL_BOOK, position);
}

void CVelmoro_KELDoc::appendChapter(const CChapter& prepared)
{
    CBook* book = currentBook();
    if (!book)
        return;
    book->chapters.push_back(prepared);
    // The new chapter becomes current at the end of the list.
    m_library.currentChapterIndex = int(book->chapters.size()) - 1;
    writeDataFile();
    emit chapterAdded(m_library.currentBookIndex, m_library.currentChapterIndex);
    updateAllViews(nullptr, ID_SEL_CHAPTER, m_library.currentChapterIndex);
}

void CVelmoro_KELDoc::insertChapterAt(int position, const CChapter& prepared)
{
    CBook* book = currentBook();
    if (!book)
        return;
    // Out-of-range positions are clamped. With 3 chapters, -1 inserts at 0 and 9 inserts at 3, the
    // end.
    position = std::clamp(position, 0, int(book->chapters.size()));
    book->chapters.insert(book->chapters.begin() + position, prepared);
    m_library.currentChapterIndex = position;
    writeDataFile();
    emit chapterAdded(m_library.currentBookIndex, position);
    updateAllViews(nullptr, ID_SEL_CHAPTER, position);
}

void CVelmoro_KELDoc::deleteChapterAt(int bookIndex, int chapterIndex)
{
    CBook* book = m_library.bookAt(bookIndex);
    // An invalid book or chapter index removes nothing, yet still clears the chapter selection,
    // saves and notifies.
    const bool removed = book && chapterIndex >= 0 && std::size_t(chapterIndex) < book->chapters.size();
    if (removed)
        book->chapters.erase(book->chapters.begin() + chapterIndex);
    m_library.currentChapterIndex = -1;
    if (removed)
        emit chapterRemoved(bookIndex, chapterIndex);
    saveAndNotify();
}

void CVelmoro_KELDoc::deleteBookAt(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles)
{
    if (!m_library.bookAt(bookIndex))
        return;
    deleteBookFiles(bookIndex, deleteTextFiles, deleteAudioFiles);
    m_library.books.erase(m_library.books.begin() + bookIndex);
    m_library.currentChapterIndex = -1;
    emit bookRemoved(bookIndex);
    // The current book index still names the removed position, so the views
    // show the book that moved into it, if any.
    saveAndNotify();
}

void CVelmoro_KELDoc::deleteBookFiles(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles)
{
    const CBook* book = m_library.bookAt(bookIndex);
    if (!book)
        return;
    // Only the files each chapter names are removed. Companion audio files are looked up only when
    // the chapter has an output file.
    for (const CChapter& chapter : book->chapters) {
        if (deleteTextFiles)
            removeFileQuietly(chapter.ch_input_txt);
        if (deleteAudioFiles && !chapter.ch_output_file.isEmpty()) {
            removeFileQuietly(chapter.ch_output_file);
            for (const QString& companion : AudioCompanionFiles::all(chapter.ch_output_file))
                removeFileQuietly(companion);
        }
    }
}

void CVelmoro_KELDoc::clearLibrary()
{
    // Empties memory without writing the data file, then signals the reset.
    m_library.clear();
    emit libraryReset();
}

void CVelmoro_KELDoc::notifyLibraryReset()
{
    emit libraryReset();
}

int CVelmoro_KELDoc::addImportedBook(const CBook& prepared, const std::vector<CChapterText>& chapters,
    const QString& sourceFile, const ImportProgress& progress)
{
    // Returns the new book's position, or -1 when there are no chapters or a text file could not
    // be written.
    if (chapters.empty())
        return -1;
    const int previousBook = m_library.currentBookIndex;
    const int previousChapter = m_library.currentChapterIndex;
    m_library.books.push_back(prepared.copyWithoutChapters());
    const int position = int(m_library.books.size()) - 1;
    // The folder and the audio file names follow the new book.
    m_library.currentBookIndex = position;

    // Chapters are built aside and attached only after every text file is saved, so a failure
    // leaves the library as it was.
    std::vector<CChapter> made;
    QStringList written;
    for (const CChapterText& source : chapters) {
        CChapter chapter;
        chapter.ch_title = source.title;
        // Audio names use the position in the new book. For example, the first chapter of the
        // third book gets the stem Book_3Chapter_0. The text path chosen here is then replaced by
        // an unused one.
        prepareChapter(chapter, int(made.size()));
        chapter.ch_input_txt = freeTextFilePath(source.title, written);
        chapter.ch_input_url = sourceFile;
        if (!saveFileAtomically(chapter.ch_input_txt, chapterFileBytes(source.text))) {
            // The failed path is dropped because freeTextFilePath had added it. The texts already
            // saved for this book are then deleted, and the book and the previous selection are
            // restored.
            written.removeLast();
            for (const QString& path : std::as_const(written))
                removeFileQuietly(path);
            m_library.books.pop_back();
            m_library.currentBookIndex = previousBook;
            m_library.currentChapterIndex = previousChapter;
            m_prompt.message(
                u"File Write Error:\nCould not access %1"_s.arg(chapter.ch_input_txt), {}, PromptIcon::Warning);
            return -1;
        }
        made.push_back(std::move(chapter));
        // The callback gets the count done and the total, for example 2 and 5.
        if (progress)
            progress(int(made.size()), int(chapters.size()));
    }
    m_library.books.back().chapters = std::move(made);
    writeDataFile();
    m_library.currentChapterIndex = -1;
    emit bookAdded(position);
    updateAllViews(nullptr, ID_SEL_BOOK, position);
    return position;
}

// ---------------------------------------------------------------- naming

QString CVelmoro_KELDoc::newBookTitle() const
{
    // The number is the book count plus one; for example, three books give Book_4.
    return u"Book_%1"_s.arg(m_library.books.size() + 1);
}

QString CVelmoro_KELDoc::newChapterTitle()
{
    CBook* book = currentBook();
    if (!book)
        return u"Chapter0"_s;
    // An empty prefix is set to "Chapter" on the book itself. A book with two chapters and no
    // prefix then gets the title Chapter2.
    if (book->chNamePrefix.isEmpty())
        book->chNamePrefix = u"Chapter"_s;
    return book->chNamePrefix + QString::number(book->chapters.size());
}

QString CVelmoro_KELDoc::audioFileStem(int chapterPosition) const
{
    // Without a current book the stem uses book 1, and negative positions become 0. For example,
    // book index 1 and position 3 give Book_2Chapter_3.
    const int bookNumber = m_library.currentBook() ? m_library.currentBookIndex + 1 : 1;
    return u"Book_%1Chapter_%2"_s.arg(bookNumber).arg(qMax(0, chapterPosition));
}

QString CVelmoro_KELDoc::bookFolder() const
{
    return folderOfBook(m_library.currentBook());
}

QString CVelmoro_KELDoc::folderOfBook(const CBook* book) const
{
    // A book's own folder takes precedence over the configured default.
    QString folder = (book && !book->bk_dir.isEmpty()) ? book->bk_dir : m_conf->cnf_dir;
    // No folder at all would put the files at the top of the file system.
    if (folder.isEmpty())
        folder = getBooksFolderDefault();
    // The result always ends in '/' so file names can be appended, and the folder is created on
    // each call.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    makeSureDirectoryPathExists(folder);
    return folder;
}

QString CVelmoro_KELDoc::chapterTextFilePath(const QString& title) const
{
    return bookFolder() + sanitiseFileName(title, u".txt"_s);
}

QString CVelmoro_KELDoc::chapterAudioFilePath(int chapterPosition, const QString& format) const
{
    // Any format other than exactly "mp3" gives .wav, including an empty one.
    const QString extension = format == u"mp3"_s ? u".mp3"_s : u".wav"_s;
    return bookFolder() + audioFileStem(chapterPosition) + extension;
}

bool CVelmoro_KELDoc::writeTableOfContents(const CBook& book, CChapter& chapter)
{
    // The chapter's text path is set before the write, so it names the file even when the write
    // fails.
    const QString path = CTableOfContents::filePath(book, bookFolder());
    chapter.ch_input_txt = path;
    if (!saveFileAtomically(path, CTableOfContents::format(book))) {
        m_prompt.message(u"File Write Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- commands

bool CVelmoro_KELDoc::isCommandEnabled(int id) const
{
    // The two preference commands need preference dialogs to be attached; ids not listed are
    // disabled.
    switch (id) {
    case CommandId::SaveData:
    case CommandId::NewBook:
    case CommandId::DeleteBook:
    case CommandId::NewChapter:
    case CommandId::InsertNewChapter:
    case CommandId::DeleteChapter:
    case CommandId::Play:
    case CommandId::Stop:
    case CommandId::CreateTableOfContents:
    case CommandId::ExportToHtml:
        return true;
    case CommandId::PreferencesNewBooks:
    case CommandId::PreferencesCurrentBook:
        return m_preferenceDialogs != nullptr;
    default:
        return false;
    }
}

bool CVelmoro_KELDoc::onCommand(int id)
{
    // Disabled or unknown ids return false and have no effect.
    if (!isCommandEnabled(id))
        return false;
    switch (id) {
    case CommandId::SaveData:
        onSaveData();
        break;
    case CommandId::NewBook:
        onNewBook();
        break;
    case CommandId::DeleteBook:
        onDeleteBook();
        break;
    case CommandId::NewChapter:
        onNewChapter();
        break;
    case CommandId::InsertNewChapter:
        onInsertNewChapter();
        break;
    case CommandId::DeleteChapter:
        onDeleteChapter();
        break;
    case CommandId::Play:
        onPlay();
        break;
    case CommandId::Stop:
        onStop();
        break;
    case CommandId::PreferencesNewBooks:
        m_preferenceDialogs->showNewBookPreferences();
        break;
    case CommandId::PreferencesCurrentBook:
        m_preferenceDialogs->showCurrentBookPreferences();
        break;
    case CommandId::CreateTableOfContents:
        onCreateTableOfContents();
        break;
    case CommandId::ExportToHtml:
        onExportToHtml();
        break;
    default:
        return false;
    }
    return true;
}

void CVelmoro_KELDoc::onSaveData()
{
    // Edits still held by the open pages are copied into the records before the save.
    if (m_activeBookPage)
        m_activeBookPage->storeToBook();
    if (m_activeChapterPage)
        m_activeChapterPage->storeToChapter();
    saveAndNotify();
}

void CVelmoro_KELDoc::onNewBook()
{
    CBook book;
    book.bk_title = newBookTitle();
    book.bk_author = m_conf->cnf_user;
    book.bk_dir = m_conf->cnf_dir;
    addBook(book);
}

void CVelmoro_KELDoc::prepareChapter(CChapter& chapter, int position)
{
    // The audio path depends on the position and the current book, so the current book must be set
    // before this is called.
    chapter.ch_input_txt = chapterTextFilePath(chapter.ch_title);
    chapter.ch_voice_name = m_conf->cnf_voice_name;
    chapter.ch_voice_quality = m_conf->cnf_voice_quality;
    chapter.ch_voice_speed = m_conf->cnf_voice_speed;
    chapter.ch_voice_vol = m_conf->cnf_voice_vol;
    chapter.ch_output_format = m_conf->cnf_out_fmt;
    chapter.ch_output_file = chapterAudioFilePath(position, chapter.ch_output_format);
}

QString CVelmoro_KELDoc::freeTextFilePath(const QString& title, QStringList& taken) const
{
    const QString folder = bookFolder();
    QString path = folder + sanitiseFileName(title, u".txt"_s);
    // Books share the default folder, and chapters of one book may share a
    // title: a number keeps every text apart.
    for (int number = 2; taken.contains(path) || QFileInfo::exists(path); ++number)
        path = folder + sanitiseFileName(title, u" (%1).txt"_s.arg(number)); // a long title cannot cut the number
    // The chosen path is added to taken, so later calls with the same list avoid it. For example,
    // two chapters titled Intro give Intro.txt and Intro (2).txt.
    taken.append(path);
    return path;
}

void CVelmoro_KELDoc::onNewChapter()
{
    if (!currentBook()) {
        m_prompt.message(u"Please Select a book the new chapter will belong to."_s);
        return;
    }
    CChapter chapter;
    chapter.ch_title = newChapterTitle();
    // The position is the chapter count, which is where appendChapter puts the chapter.
    prepareChapter(chapter, chapterCount());
    appendChapter(chapter);
}

void CVelmoro_KELDoc::onInsertNewChapter()
{
    if (!currentBook()) {
        m_prompt.message(u"Please Select a book the new chapter will belong to."_s);
        return;
    }
    // The new chapter goes before the current one; with none selected (-1) it goes first.
    const int position = std::clamp(m_library.currentChapterIndex, 0, chapterCount());
    CChapter chapter;
    chapter.ch_title = newChapterTitle();
    prepareChapter(chapter, position);
    insertChapterAt(position, chapter);
}

void CVelmoro_KELDoc::onDeleteChapter()
{
    // A chapter can be deleted only when both a book and a chapter are selected.
    if (m_library.currentBookIndex == -1 || m_library.currentChapterIndex == -1) {
        m_prompt.message(u"Please Select a book  and chapter to be deleted."_s);
        return;
    }
    const CChapter* chapter = currentChapter();
    if (!chapter)
        return;

    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Chapter;
    request.textFile = chapter->ch_input_txt;
    request.audioFile = chapter->ch_output_file;
    // Cancelling deletes no file and keeps the record, but the chapter selection is still cleared
    // below.
    if (const std::optional<DeleteFilesChoice> choice = m_prompt.askDeleteFiles(request)) {
        if (choice->deleteText)
            removeFileQuietly(request.textFile);
        if (choice->deleteAudio) {
            removeFileQuietly(request.audioFile);
            if (!request.audioFile.isEmpty()) {
                for (const QString& companion : AudioCompanionFiles::all(request.audioFile))
                    removeFileQuietly(companion);
            }
        }
        // Files are removed before the record, using the paths read while the chapter still
        // existed.
        deleteChapterAt(m_library.currentBookIndex, m_library.currentChapterIndex);
    }
    m_library.currentChapterIndex = -1;
}

void CVelmoro_KELDoc::onDeleteBook()
{
    if (m_library.currentBookIndex == -1) {
        m_prompt.message(u"Please Select a book to be deleted."_s);
        return;
    }
    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Book;
    const std::optional<DeleteFilesChoice> choice = m_prompt.askDeleteFiles(request);
    if (!choice)
        return;
    deleteBookAt(m_library.currentBookIndex, choice->deleteText, choice->deleteAudio);
    // The selection is cleared only after deleteBookAt, which notifies the views using the old
    // index.
    m_library.currentBookIndex = -1;
    m_library.currentChapterIndex = -1;
}

void CVelmoro_KELDoc::onPlay()
{
    // Playing is handed to the active chapter page; without one, Play does nothing.
    if (m_activeChapterPage)
        m_activeChapterPage->postPlay();
}

void CVelmoro_KELDoc::onStop()
{
    if (m_engine)
        m_engine->stop();
}

void CVelmoro_KELDoc::onCreateTableOfContents()
{
    CBook* book = currentBook();
    // A current book with at least one chapter is needed.
    if (!book || book->chapters.empty())
        return;
    if (!CTableOfContents::hasTableOfContents(*book)) {
        CChapter contents;
        contents.ch_title = CTableOfContents::title();
        // The new record takes its text path from this call before it is inserted at position 0.
        writeTableOfContents(*book, contents);
        // Inserted even when the file could not be written, so it can be written later.
        insertChapterAt(0, contents);
    } else {
        // The existing first chapter's file is rewritten from the current chapter list.
        writeTableOfContents(*book, book->chapters.front());
    }
}

void CVelmoro_KELDoc::onExportToHtml()
{
    FileDialogRequest request;
    request.title = u"Export To Html"_s;
    request.filter = u"Html Files (*.html *.htm)"_s;
    request.defaultSuffix = u"html"_s;
    const std::optional<QString> path = m_prompt.saveFile(request);
    // A cancelled or empty choice exports nothing.
    if (!path || path->isEmpty())
        return;
    if (!saveFileAtomically(*path, CHtmlExport::format(m_library)))
        m_prompt.message(u"File Write Error:\nCould not access %1"_s.arg(*path), {}, PromptIcon::Warning);
}

// ---------------------------------------------------------------- configuration

void CVelmoro_KELDoc::getDefaultFolderAndFormat(QString& folder, QString& format) const
{
    folder = m_conf->cnf_dir;
    format = m_conf->cnf_out_fmt;
}

void CVelmoro_KELDoc::getDefaultVoice(QString& name, QString& quality, QString& speed, QString& volume) const
{
    name = m_conf->cnf_voice_name;
    quality = m_conf->cnf_voice_quality;
    speed = m_conf->cnf_voice_speed;
    volume = m_conf->cnf_voice_vol;
}

void CVelmoro_KELDoc::setDefaultFolder(const QString& folder)
{
    // The setters change memory only; saveConf writes the values to the file.
    m_conf->cnf_dir = folder;
}

void CVelmoro_KELDoc::setDefaultFormat(const QString& format)
{
    m_conf->cnf_out_fmt = format;
}

void CVelmoro_KELDoc::setDefaultAuthor(const QString& author)
{
    m_conf->cnf_user = author;
}

void CVelmoro_KELDoc::setDefaultVoice(
    const QString& name, const QString& quality, const QString& speed, const QString& volume)
{
    m_conf->cnf_voice_name = name;
    m_conf->cnf_voice_quality = quality;
    m_conf->cnf_voice_speed = speed;
    m_conf->cnf_voice_vol = volume;
}

bool CVelmoro_KELDoc::saveConf()
{
    return m_conf->writeConfFile(m_prompt, confFilePath());
}

void CVelmoro_KELDoc::reloadConf()
{
    // A fresh object restores every default before the file is read, so fields missing from the
    // file keep them. The save afterwards writes the file out in full.
    m_conf = std::make_unique<CVelmoroConf>();
    m_conf->readConfFile(m_prompt, confFilePath());
    saveConf();
}
