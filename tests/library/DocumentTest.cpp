#include "DocumentFixture.h"

#include "library/CLibraryDataFile.h"
#include "library/CommandIds.h"
#include "library/IPreferenceDialogs.h"

#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

using Hints = std::vector<std::pair<int, qintptr>>;

TEST_F(DocumentTest, StartsWithACreatedEmptyFileAndNoSelection)
{
    EXPECT_TRUE(QFileInfo(DataPath()).isFile());
    EXPECT_EQ(ReadTestFile(DataPath()), QByteArray());
    EXPECT_EQ(doc->CurrentBookIndex(), -1);
    EXPECT_EQ(doc->CurrentChapterIndex(), -1);
    // The next start reads the file: only the root item, no book made.
    EXPECT_EQ(view->Rebuild(), CVelmoro_KELDoc::ReadOutcome::Read);
    EXPECT_EQ(view->tree.items.size(), 1u);
}

TEST_F(DocumentTest, NewBookNamesBooksAfterTheirCount)
{
    doc->OnCommand(CommandId::NewBook);
    doc->OnCommand(CommandId::NewBook);
    ASSERT_EQ(doc->Library().books.size(), 2u);
    EXPECT_EQ(Book(0).bk_title, u"Book_1"_s);
    EXPECT_EQ(Book(1).bk_title, u"Book_2"_s);
    EXPECT_EQ(Book(0).bk_author, doc->Conf().cnf_user);
    EXPECT_EQ(Book(0).bk_dir, doc->Conf().cnf_dir);
    // The reload gave the empty prefix its read-back default.
    EXPECT_EQ(Book(1).chNamePrefix, u"Book_2_Chapter_"_s);
    EXPECT_EQ(view->hints, (Hints {{ID_SEL_BOOK, 0}, {ID_SEL_BOOK, 1}}));
    EXPECT_EQ(doc->CurrentBookIndex(), 1);
    EXPECT_EQ(doc->CurrentChapterIndex(), -1);
    EXPECT_TRUE(ReadTestFile(DataPath()).contains("<bk_title>Book_2</bk_title>"));
}

TEST_F(DocumentTest, NewChapterNamesTitleTextAndAudioFile)
{
    doc->SetDefaultVoice(u"Voice A"_s, u"16kHz 16 Bit Mono"_s, u"2"_s, u"90"_s);
    MakeBooks(1);
    doc->OnCommand(CommandId::NewChapter);
    doc->OnCommand(CommandId::NewChapter);

    ASSERT_EQ(Book(0).chapters.size(), 2u);
    const CChapter& first = Book(0).chapters[0];
    EXPECT_EQ(first.ch_title, u"Book_1_Chapter_0"_s);
    EXPECT_EQ(first.ch_input_txt, Folder() + u"Book_1_Chapter_0.txt"_s);
    EXPECT_EQ(first.ch_output_file, Folder() + u"Book_1Chapter_0.wav"_s);
    EXPECT_EQ(first.ch_voice_name, u"Voice A"_s);
    EXPECT_EQ(first.ch_voice_quality, u"16kHz 16 Bit Mono"_s);
    EXPECT_EQ(first.ch_voice_speed, u"2"_s);
    EXPECT_EQ(first.ch_voice_vol, u"90"_s);
    const CChapter& second = Book(0).chapters[1];
    EXPECT_EQ(second.ch_title, u"Book_1_Chapter_1"_s);
    EXPECT_EQ(second.ch_output_file, Folder() + u"Book_1Chapter_1.wav"_s);
    EXPECT_EQ(view->hints, (Hints {{ID_SEL_BOOK, 0}, {ID_SEL_CHAPTER, 0}, {ID_SEL_CHAPTER, 1}}));
    EXPECT_EQ(doc->CurrentChapterIndex(), 1);
    EXPECT_TRUE(QFileInfo(Folder()).isDir()); // the book folder is made when it is named
}

TEST_F(DocumentTest, AudioExtensionIsMp3OnlyForExactlyMp3)
{
    MakeBooks(1);
    for (const auto& [format, extension] :
        {std::pair {u"mp3"_s, u".mp3"_s}, {u"MP3"_s, u".wav"_s}, {QString(), u".wav"_s}, {u"wave"_s, u".wav"_s}}) {
        doc->SetDefaultFormat(format);
        doc->OnNewChapter();
        EXPECT_TRUE(doc->CurrentChapter()->ch_output_file.endsWith(extension)) << qPrintable(format);
        EXPECT_EQ(doc->CurrentChapter()->ch_output_format, format);
    }
}

TEST_F(DocumentTest, BookFolderWithAndWithoutTrailingSlash)
{
    MakeBooks(1);
    const QString folder = TempPath(u"my books"_s);
    Book(0).bk_dir = folder;
    const QString without = doc->ChapterAudioFilePath(3, {});
    EXPECT_EQ(doc->BookFolder(), folder + u'/');
    Book(0).bk_dir = folder + u'/';
    EXPECT_EQ(doc->ChapterAudioFilePath(3, {}), without);
    EXPECT_EQ(without, folder + u"/Book_1Chapter_3.wav"_s);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // An empty book folder means the configured one; no book means book number 1.
    Book(0).bk_dir.clear();
    EXPECT_EQ(doc->BookFolder(), Folder());
    Select(-1);
    EXPECT_EQ(doc->AudioFileStem(), u"Book_1Chapter_0"_s);
    EXPECT_EQ(doc->ChapterCount(), 0);
}

TEST_F(DocumentTest, ClearedPrefixBecomesChapter)
{
    MakeBooks(1);
    doc->OnNewChapter();
    Book(0).chNamePrefix.clear(); // cleared on the Book page, not yet saved
    doc->OnNewChapter();
    EXPECT_EQ(Book(0).chapters[1].ch_title, u"Chapter1"_s);
    EXPECT_EQ(Book(0).chNamePrefix, u"Chapter"_s);
}

TEST_F(DocumentTest, InsertNewChapterTakesTheSelectedPlace)
{
    MakeBooks(1);
    for (int i = 0; i < 3; ++i)
        doc->OnNewChapter();
    Select(0, 2);
    view->hints.clear();
    doc->OnCommand(CommandId::InsertNewChapter);

    const std::vector<CChapter>& chapters = Book(0).chapters;
    ASSERT_EQ(chapters.size(), 4u);
    EXPECT_EQ(chapters[2].ch_title, u"Book_1_Chapter_3"_s); // numbered by the count before
    EXPECT_EQ(chapters[2].ch_output_file, Folder() + u"Book_1Chapter_2.wav"_s); // named by its place
    EXPECT_EQ(chapters[3].ch_title, u"Book_1_Chapter_2"_s); // the former third
    EXPECT_EQ(doc->CurrentChapterIndex(), 2);
    EXPECT_EQ(view->hints, (Hints {{ID_SEL_CHAPTER, 2}}));

    // With no chapter selected the new chapter goes first.
    Select(0, -1);
    doc->OnInsertNewChapter();
    EXPECT_EQ(Book(0).chapters[0].ch_title, u"Book_1_Chapter_4"_s);
    EXPECT_EQ(doc->CurrentChapterIndex(), 0);
}

TEST_F(DocumentTest, CommandsThatNeedASelectionSayWhatIsMissing)
{
    struct Case
    {
        int command;
        QString prompt;
    };
    const Case cases[] = {
        {CommandId::NewChapter, u"Please Select a book the new chapter will belong to."_s},
        {CommandId::InsertNewChapter, u"Please Select a book the new chapter will belong to."_s},
        {CommandId::DeleteChapter, u"Please Select a book  and chapter to be deleted."_s},
        {CommandId::DeleteBook, u"Please Select a book to be deleted."_s},
    };
    for (const Case& c : cases) {
        prompt.records.clear();
        EXPECT_TRUE(doc->OnCommand(c.command));
        EXPECT_EQ(prompt.Texts(), QStringList {c.prompt}) << c.command;
    }
    EXPECT_TRUE(doc->Library().books.empty());
    EXPECT_TRUE(view->hints.empty());
}

TEST_F(DocumentTest, DeleteChapterWithAndWithoutItsFiles)
{
    MakeBooks(1);
    for (int i = 0; i < 3; ++i)
        doc->OnNewChapter();
    for (const CChapter& chapter : Book(0).chapters) {
        ASSERT_TRUE(WriteTestFile(chapter.ch_input_txt, "text"));
        ASSERT_TRUE(WriteTestFile(chapter.ch_output_file, "audio"));
    }
    const CChapter first = Book(0).chapters[0];
    const CChapter second = Book(0).chapters[1];

    // Neither box ticked: the chapter goes, its files stay.
    Select(0, 0);
    prompt.QueueDeleteFiles(DeleteFilesChoice {false, false});
    doc->OnCommand(CommandId::DeleteChapter);
    ASSERT_EQ(prompt.records.size(), 1);
    EXPECT_EQ(prompt.records[0].deleteFiles.scope, DeleteFilesRequest::Scope::Chapter);
    EXPECT_EQ(prompt.records[0].deleteFiles.textFile, first.ch_input_txt);
    EXPECT_EQ(prompt.records[0].deleteFiles.audioFile, first.ch_output_file);
    EXPECT_EQ(Book(0).chapters.size(), 2u);
    EXPECT_TRUE(QFileInfo::exists(first.ch_input_txt));
    EXPECT_TRUE(QFileInfo::exists(first.ch_output_file));
    EXPECT_EQ(doc->CurrentChapterIndex(), -1);
    EXPECT_EQ(view->hints.back(), (std::pair<int, qintptr> {ID_SEL_BOOK, 0}));

    // Both boxes ticked: the files go too.
    Select(0, 0);
    prompt.QueueDeleteFiles(DeleteFilesChoice {true, true});
    doc->OnDeleteChapter();
    EXPECT_EQ(Book(0).chapters.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(second.ch_input_txt));
    EXPECT_FALSE(QFileInfo::exists(second.ch_output_file));
    EXPECT_EQ(CLibraryDataFile::Format(doc->Library()), ReadTestFile(DataPath()));
}

TEST_F(DocumentTest, CancelledDeleteChapterKeepsTheChapterButNotTheSelection)
{
    MakeBooks(1);
    doc->OnNewChapter();
    Select(0, 0);
    const QByteArray before = ReadTestFile(DataPath());
    prompt.QueueDeleteFiles(std::nullopt);
    doc->OnDeleteChapter();
    EXPECT_EQ(Book(0).chapters.size(), 1u);
    EXPECT_EQ(doc->CurrentChapterIndex(), -1);
    EXPECT_EQ(ReadTestFile(DataPath()), before);

    prompt.records.clear();
    doc->OnDeleteChapter();
    EXPECT_EQ(prompt.Texts(), QStringList {u"Please Select a book  and chapter to be deleted."_s});
}

TEST_F(DocumentTest, DeleteBookWithItsAudioFilesOnly)
{
    MakeBooks(3);
    Select(1);
    doc->OnNewChapter();
    doc->OnNewChapter();
    const std::vector<CChapter> chapters = Book(1).chapters;
    for (const CChapter& chapter : chapters) {
        ASSERT_TRUE(WriteTestFile(chapter.ch_input_txt, "text"));
        ASSERT_TRUE(WriteTestFile(chapter.ch_output_file, "audio"));
    }
    Select(1, 1);
    view->hints.clear();
    prompt.QueueDeleteFiles(DeleteFilesChoice {false, true});
    doc->OnCommand(CommandId::DeleteBook);

    EXPECT_EQ(prompt.records.back().deleteFiles.scope, DeleteFilesRequest::Scope::Book);
    ASSERT_EQ(doc->Library().books.size(), 2u);
    EXPECT_EQ(Book(1).bk_title, u"Book_3"_s);
    for (const CChapter& chapter : chapters) {
        EXPECT_TRUE(QFileInfo::exists(chapter.ch_input_txt));
        EXPECT_FALSE(QFileInfo::exists(chapter.ch_output_file));
    }
    // The views were told to show the book now in the deleted one's place...
    EXPECT_EQ(view->hints, (Hints {{ID_SEL_BOOK, 1}}));
    // ...while the document ends with nothing current.
    EXPECT_EQ(doc->CurrentBookIndex(), -1);
    EXPECT_EQ(doc->CurrentChapterIndex(), -1);
    prompt.records.clear();
    doc->OnNewChapter();
    EXPECT_EQ(prompt.Texts(), QStringList {u"Please Select a book the new chapter will belong to."_s});
}

TEST_F(DocumentTest, CancelledDeleteBookChangesNothing)
{
    MakeBooks(2);
    Select(0);
    doc->OnDeleteBook();
    EXPECT_EQ(doc->Library().books.size(), 2u);
    EXPECT_EQ(doc->CurrentBookIndex(), 0);
}

TEST_F(DocumentTest, DeletingTheLastBookLeavesAnEmptyLibrary)
{
    MakeBooks(1);
    Select(0);
    prompt.QueueDeleteFiles(DeleteFilesChoice {true, true});
    doc->OnDeleteBook();
    EXPECT_TRUE(doc->Library().books.empty());
    EXPECT_EQ(ReadTestFile(DataPath()), QByteArray());
    EXPECT_EQ(view->Rebuild(), CVelmoro_KELDoc::ReadOutcome::Read); // not "created": no book is made
    EXPECT_EQ(view->tree.items.size(), 1u);
}

TEST_F(DocumentTest, DeleteBookFilesKeepsTheRecords)
{
    MakeBooks(1);
    doc->OnNewChapter();
    const CChapter chapter = Book(0).chapters[0];
    ASSERT_TRUE(WriteTestFile(chapter.ch_input_txt, "text"));
    ASSERT_TRUE(WriteTestFile(chapter.ch_output_file, "audio"));
    view->hints.clear();
    const QByteArray before = ReadTestFile(DataPath());
    doc->DeleteBookFiles(0, true, false);
    doc->DeleteBookFiles(5, true, true); // no such book: nothing
    doc->DeleteBookFiles(-1, true, true);
    EXPECT_FALSE(QFileInfo::exists(chapter.ch_input_txt));
    EXPECT_TRUE(QFileInfo::exists(chapter.ch_output_file));
    EXPECT_EQ(Book(0).chapters.size(), 1u);
    EXPECT_EQ(ReadTestFile(DataPath()), before);
    EXPECT_TRUE(view->hints.empty());
}

TEST_F(DocumentTest, SaveDataStoresThePagesFirstAndTellsTheViews)
{
    MakeBooks(1);
    doc->OnNewChapter();
    CPageDouble page;
    doc->SetActiveBookPage(&page);
    doc->SetActiveChapterPage(&page);
    view->hints.clear();
    Select(0, 0);
    doc->OnCommand(CommandId::SaveData);
    EXPECT_EQ(page.calls, (QStringList {u"StoreToBook"_s, u"StoreToChapter"_s}));
    EXPECT_EQ(view->hints, (Hints {{ID_SEL_CHAPTER_SAVED, 0}}));

    Select(0, -1);
    doc->OnSaveData();
    EXPECT_EQ(view->hints.back(), (std::pair<int, qintptr> {ID_SEL_BOOK, 0}));

    // Nothing selected: the file is written, nobody is told.
    doc->SetActiveBookPage(nullptr);
    doc->SetActiveChapterPage(nullptr);
    Select(-1);
    view->hints.clear();
    ASSERT_TRUE(QFile::remove(DataPath()));
    doc->OnSaveData();
    EXPECT_TRUE(view->hints.empty());
    EXPECT_TRUE(ReadTestFile(DataPath()).contains("Book_1_Chapter_0"));
}

TEST_F(DocumentTest, PlayStopAndPreferencesAreRouted)
{
    CPageDouble page;
    EXPECT_TRUE(doc->OnCommand(CommandId::Play)); // no page: nothing happens
    doc->SetActiveChapterPage(&page);
    doc->OnCommand(CommandId::Play);
    EXPECT_EQ(page.calls, QStringList {u"PostPlay"_s});
    doc->OnCommand(CommandId::Stop);
    EXPECT_EQ(stops, 1);

    class CDialogs final : public IPreferenceDialogs
    {
    public:
        void ShowNewBookPreferences() override { shown += u"new"_s; }
        void ShowCurrentBookPreferences() override { shown += u"current"_s; }
        QStringList shown;
    } dialogs;
    EXPECT_FALSE(doc->IsCommandEnabled(CommandId::PreferencesNewBooks));
    EXPECT_FALSE(doc->OnCommand(CommandId::PreferencesCurrentBook));
    doc->SetPreferenceDialogs(&dialogs);
    EXPECT_TRUE(doc->OnCommand(CommandId::PreferencesNewBooks));
    EXPECT_TRUE(doc->OnCommand(CommandId::PreferencesCurrentBook));
    EXPECT_EQ(dialogs.shown, (QStringList {u"new"_s, u"current"_s}));
    EXPECT_FALSE(doc->IsCommandEnabled(CommandId::HelpTopics));
    EXPECT_FALSE(doc->OnCommand(CommandId::HelpTopics));
}

TEST_F(DocumentTest, BroadcastSkipsTheSenderAndSurvivesViewsLeaving)
{
    struct CLeaving final : IView
    {
        CVelmoro_KELDoc* doc = nullptr;
        IView* other = nullptr;
        int updates = 0;
        void OnUpdate(IView*, int, qintptr) override
        {
            ++updates;
            doc->RemoveView(other);
        }
    };
    CLeaving first;
    CLeaving second;
    first.doc = second.doc = doc.get();
    first.other = &second;
    second.other = &first;
    doc->AddView(&first);
    doc->AddView(&second);
    doc->UpdateAllViews(view.get(), ID_SEL_BLANK, 0);
    EXPECT_EQ(first.updates + second.updates, 1); // the one that left is not called
    EXPECT_TRUE(view->hints.empty()); // the sender is not called
    doc->RemoveView(&first);
    doc->RemoveView(&second);
}

TEST_F(DocumentTest, ReadFailureIsReportedAndChangesNothing)
{
    MakeBooks(1);
    view.reset();
    doc.reset();
    ASSERT_TRUE(QFile::remove(DataPath()));
    ASSERT_TRUE(QDir().mkpath(DataPath())); // a folder where the file should be
    prompt.records.clear();
    MakeDocument();
    EXPECT_EQ(prompt.Texts(), QStringList {u"File Read Error:\nCould not access "_s + DataPath()});
    EXPECT_EQ(view->tree.items.size(), 0u);
}

TEST_F(DocumentTest, ExitWritesTheLibraryButNeverOneThatWasNotRead)
{
    MakeBooks(1);
    Book(0).bk_author = u"Changed Before Exit"_s; // in memory only
    view.reset();
    doc.reset();
    EXPECT_TRUE(ReadTestFile(DataPath()).contains("<bk_author>Changed Before Exit</bk_author>"));

    // A document that never read the file leaves it alone.
    const QByteArray before = ReadTestFile(DataPath());
    {
        CVelmoro_KELDoc other(prompt, nullptr, DocumentPaths {DataPath(), TempPath(u"quill.cnf"_s)});
    }
    EXPECT_EQ(ReadTestFile(DataPath()), before);
}

TEST_F(DocumentTest, AFailedSaveKeepsTheWorkInMemoryAndInTheTree)
{
    MakeBooks(1);
    doc->OnNewChapter();
    const QByteArray saved = ReadTestFile(DataPath());

    // The data folder turns into a file: every save fails from now on.
    const QString folder = QFileInfo(DataPath()).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(WriteTestFile(folder, "not a folder"));
    prompt.records.clear();
    view->hints.clear();
    doc->OnNewBook();

    EXPECT_EQ(prompt.Texts(), QStringList {u"File Write Error:\nCould not access "_s + DataPath()});
    EXPECT_TRUE(doc->HasUnsavedChanges());
    ASSERT_EQ(doc->Library().books.size(), 2u); // the new book is still there...
    EXPECT_EQ(Book(0).chapters.size(), 1u);
    EXPECT_EQ(view->hints, (Hints {{ID_SEL_BOOK, 1}}));
    // ...and the tree was rebuilt from memory, as a reload would have built it.
    EXPECT_NE(view->tree.Find(u"Book_2"_s), ILibraryTreeSink::kTopLevel);
    EXPECT_NE(view->tree.Find(u"Book_1_Chapter_0"_s), ILibraryTreeSink::kTopLevel);
    EXPECT_EQ(view->tree.selected, std::vector<ILibraryTreeSink::Item> {view->tree.Find(u"Book_2"_s)});
    EXPECT_EQ(Book(1).chNamePrefix, u"Book_2_Chapter_"_s);

    // Once the folder is back, the next save writes everything.
    ASSERT_TRUE(QFile::remove(folder));
    doc->OnSaveData();
    EXPECT_FALSE(doc->HasUnsavedChanges());
    EXPECT_NE(ReadTestFile(DataPath()), saved);
    EXPECT_TRUE(ReadTestFile(DataPath()).contains("<bk_title>Book_2</bk_title>"));
}

TEST_F(DocumentTest, TitlesNeverPlaceFilesOutsideTheBookFolder)
{
    MakeBooks(1);
    Book(0).chNamePrefix = u"../../escape/"_s;
    doc->OnNewChapter();
    const CChapter& chapter = Book(0).chapters[0];
    EXPECT_EQ(chapter.ch_title, u"../../escape/0"_s); // the title stays as typed
    EXPECT_EQ(QFileInfo(chapter.ch_input_txt).absolutePath() + u'/', Folder());
    EXPECT_EQ(QFileInfo(chapter.ch_input_txt).fileName(), u".._.._escape_0.txt"_s);
}

TEST_F(DocumentTest, EachChangeIsAnnouncedOnceByItsOwnSignal)
{
    QStringList log;
    const auto book = [&log](const char* name) {
        return [&log, name](int index) {
            log.append(u"%1 %2"_s.arg(QLatin1String(name)).arg(index));
        };
    };
    const auto chapter = [&log](const char* name) {
        return [&log, name](int bookIndex, int index) {
            log.append(u"%1 %2 %3"_s.arg(QLatin1String(name)).arg(bookIndex).arg(index));
        };
    };
    QObject::connect(doc.get(), &CVelmoro_KELDoc::BookAdded, book("BookAdded"));
    QObject::connect(doc.get(), &CVelmoro_KELDoc::BookRemoved, book("BookRemoved"));
    QObject::connect(doc.get(), &CVelmoro_KELDoc::BookChanged, book("BookChanged"));
    QObject::connect(doc.get(), &CVelmoro_KELDoc::ChapterAdded, chapter("ChapterAdded"));
    QObject::connect(doc.get(), &CVelmoro_KELDoc::ChapterRemoved, chapter("ChapterRemoved"));
    QObject::connect(doc.get(), &CVelmoro_KELDoc::ChapterChanged, chapter("ChapterChanged"));
    QObject::connect(doc.get(), &CVelmoro_KELDoc::LibraryReset, [&log] { log.append(u"LibraryReset"_s); });

    struct Step
    {
        std::function<void()> command;
        QStringList expected;
    };
    const Step steps[] {
        {[&] { doc->OnNewBook(); }, {u"BookAdded 0"_s}},
        {[&] { doc->OnNewBook(); }, {u"BookAdded 1"_s}},
        {[&] {
             Select(0);
             doc->OnNewChapter();
             doc->OnNewChapter();
         },
            {u"ChapterAdded 0 0"_s, u"ChapterAdded 0 1"_s}},
        {[&] {
             Select(0, 1);
             doc->OnInsertNewChapter();
         },
            {u"ChapterAdded 0 1"_s}},
        {[&] { doc->OnCreateTableOfContents(); }, {u"ChapterAdded 0 0"_s}},
        {[&] { doc->OnSaveData(); }, {u"BookChanged 0"_s, u"ChapterChanged 0 0"_s}},
        {[&] {
             Select(0, 2);
             prompt.QueueDeleteFiles(DeleteFilesChoice {false, false});
             doc->OnDeleteChapter();
         },
            {u"ChapterRemoved 0 2"_s, u"BookChanged 0"_s}},
        {[&] {
             Select(0);
             prompt.QueueDeleteFiles(DeleteFilesChoice {true, true});
             doc->OnDeleteBook();
         },
            {u"BookRemoved 0"_s, u"BookChanged 0"_s}}, // the book that moved into its place is shown
        {[&] { doc->ClearLibrary(); }, {u"LibraryReset"_s}},
    };
    for (const Step& step : steps) {
        log.clear();
        step.command();
        EXPECT_EQ(log, step.expected) << step.expected.join(u", "_s).toStdString();
    }
}
