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
void RemoveFileQuietly(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// Writing the data file gives empty values a space, as the file holds them;
// reading a value trims it and gives an empty prefix the default one. The views
// keep the library in memory rather than reading the file back after each
// save, so memory is given what a reload would give.
void AsReadBack(CLibrary& library)
{
    const auto trim = [](QString& value) {
        if (value == u" "_s)
            value.clear();
    };
    for (CBook& book : library.books) {
        for (QString* text : {&book.bk_title, &book.bk_author, &book.bk_dir, &book.chNamePrefix})
            trim(*text);
        if (book.chNamePrefix.isEmpty())
            book.chNamePrefix = book.bk_title + u"_Chapter_"_s;
        for (CChapter& chapter : book.chapters) {
            for (const CChapter::Field& field : CChapter::Fields())
                trim(chapter.*field.member);
        }
    }
}

// A chapter text file's content: UTF-8, every line ended by CR LF.
QByteArray ChapterFileBytes(const QString& text)
{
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
    ReloadConf();
    m_engine = std::move(engine);
}

CVelmoro_KELDoc::~CVelmoro_KELDoc()
{
    // A library that never came from the file (it could not be read) is not
    // written over the file at exit.
    if (m_libraryLoaded)
        WriteDataFile();
    m_library.Clear();
    m_engine.reset();
    m_conf.reset();
}

QString CVelmoro_KELDoc::DataFilePath() const
{
    return m_paths.dataFile.isEmpty() ? GetDataFilePath() : m_paths.dataFile;
}

QString CVelmoro_KELDoc::ConfFilePath() const
{
    return m_paths.confFile.isEmpty() ? GetConfFilePath() : m_paths.confFile;
}

// ---------------------------------------------------------------- views

void CVelmoro_KELDoc::AddView(IView* view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVelmoro_KELDoc::RemoveView(IView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CVelmoro_KELDoc::UpdateAllViews(IView* sender, int hint, qintptr index)
{
    // A view may add or remove views while it handles the update.
    const std::vector<IView*> views = m_views;
    for (IView* view : views) {
        if (view == sender || std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        view->OnUpdate(sender, hint, index);
    }
}

int CVelmoro_KELDoc::ChapterCount() const
{
    const CBook* book = m_library.CurrentBook();
    return book ? int(book->chapters.size()) : 0;
}

// ---------------------------------------------------------------- data file

CVelmoro_KELDoc::ReadOutcome CVelmoro_KELDoc::ReadDataFile(ILibraryTreeSink& tree)
{
    if (m_unsavedChanges) {
        // The file holds an older library than memory: show memory, lose nothing.
        CLibraryDataFile::FillTree(m_library, tree);
        return ReadOutcome::Read;
    }

    const QString path = DataFilePath();
    if (!QFileInfo::exists(path)) {
        MakeSureDirectoryPathExists(path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_prompt.Message(u"File Read Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
            return ReadOutcome::Failed;
        }
        file.close();
        m_libraryLoaded = true;
        return ReadOutcome::Created;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !CLibraryDataFile::Read(file, m_library, tree)) {
        m_prompt.Message(u"File Read Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
        return ReadOutcome::Failed;
    }
    m_libraryLoaded = true;
    return ReadOutcome::Read;
}

bool CVelmoro_KELDoc::WriteDataFile()
{
    const QString path = DataFilePath();
    const bool written
        = SaveFileAtomically(path, [this](QIODevice& file) { return CLibraryDataFile::Write(file, m_library); });
    AsReadBack(m_library);
    if (!written) {
        m_unsavedChanges = true;
        m_prompt.Message(u"File Write Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
        return false;
    }
    m_unsavedChanges = false;
    m_libraryLoaded = true;
    return true;
}

// ---------------------------------------------------------------- editing operations

void CVelmoro_KELDoc::SaveAndNotify()
{
    WriteDataFile();
    // The pages write their edits straight into the current records.
    if (m_library.CurrentBook())
        emit BookChanged(m_library.currentBook);
    if (m_library.CurrentChapter())
        emit ChapterChanged(m_library.currentBook, m_library.currentChapter);
    if (m_library.currentChapter != -1)
        UpdateAllViews(nullptr, ID_SEL_CHAPTER_SAVED, m_library.currentChapter);
    else if (m_library.currentBook != -1)
        UpdateAllViews(nullptr, ID_SEL_BOOK, m_library.currentBook);
}

void CVelmoro_KELDoc::AddBook(const CBook& prepared)
{
    m_library.books.push_back(prepared.CopyWithoutChapters());
    const int position = int(m_library.books.size()) - 1;
    m_library.currentBook = position;
    WriteDataFile();
    m_library.currentChapter = -1;
    emit BookAdded(position);
    UpdateAllViews(nullptr, ID_SEL_BOOK, position);
}

void CVelmoro_KELDoc::AppendChapter(const CChapter& prepared)
{
    CBook* book = CurrentBook();
    if (!book)
        return;
    book->chapters.push_back(prepared);
    m_library.currentChapter = int(book->chapters.size()) - 1;
    WriteDataFile();
    emit ChapterAdded(m_library.currentBook, m_library.currentChapter);
    UpdateAllViews(nullptr, ID_SEL_CHAPTER, m_library.currentChapter);
}

void CVelmoro_KELDoc::InsertChapterAt(int position, const CChapter& prepared)
{
    CBook* book = CurrentBook();
    if (!book)
        return;
    position = std::clamp(position, 0, int(book->chapters.size()));
    book->chapters.insert(book->chapters.begin() + position, prepared);
    m_library.currentChapter = position;
    WriteDataFile();
    emit ChapterAdded(m_library.currentBook, position);
    UpdateAllViews(nullptr, ID_SEL_CHAPTER, position);
}

void CVelmoro_KELDoc::DeleteChapterAt(int bookIndex, int chapterIndex)
{
    CBook* book = m_library.BookAt(bookIndex);
    const bool removed = book && chapterIndex >= 0 && std::size_t(chapterIndex) < book->chapters.size();
    if (removed)
        book->chapters.erase(book->chapters.begin() + chapterIndex);
    m_library.currentChapter = -1;
    if (removed)
        emit ChapterRemoved(bookIndex, chapterIndex);
    SaveAndNotify();
}

void CVelmoro_KELDoc::DeleteBookAt(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles)
{
    if (!m_library.BookAt(bookIndex))
        return;
    DeleteBookFiles(bookIndex, deleteTextFiles, deleteAudioFiles);
    m_library.books.erase(m_library.books.begin() + bookIndex);
    m_library.currentChapter = -1;
    emit BookRemoved(bookIndex);
    // The current book index still names the removed position, so the views
    // show the book that moved into it, if any.
    SaveAndNotify();
}

void CVelmoro_KELDoc::DeleteBookFiles(int bookIndex, bool deleteTextFiles, bool deleteAudioFiles)
{
    const CBook* book = m_library.BookAt(bookIndex);
    if (!book)
        return;
    for (const CChapter& chapter : book->chapters) {
        if (deleteTextFiles)
            RemoveFileQuietly(chapter.ch_input_txt);
        if (deleteAudioFiles && !chapter.ch_output_file.isEmpty()) {
            RemoveFileQuietly(chapter.ch_output_file);
            for (const QString& companion : AudioCompanionFiles::all(chapter.ch_output_file))
                RemoveFileQuietly(companion);
        }
    }
}

void CVelmoro_KELDoc::ClearLibrary()
{
    m_library.Clear();
    emit LibraryReset();
}

void CVelmoro_KELDoc::NotifyLibraryReset()
{
    emit LibraryReset();
}

int CVelmoro_KELDoc::AddImportedBook(const CBook& prepared, const std::vector<CChapterText>& chapters,
    const QString& sourceFile, const ImportProgress& progress)
{
    if (chapters.empty())
        return -1;
    const int previousBook = m_library.currentBook;
    const int previousChapter = m_library.currentChapter;
    m_library.books.push_back(prepared.CopyWithoutChapters());
    const int position = int(m_library.books.size()) - 1;
    // The folder and the audio file names follow the new book.
    m_library.currentBook = position;

    std::vector<CChapter> made;
    QStringList written;
    for (const CChapterText& source : chapters) {
        CChapter chapter;
        chapter.ch_title = source.title;
        PrepareChapter(chapter, int(made.size()));
        chapter.ch_input_txt = FreeTextFilePath(source.title, written);
        chapter.ch_input_url = sourceFile;
        if (!SaveFileAtomically(chapter.ch_input_txt, ChapterFileBytes(source.text))) {
            written.removeLast();
            for (const QString& path : std::as_const(written))
                RemoveFileQuietly(path);
            m_library.books.pop_back();
            m_library.currentBook = previousBook;
            m_library.currentChapter = previousChapter;
            m_prompt.Message(
                u"File Write Error:\nCould not access %1"_s.arg(chapter.ch_input_txt), {}, PromptIcon::Warning);
            return -1;
        }
        made.push_back(std::move(chapter));
        if (progress)
            progress(int(made.size()), int(chapters.size()));
    }
    m_library.books.back().chapters = std::move(made);
    WriteDataFile();
    m_library.currentChapter = -1;
    emit BookAdded(position);
    UpdateAllViews(nullptr, ID_SEL_BOOK, position);
    return position;
}

// ---------------------------------------------------------------- naming

QString CVelmoro_KELDoc::NewBookTitle() const
{
    return u"Book_%1"_s.arg(m_library.books.size() + 1);
}

QString CVelmoro_KELDoc::NewChapterTitle()
{
    CBook* book = CurrentBook();
    if (!book)
        return u"Chapter0"_s;
    if (book->chNamePrefix.isEmpty())
        book->chNamePrefix = u"Chapter"_s;
    return book->chNamePrefix + QString::number(book->chapters.size());
}

QString CVelmoro_KELDoc::AudioFileStem(int chapterPosition) const
{
    const int bookNumber = m_library.CurrentBook() ? m_library.currentBook + 1 : 1;
    return u"Book_%1Chapter_%2"_s.arg(bookNumber).arg(qMax(0, chapterPosition));
}

QString CVelmoro_KELDoc::BookFolder() const
{
    return FolderOfBook(m_library.CurrentBook());
}

QString CVelmoro_KELDoc::FolderOfBook(const CBook* book) const
{
    QString folder = (book && !book->bk_dir.isEmpty()) ? book->bk_dir : m_conf->cnf_dir;
    // No folder at all would put the files at the top of the file system.
    if (folder.isEmpty())
        folder = GetBooksFolderDefault();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    MakeSureDirectoryPathExists(folder);
    return folder;
}

QString CVelmoro_KELDoc::ChapterTextFilePath(const QString& title) const
{
    return BookFolder() + SanitiseFileName(title, u".txt"_s);
}

QString CVelmoro_KELDoc::ChapterAudioFilePath(int chapterPosition, const QString& format) const
{
    const QString extension = format == u"mp3"_s ? u".mp3"_s : u".wav"_s;
    return BookFolder() + AudioFileStem(chapterPosition) + extension;
}

bool CVelmoro_KELDoc::WriteTableOfContents(const CBook& book, CChapter& chapter)
{
    const QString path = CTableOfContents::FilePath(book, BookFolder());
    chapter.ch_input_txt = path;
    if (!SaveFileAtomically(path, CTableOfContents::Format(book))) {
        m_prompt.Message(u"File Write Error:\nCould not access %1"_s.arg(path), {}, PromptIcon::Warning);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- commands

bool CVelmoro_KELDoc::IsCommandEnabled(int id) const
{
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

bool CVelmoro_KELDoc::OnCommand(int id)
{
    if (!IsCommandEnabled(id))
        return false;
    switch (id) {
    case CommandId::SaveData:
        OnSaveData();
        break;
    case CommandId::NewBook:
        OnNewBook();
        break;
    case CommandId::DeleteBook:
        OnDeleteBook();
        break;
    case CommandId::NewChapter:
        OnNewChapter();
        break;
    case CommandId::InsertNewChapter:
        OnInsertNewChapter();
        break;
    case CommandId::DeleteChapter:
        OnDeleteChapter();
        break;
    case CommandId::Play:
        OnPlay();
        break;
    case CommandId::Stop:
        OnStop();
        break;
    case CommandId::PreferencesNewBooks:
        m_preferenceDialogs->ShowNewBookPreferences();
        break;
    case CommandId::PreferencesCurrentBook:
        m_preferenceDialogs->ShowCurrentBookPreferences();
        break;
    case CommandId::CreateTableOfContents:
        OnCreateTableOfContents();
        break;
    case CommandId::ExportToHtml:
        OnExportToHtml();
        break;
    default:
        return false;
    }
    return true;
}

void CVelmoro_KELDoc::OnSaveData()
{
    if (m_activeBookPage)
        m_activeBookPage->StoreToBook();
    if (m_activeChapterPage)
        m_activeChapterPage->StoreToChapter();
    SaveAndNotify();
}

void CVelmoro_KELDoc::OnNewBook()
{
    CBook book;
    book.bk_title = NewBookTitle();
    book.bk_author = m_conf->cnf_user;
    book.bk_dir = m_conf->cnf_dir;
    AddBook(book);
}

void CVelmoro_KELDoc::PrepareChapter(CChapter& chapter, int position)
{
    chapter.ch_input_txt = ChapterTextFilePath(chapter.ch_title);
    chapter.ch_voice_name = m_conf->cnf_voice_name;
    chapter.ch_voice_quality = m_conf->cnf_voice_quality;
    chapter.ch_voice_speed = m_conf->cnf_voice_speed;
    chapter.ch_voice_vol = m_conf->cnf_voice_vol;
    chapter.ch_output_format = m_conf->cnf_out_fmt;
    chapter.ch_output_file = ChapterAudioFilePath(position, chapter.ch_output_format);
}

QString CVelmoro_KELDoc::FreeTextFilePath(const QString& title, QStringList& taken) const
{
    const QString folder = BookFolder();
    QString path = folder + SanitiseFileName(title, u".txt"_s);
    // Books share the default folder, and chapters of one book may share a
    // title: a number keeps every text apart.
    for (int number = 2; taken.contains(path) || QFileInfo::exists(path); ++number)
        path = folder + SanitiseFileName(title, u" (%1).txt"_s.arg(number)); // a long title cannot cut the number
    taken.append(path);
    return path;
}

void CVelmoro_KELDoc::OnNewChapter()
{
    if (!CurrentBook()) {
        m_prompt.Message(u"Please Select a book the new chapter will belong to."_s);
        return;
    }
    CChapter chapter;
    chapter.ch_title = NewChapterTitle();
    PrepareChapter(chapter, ChapterCount());
    AppendChapter(chapter);
}

void CVelmoro_KELDoc::OnInsertNewChapter()
{
    if (!CurrentBook()) {
        m_prompt.Message(u"Please Select a book the new chapter will belong to."_s);
        return;
    }
    const int position = std::clamp(m_library.currentChapter, 0, ChapterCount());
    CChapter chapter;
    chapter.ch_title = NewChapterTitle();
    PrepareChapter(chapter, position);
    InsertChapterAt(position, chapter);
}

void CVelmoro_KELDoc::OnDeleteChapter()
{
    if (m_library.currentBook == -1 || m_library.currentChapter == -1) {
        m_prompt.Message(u"Please Select a book  and chapter to be deleted."_s);
        return;
    }
    const CChapter* chapter = CurrentChapter();
    if (!chapter)
        return;

    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Chapter;
    request.textFile = chapter->ch_input_txt;
    request.audioFile = chapter->ch_output_file;
    if (const std::optional<DeleteFilesChoice> choice = m_prompt.AskDeleteFiles(request)) {
        if (choice->deleteText)
            RemoveFileQuietly(request.textFile);
        if (choice->deleteAudio) {
            RemoveFileQuietly(request.audioFile);
            if (!request.audioFile.isEmpty()) {
                for (const QString& companion : AudioCompanionFiles::all(request.audioFile))
                    RemoveFileQuietly(companion);
            }
        }
        DeleteChapterAt(m_library.currentBook, m_library.currentChapter);
    }
    m_library.currentChapter = -1;
}

void CVelmoro_KELDoc::OnDeleteBook()
{
    if (m_library.currentBook == -1) {
        m_prompt.Message(u"Please Select a book to be deleted."_s);
        return;
    }
    DeleteFilesRequest request;
    request.scope = DeleteFilesRequest::Scope::Book;
    const std::optional<DeleteFilesChoice> choice = m_prompt.AskDeleteFiles(request);
    if (!choice)
        return;
    DeleteBookAt(m_library.currentBook, choice->deleteText, choice->deleteAudio);
    m_library.currentBook = -1;
    m_library.currentChapter = -1;
}

void CVelmoro_KELDoc::OnPlay()
{
    if (m_activeChapterPage)
        m_activeChapterPage->PostPlay();
}

void CVelmoro_KELDoc::OnStop()
{
    if (m_engine)
        m_engine->Stop();
}

void CVelmoro_KELDoc::OnCreateTableOfContents()
{
    CBook* book = CurrentBook();
    if (!book || book->chapters.empty())
        return;
    if (!CTableOfContents::HasTableOfContents(*book)) {
        CChapter contents;
        contents.ch_title = CTableOfContents::Title();
        WriteTableOfContents(*book, contents);
        // Inserted even when the file could not be written, so it can be written later.
        InsertChapterAt(0, contents);
    } else {
        WriteTableOfContents(*book, book->chapters.front());
    }
}

void CVelmoro_KELDoc::OnExportToHtml()
{
    FileDialogRequest request;
    request.title = u"Export To Html"_s;
    request.filter = u"Html Files (*.html *.htm)"_s;
    request.defaultSuffix = u"html"_s;
    const std::optional<QString> path = m_prompt.SaveFile(request);
    if (!path || path->isEmpty())
        return;
    if (!SaveFileAtomically(*path, CHtmlExport::Format(m_library)))
        m_prompt.Message(u"File Write Error:\nCould not access %1"_s.arg(*path), {}, PromptIcon::Warning);
}

// ---------------------------------------------------------------- configuration

void CVelmoro_KELDoc::GetDefaultFolderAndFormat(QString& folder, QString& format) const
{
    folder = m_conf->cnf_dir;
    format = m_conf->cnf_out_fmt;
}

void CVelmoro_KELDoc::GetDefaultVoice(QString& name, QString& quality, QString& speed, QString& volume) const
{
    name = m_conf->cnf_voice_name;
    quality = m_conf->cnf_voice_quality;
    speed = m_conf->cnf_voice_speed;
    volume = m_conf->cnf_voice_vol;
}

void CVelmoro_KELDoc::SetDefaultFolder(const QString& folder)
{
    m_conf->cnf_dir = folder;
}

void CVelmoro_KELDoc::SetDefaultFormat(const QString& format)
{
    m_conf->cnf_out_fmt = format;
}

void CVelmoro_KELDoc::SetDefaultAuthor(const QString& author)
{
    m_conf->cnf_user = author;
}

void CVelmoro_KELDoc::SetDefaultVoice(
    const QString& name, const QString& quality, const QString& speed, const QString& volume)
{
    m_conf->cnf_voice_name = name;
    m_conf->cnf_voice_quality = quality;
    m_conf->cnf_voice_speed = speed;
    m_conf->cnf_voice_vol = volume;
}

bool CVelmoro_KELDoc::SaveConf()
{
    return m_conf->WriteConfFile(m_prompt, ConfFilePath());
}

void CVelmoro_KELDoc::ReloadConf()
{
    m_conf = std::make_unique<CVelmoroConf>();
    m_conf->ReadConfFile(m_prompt, ConfFilePath());
    SaveConf();
}
