/*
 * These tests drive Document through the DocumentTest fixture, in which the document has already
 * read its data file in a temporary folder. Each test calls document commands such as new book,
 * new chapter, insert, delete, save and setCurrent. It then checks the library records, the bytes
 * on disk read with readTestFile, the positions that CurrentRecorder heard through currentChanged,
 * and the messages that RecordingPrompt took. Some tests connect to further signals, showing which
 * change each signal announces and in what order.
 */
#include "DocumentFixture.h"

#include "library/AbstractPreferenceDialogs.h"
#include "library/LibraryDataFile.h"

#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

TEST_F(DocumentTest, StartsWithACreatedEmptyFileAndNoSelection)
{
    // Reading a missing file at setup creates it empty and selects nothing.
    EXPECT_TRUE(QFileInfo(dataPath()).isFile());
    EXPECT_EQ(readTestFile(dataPath()), QByteArray());
    EXPECT_EQ(doc->currentBookIndex(), -1);
    EXPECT_EQ(doc->currentChapterIndex(), -1);
    // The next start reads the file: no book made.
    EXPECT_EQ(doc->readDataFile(), Document::ReadOutcome::Read);
    EXPECT_TRUE(doc->library().books.empty());
}

TEST_F(DocumentTest, NewBookNamesBooksAfterTheirCount)
{
    // Each onNewBook adds a book titled from the count of books, takes the author and folder from
    // the configuration, makes the book current with no chapter, and saves.
    doc->onNewBook();
    doc->onNewBook();
    ASSERT_EQ(doc->library().books.size(), 2u);
    EXPECT_EQ(book(0).bk_title, u"Book_1"_s);
    EXPECT_EQ(book(1).bk_title, u"Book_2"_s);
    EXPECT_EQ(book(0).bk_author, doc->conf().cnf_user);
    EXPECT_EQ(book(0).bk_dir, doc->conf().cnf_dir);
    // The reload gave the empty prefix its read-back default.
    EXPECT_EQ(book(1).chNamePrefix, u"Book_2_Chapter_"_s);
    // Each new book is announced as current with no chapter selected.
    EXPECT_EQ(view->changes, (Positions {{0, -1}, {1, -1}}));
    EXPECT_EQ(doc->currentBookIndex(), 1);
    EXPECT_EQ(doc->currentChapterIndex(), -1);
    EXPECT_TRUE(readTestFile(dataPath()).contains("<bk_title>Book_2</bk_title>"));
}

TEST_F(DocumentTest, NewChapterNamesTitleTextAndAudioFile)
{
    doc->setDefaultVoiceSettings({u"Voice A"_s, 2, 2, 90, OutputFormat::Wav});
    makeBooks(1);
    doc->appendNewChapter();
    doc->appendNewChapter();

    ASSERT_EQ(book(0).chapters.size(), 2u);
    const Chapter& first = book(0).chapters[0];
    // The title is the prefix followed by the chapter number, and the text file is named after the
    // title. The audio file name joins the book title, "Chapter" and the number, without an
    // underscore between them.
    EXPECT_EQ(first.ch_title, u"Book_1_Chapter_0"_s);
    EXPECT_EQ(first.ch_input_txt, folder() + u"Book_1_Chapter_0.txt"_s);
    EXPECT_EQ(first.ch_output_file, folder() + u"Book_1Chapter_0.wav"_s);
    EXPECT_EQ(first.ch_voice_name, u"Voice A"_s);
    EXPECT_EQ(first.ch_voice_quality, u"16kHz 16 Bit Mono"_s);
    EXPECT_EQ(first.ch_voice_speed, u"2"_s);
    EXPECT_EQ(first.ch_voice_vol, u"90"_s);
    const Chapter& second = book(0).chapters[1];
    EXPECT_EQ(second.ch_title, u"Book_1_Chapter_1"_s);
    EXPECT_EQ(second.ch_output_file, folder() + u"Book_1Chapter_1.wav"_s);
    // Each new chapter becomes current after its book was.
    EXPECT_EQ(view->changes, (Positions {{0, -1}, {0, 0}, {0, 1}}));
    EXPECT_EQ(doc->currentChapterIndex(), 1);
    EXPECT_TRUE(QFileInfo(folder()).isDir()); // the book folder is made when it is named
}

TEST_F(DocumentTest, ANewChaptersFormatIsReadFromTheConfigurationByTheOneRule)
{
    makeBooks(1);
    // A hand-edited configuration file's format, in any case or with spaces.
    for (const auto& [format, extension] : {std::pair {u"mp3"_s, u".mp3"_s}, {u"MP3"_s, u".mp3"_s},
             {u" Mp3 "_s, u".mp3"_s}, {QString(), u".wav"_s}, {u"wave"_s, u".wav"_s}, {u"ogg"_s, u".wav"_s}}) {
        // The configuration file is rewritten by hand and then reloaded. "mp3" in any case or with
        // blanks around it gives .mp3, while empty, "wave" and the unknown "ogg" all give .wav.
        writeTestFile(doc->confFilePath(), "<conf>\n<cnf_out_fmt>" + format.toUtf8() + "</cnf_out_fmt>\n</conf>\n");
        doc->reloadConf();
        doc->appendNewChapter();
        EXPECT_TRUE(doc->currentChapter()->ch_output_file.endsWith(extension)) << qPrintable(format);
        // The chapter's format and the configuration's format come out the same, since both follow
        // one rule.
        EXPECT_EQ(doc->currentChapter()->outputFormat(), doc->conf().voiceSettings().format);
    }
}

TEST_F(DocumentTest, BookFolderWithAndWithoutTrailingSlash)
{
    makeBooks(1);
    const QString chosen = tempPath(u"my books"_s);
    book(0).bk_dir = chosen;
    // The path for chapter 3 of the current book comes out the same whether bk_dir ends with '/'
    // or not, and bookFolder() always ends with '/'.
    const QString without = doc->chapterAudioFilePath(3, OutputFormat::Wav);
    EXPECT_EQ(doc->bookFolder(), chosen + u'/');
    book(0).bk_dir = chosen + u'/';
    EXPECT_EQ(doc->chapterAudioFilePath(3, OutputFormat::Wav), without);
    EXPECT_EQ(without, chosen + u"/Book_1Chapter_3.wav"_s);
    // Asking for these paths has made the chosen folder.
    EXPECT_TRUE(QFileInfo(chosen).isDir());

    // An empty book folder means the configured one; no book means book number 1.
    book(0).bk_dir.clear();
    EXPECT_EQ(doc->bookFolder(), folder());
    select(-1);
    // With no current book, the stem is built from book number 1 and a chapter count of 0.
    EXPECT_EQ(doc->audioFileStem(), u"Book_1Chapter_0"_s);
    EXPECT_EQ(doc->chapterCount(), 0);
}

TEST_F(DocumentTest, ClearedPrefixBecomesChapter)
{
    makeBooks(1);
    doc->appendNewChapter();
    book(0).chNamePrefix.clear(); // cleared on the Book page, not yet saved
    doc->appendNewChapter();
    // The cleared prefix becomes "Chapter" and is written back to the book. The number is 1
    // because one chapter already exists.
    EXPECT_EQ(book(0).chapters[1].ch_title, u"Chapter1"_s);
    EXPECT_EQ(book(0).chNamePrefix, u"Chapter"_s);
}

TEST_F(DocumentTest, InsertNewChapterTakesTheSelectedPlace)
{
    makeBooks(1);
    for (int i = 0; i < 3; ++i)
        doc->appendNewChapter();
    // With chapter 2 selected, the new chapter goes in at index 2 and the old one moves to index
    // 3.
    select(0, 2);
    view->changes.clear();
    doc->insertNewChapter();

    const std::vector<Chapter>& chapters = book(0).chapters;
    ASSERT_EQ(chapters.size(), 4u);
    EXPECT_EQ(chapters[2].ch_title, u"Book_1_Chapter_3"_s); // numbered by the count before
    EXPECT_EQ(chapters[2].ch_output_file, folder() + u"Book_1Chapter_2.wav"_s); // named by its place
    EXPECT_EQ(chapters[3].ch_title, u"Book_1_Chapter_2"_s); // the former third
    EXPECT_EQ(doc->currentChapterIndex(), 2);
    // Announced although the position stays: another chapter stands there now.
    EXPECT_EQ(view->changes, (Positions {{0, 2}}));

    // With no chapter selected the new chapter goes first.
    select(0, -1);
    // Inserting again adds a fifth chapter, so its title carries the number 4.
    doc->insertNewChapter();
    EXPECT_EQ(book(0).chapters[0].ch_title, u"Book_1_Chapter_4"_s);
    EXPECT_EQ(doc->currentChapterIndex(), 0);
}

TEST_F(DocumentTest, NewChaptersNeedABookAndTheDocumentAsksNothing)
{
    EXPECT_FALSE(doc->appendNewChapter());
    EXPECT_FALSE(doc->insertNewChapter());
    // With no book, these deletes do nothing and ask nothing.
    doc->deleteChapterWithFiles(0, 0, DeleteFilesChoice {true, true});
    doc->deleteBookAt(0, true, true);
    EXPECT_TRUE(doc->library().books.empty());
    EXPECT_TRUE(view->changes.empty());
    EXPECT_TRUE(prompt.records.isEmpty());
}

TEST_F(DocumentTest, DeleteChapterWithAndWithoutItsFiles)
{
    makeBooks(1);
    for (int i = 0; i < 3; ++i)
        doc->appendNewChapter();
    for (const Chapter& chapter : book(0).chapters) {
        ASSERT_TRUE(writeTestFile(chapter.ch_input_txt, "text"));
        ASSERT_TRUE(writeTestFile(chapter.ch_output_file, "audio"));
    }
    const Chapter first = book(0).chapters[0];
    const Chapter second = book(0).chapters[1];

    // Neither box ticked: the chapter goes, its files stay.
    select(0, 0);
    // Deleting the current chapter moves the selection back to its book.
    doc->deleteChapterWithFiles(0, 0, DeleteFilesChoice {false, false});
    EXPECT_EQ(book(0).chapters.size(), 2u);
    EXPECT_TRUE(QFileInfo::exists(first.ch_input_txt));
    EXPECT_TRUE(QFileInfo::exists(first.ch_output_file));
    EXPECT_EQ(doc->currentChapterIndex(), -1);
    EXPECT_EQ(view->changes.back(), (std::pair {0, -1}));

    // Both boxes ticked: the files go too. The chapter need not be current.
    doc->deleteChapterWithFiles(0, 0, DeleteFilesChoice {true, true});
    EXPECT_EQ(book(0).chapters.size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(second.ch_input_txt));
    EXPECT_FALSE(QFileInfo::exists(second.ch_output_file));
    // The file on disk equals the formatted library in memory, so the delete was saved.
    EXPECT_EQ(LibraryDataFile::format(doc->library()), readTestFile(dataPath()));
}

TEST_F(DocumentTest, DeleteBookWithItsAudioFilesOnly)
{
    makeBooks(3);
    select(1);
    doc->appendNewChapter();
    doc->appendNewChapter();
    const std::vector<Chapter> chapters = book(1).chapters;
    for (const Chapter& chapter : chapters) {
        ASSERT_TRUE(writeTestFile(chapter.ch_input_txt, "text"));
        ASSERT_TRUE(writeTestFile(chapter.ch_output_file, "audio"));
    }
    select(1, 1);
    view->changes.clear();
    // With these arguments the text files stay and the audio files go, as the checks below show.
    doc->deleteBookAt(1, false, true);

    ASSERT_EQ(doc->library().books.size(), 2u);
    EXPECT_EQ(book(1).bk_title, u"Book_3"_s);
    for (const Chapter& chapter : chapters) {
        EXPECT_TRUE(QFileInfo::exists(chapter.ch_input_txt));
        EXPECT_FALSE(QFileInfo::exists(chapter.ch_output_file));
    }
    // The views were told to show the book now in the deleted one's place,
    // which is the current book: an edit made to it is saved.
    EXPECT_EQ(view->changes, (Positions {{1, -1}}));
    EXPECT_EQ(doc->currentBookIndex(), 1);
    EXPECT_EQ(doc->currentChapterIndex(), -1);
    doc->currentBook()->bk_title = u"Renamed"_s;
    doc->onSaveData();
    EXPECT_TRUE(readTestFile(dataPath()).contains("<bk_title>Renamed</bk_title>"));
    prompt.records.clear();
    // New chapters go to book 1, the book now in the deleted one's place, without asking the user
    // anything.
    doc->appendNewChapter();
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(book(1).chapters.size(), 1u);
}

TEST_F(DocumentTest, DeletingTheLastBookLeavesAnEmptyLibrary)
{
    makeBooks(1);
    select(0);
    view->changes.clear();
    doc->deleteBookAt(0, true, true);
    EXPECT_TRUE(doc->library().books.empty());
    EXPECT_EQ(doc->currentBookIndex(), -1);
    EXPECT_EQ(view->changes, (Positions {{-1, -1}}));
    EXPECT_EQ(readTestFile(dataPath()), QByteArray());
    EXPECT_EQ(doc->readDataFile(), Document::ReadOutcome::Read); // not "created": no book is made
    EXPECT_TRUE(doc->library().books.empty());
}

TEST_F(DocumentTest, DeleteBookFilesKeepsTheRecords)
{
    makeBooks(1);
    doc->appendNewChapter();
    const Chapter chapter = book(0).chapters[0];
    ASSERT_TRUE(writeTestFile(chapter.ch_input_txt, "text"));
    ASSERT_TRUE(writeTestFile(chapter.ch_output_file, "audio"));
    view->changes.clear();
    const QByteArray before = readTestFile(dataPath());
    // Here only the text file goes. The out-of-range indices 5 and -1 change nothing.
    doc->deleteBookFiles(0, true, false);
    doc->deleteBookFiles(5, true, true); // no such book: nothing
    doc->deleteBookFiles(-1, true, true);
    EXPECT_FALSE(QFileInfo::exists(chapter.ch_input_txt));
    EXPECT_TRUE(QFileInfo::exists(chapter.ch_output_file));
    EXPECT_EQ(book(0).chapters.size(), 1u);
    // Deleting files leaves the records and the data file untouched, and nothing is announced.
    EXPECT_EQ(readTestFile(dataPath()), before);
    EXPECT_TRUE(view->changes.empty());
}

TEST_F(DocumentTest, SaveDataStoresThePagesFirstAndTellsTheViews)
{
    makeBooks(1);
    doc->appendNewChapter();
    QStringList saved;
    QObject::connect(doc.get(), &Document::bookChanged, [&saved](int book) { saved.append(u"book %1"_s.arg(book)); });
    QObject::connect(doc.get(), &Document::chapterChanged,
        [&saved](int book, int chapter) { saved.append(u"chapter %1 %2"_s.arg(book).arg(chapter)); });
    select(0, 0);
    PageDouble page;
    doc->setActiveBookPage(&page);
    doc->setActiveChapterPage(&page);
    view->changes.clear();
    doc->onSaveData();
    // The pages store what was typed, book first and then chapter, before the file is written.
    EXPECT_EQ(page.calls, (QStringList {u"StoreToBook"_s, u"StoreToChapter"_s}));
    // The current records are announced as changed, so the views show them as saved.
    EXPECT_EQ(saved, (QStringList {u"book 0"_s, u"chapter 0 0"_s}));
    // A save announces no change of position.
    EXPECT_TRUE(view->changes.empty());

    saved.clear();
    select(0, -1);
    doc->onSaveData();
    EXPECT_EQ(saved, QStringList {u"book 0"_s});

    // Nothing selected: the file is written, nobody is told.
    select(-1);
    saved.clear();
    view->changes.clear();
    // The file is removed to show that a save recreates it even with nothing selected.
    ASSERT_TRUE(QFile::remove(dataPath()));
    doc->onSaveData();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(view->changes.empty());
    EXPECT_TRUE(readTestFile(dataPath()).contains("Book_1_Chapter_0"));
}

TEST_F(DocumentTest, SetCurrentNarrowsUnknownPositionsAndAnnouncesOnlyChanges)
{
    makeBooks(2);
    select(0);
    doc->appendNewChapter();
    doc->appendNewChapter();
    struct Case
    {
        std::pair<int, int> asked;
        std::pair<int, int> current;
        bool announced;
    };
    const Case cases[] = {
        {{0, 1}, {0, 1}, false}, // what is current already: nothing to tell
        {{1, -1}, {1, -1}, true},
        {{0, 2}, {0, -1}, true}, // no such chapter: its book
        {{0, -7}, {0, -1}, false},
        {{0, 0}, {0, 0}, true},
        {{2, 0}, {-1, -1}, true}, // no such book: nothing
        {{-5, 3}, {-1, -1}, false},
    };
    for (const Case& c : cases) {
        view->changes.clear();
        doc->setCurrent(c.asked.first, c.asked.second);
        const std::pair current {doc->currentBookIndex(), doc->currentChapterIndex()};
        EXPECT_EQ(current, c.current) << c.asked.first << ' ' << c.asked.second;
        EXPECT_EQ(view->changes, c.announced ? Positions {c.current} : Positions {})
            << c.asked.first << ' ' << c.asked.second;
    }
}

TEST_F(DocumentTest, AnotherCurrentRecordUnlinksThePagesOfTheOldOne)
{
    makeBooks(2);
    PageDouble page;
    doc->setActiveBookPage(&page);
    doc->setActiveChapterPage(&page);
    // Changing from book 1 to book 0 unlinks both pages.
    select(0);
    // A save now stores nothing the pages typed for the book before.
    EXPECT_EQ(doc->activeBookPage(), nullptr);
    EXPECT_EQ(doc->activeChapterPage(), nullptr);
    doc->onSaveData();
    EXPECT_TRUE(page.calls.isEmpty());
}

TEST_F(DocumentTest, PlayStopAndPreferencesReachThePageTheEngineAndTheDialogs)
{
    PageDouble page;
    // Play needs a chapter page whose audio exists. A click while play is off reaches nothing.
    EXPECT_FALSE(doc->canPlay()); // no chapter page: off
    doc->onPlay();
    doc->setActiveChapterPage(&page);
    page.audioExists = false;
    EXPECT_FALSE(doc->canPlay()); // no audio file: off
    doc->onPlay();
    EXPECT_TRUE(page.calls.isEmpty());
    page.audioExists = true;
    EXPECT_TRUE(doc->canPlay());
    doc->onPlay();
    EXPECT_EQ(page.calls, QStringList {u"PostPlay"_s});
    doc->onStop();
    // onStop goes to the voice engine once.
    EXPECT_EQ(stops, 1);

    class Dialogs final : public AbstractPreferenceDialogs
    {
    public:
        void showNewBookPreferences() override { shown += u"new"_s; }
        void showCurrentBookPreferences() override { shown += u"current"_s; }
        QStringList shown;
    } dialogs;
    // Preferences are only available once dialogs are set, and without them the command does
    // nothing.
    EXPECT_FALSE(doc->canShowPreferences());
    doc->onPreferencesCurrentBook(); // without dialogs: nothing
    doc->setPreferenceDialogs(&dialogs);
    EXPECT_TRUE(doc->canShowPreferences());
    doc->onPreferencesNewBooks();
    doc->onPreferencesCurrentBook();
    EXPECT_EQ(dialogs.shown, (QStringList {u"new"_s, u"current"_s}));
}

TEST_F(DocumentTest, ReadFailureIsReportedAndChangesNothing)
{
    makeBooks(1);
    view.reset();
    doc.reset();
    ASSERT_TRUE(QFile::remove(dataPath()));
    // A folder now stands where the data file should be, so the next read fails.
    ASSERT_TRUE(QDir().mkpath(dataPath())); // a folder where the file should be
    prompt.records.clear();
    makeDocument();
    // The message gives the heading, the path, and the reason on its own line.
    EXPECT_EQ(prompt.texts(),
        QStringList {u"File Read Error:\nCould not access "_s + dataPath() + u"\n"_s + dataPath()
            + u" is a folder, not a file"_s});
    EXPECT_TRUE(doc->library().books.empty());
    // A failed read leaves the library unloaded and empty.
    EXPECT_FALSE(doc->isLibraryLoaded());
}

TEST_F(DocumentTest, ExitWritesTheLibraryButNeverOneThatWasNotRead)
{
    makeBooks(1);
    book(0).bk_author = u"Changed Before Exit"_s; // in memory only
    view.reset();
    // Destroying the document writes the in-memory change to the file.
    doc.reset();
    EXPECT_TRUE(readTestFile(dataPath()).contains("<bk_author>Changed Before Exit</bk_author>"));

    // A document that never read the file leaves it alone.
    const QByteArray before = readTestFile(dataPath());
    {
        // This document never calls readDataFile and has no engine, so its destruction must leave
        // the file unchanged.
        Document other(prompt, nullptr, DocumentPaths {dataPath(), tempPath(u"quill.cnf"_s)});
    }
    EXPECT_EQ(readTestFile(dataPath()), before);
}

TEST_F(DocumentTest, AFailedSaveKeepsTheWorkInMemoryAndInTheTree)
{
    makeBooks(1);
    doc->appendNewChapter();
    const QByteArray saved = readTestFile(dataPath());

    // The data folder turns into a file: every save fails from now on.
    const QString folder = QFileInfo(dataPath()).path();
    // Replacing the data folder with a file makes every write of the data file fail.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(writeTestFile(folder, "not a folder"));
    prompt.records.clear();
    view->changes.clear();
    doc->onNewBook();

    // The failed save shows one message and keeps the change flagged as unsaved.
    EXPECT_EQ(prompt.texts(), QStringList {u"File Write Error:\nCould not access "_s + dataPath()});
    EXPECT_TRUE(doc->hasUnsavedChanges());
    ASSERT_EQ(doc->library().books.size(), 2u); // the new book is still there...
    EXPECT_EQ(book(0).chapters.size(), 1u);
    EXPECT_EQ(view->changes, (Positions {{1, -1}}));
    EXPECT_EQ(book(1).chNamePrefix, u"Book_2_Chapter_"_s); // as a reload would have made it

    // Reading again shows memory, not the older file, and keeps the new book current.
    int resets = 0;
    QObject::connect(doc.get(), &Document::libraryReset, [&resets] { ++resets; });
    view->changes.clear();
    // With unsaved changes, a read keeps the library in memory, signals libraryReset once and
    // announces the current book again.
    EXPECT_EQ(doc->readDataFile(), Document::ReadOutcome::Read);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(view->changes, (Positions {{1, -1}}));
    ASSERT_EQ(doc->library().books.size(), 2u);
    EXPECT_EQ(book(0).chapters.size(), 1u);

    // Once the folder is back, the next save writes everything.
    ASSERT_TRUE(QFile::remove(folder));
    doc->onSaveData();
    EXPECT_FALSE(doc->hasUnsavedChanges());
    EXPECT_NE(readTestFile(dataPath()), saved);
    EXPECT_TRUE(readTestFile(dataPath()).contains("<bk_title>Book_2</bk_title>"));
}

TEST_F(DocumentTest, TitlesNeverPlaceFilesOutsideTheBookFolder)
{
    makeBooks(1);
    // The prefix contains path separators and parent steps.
    book(0).chNamePrefix = u"../../escape/"_s;
    doc->appendNewChapter();
    const Chapter& chapter = book(0).chapters[0];
    EXPECT_EQ(chapter.ch_title, u"../../escape/0"_s); // the title stays as typed
    EXPECT_EQ(QFileInfo(chapter.ch_input_txt).absolutePath() + u'/', folder());
    // The separators in the title become underscores in the file name, so the file stays in the
    // book folder.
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
    QObject::connect(doc.get(), &Document::bookAdded, book("BookAdded"));
    QObject::connect(doc.get(), &Document::bookRemoved, book("BookRemoved"));
    QObject::connect(doc.get(), &Document::bookChanged, book("BookChanged"));
    QObject::connect(doc.get(), &Document::chapterAdded, chapter("ChapterAdded"));
    QObject::connect(doc.get(), &Document::chapterRemoved, chapter("ChapterRemoved"));
    QObject::connect(doc.get(), &Document::chapterChanged, chapter("ChapterChanged"));
    QObject::connect(doc.get(), &Document::libraryReset, [&log] { log.append(u"LibraryReset"_s); });
    QObject::connect(doc.get(), &Document::currentChanged, chapter("Current"));

    struct Step
    {
        std::function<void()> command;
        QStringList expected;
    };
    const Step steps[] {
        {[&] { doc->onNewBook(); }, {u"BookAdded 0"_s, u"Current 0 -1"_s}},
        {[&] { doc->onNewBook(); }, {u"BookAdded 1"_s, u"Current 1 -1"_s}},
        {[&] {
             select(0);
             doc->appendNewChapter();
             doc->appendNewChapter();
         },
            {u"Current 0 -1"_s, u"ChapterAdded 0 0"_s, u"Current 0 0"_s, u"ChapterAdded 0 1"_s, u"Current 0 1"_s}},
        {[&] {
             select(0, 1);
             // With chapter 1 selected, the new chapter takes index 1 and becomes current.
             doc->insertNewChapter();
         },
            {u"ChapterAdded 0 1"_s, u"Current 0 1"_s}},
        {[&] { doc->onCreateTableOfContents(); }, {u"ChapterAdded 0 0"_s, u"Current 0 0"_s}},
        {[&] { doc->onSaveData(); }, {u"BookChanged 0"_s, u"ChapterChanged 0 0"_s}},
        {[&] {
             select(0, 2);
             // Chapter 2 is announced as current, then as removed, and then the selection falls
             // back to its book.
             doc->deleteChapterWithFiles(0, 2, DeleteFilesChoice {false, false});
         },
            {u"Current 0 2"_s, u"ChapterRemoved 0 2"_s, u"Current 0 -1"_s}},
        {[&] {
             select(0);
             doc->deleteBookAt(0, true, true);
         },
            {u"BookRemoved 0"_s, u"Current 0 -1"_s}}, // the book that moved into its place is shown
        {[&] { doc->clearLibrary(); }, {u"LibraryReset"_s, u"Current -1 -1"_s}},
    };
    for (const Step& step : steps) {
        log.clear();
        step.command();
        EXPECT_EQ(log, step.expected) << step.expected.join(u", "_s).toStdString();
    }
}
