// The whole job from the main window, from an empty profile: the first start
// makes Book_1 with its chapter; a typed paragraph becomes a WAV file, then an
// MP3 file through the real encoder; two more chapters are added and the whole
// book rendered, then joined into one audiobook file; its audio files deleted; and a second start finds the library
// as it was left.

#include "PageTestSupport.h"
#include "gui/library/LibraryTree.h"
#include "gui/shell/MainActions.h"
#include "gui/shell/MainWindow.h"
#include "library/DocumentProblems.h"
#include "render/BatchRunner.h"
#include "support/FileSizeLimit.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// ffprobe's view of a file: format with tags, and chapters.
QJsonObject probe(const QString& path)
{
    QProcess process;
    process.start(
        u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_format"_s, u"-show_chapters"_s, u"-of"_s, u"json"_s, path});
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// One start of the program: document, main window and its two panes.
struct ProgramRun
{
    ProgramRun(RecordingPrompt& prompt, const DocumentPaths& paths)
    {
        auto engine = std::make_unique<VoiceEngine>(EventLog(&prompt));
        engine->createVoice();
        document = std::make_unique<Document>(prompt, std::move(engine), paths);
        reportDocumentProblemsTo(*document, prompt);
        frame = std::make_unique<MainWindow>(*document);
        tree = new LibraryTree(*document);
        right = new PageView(*document);
        tree->setContextActions(frame->mainActions().contextMenuActions());
        frame->setPanes(tree, right);
        tree->onInitialUpdate();
        right->onInitialUpdate();
        frame->resize(1280, 900);
        frame->show();
    }

    ~ProgramRun()
    {
        if (auto* engine = dynamic_cast<VoiceEngine*>(document->voiceEngine())) {
            engine->stop();
            engine->waitForJobs();
        }
        frame.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        document.reset(); // writes the library data file
    }

    PageSheet& sheet() const { return *right->sheet(); }

    std::unique_ptr<Document> document;
    std::unique_ptr<MainWindow> frame;
    LibraryTree* tree = nullptr;
    PageView* right = nullptr;
};

TEST(BookPageEndToEnd, FromAnEmptyProfileToARenderedBookAndBack)
{
    qputenv("QUILLOMAT_NULL_AUDIO", "1");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    DocumentPaths paths;
    paths.dataFile = folder.filePath(u"quill.dat"_s);
    paths.confFile = folder.filePath(u"quill.cnf"_s);
    RecordingPrompt prompt;
    std::vector<Book> before;
    {
        ProgramRun run(prompt, paths);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return run.sheet().pageChapter() != nullptr && run.sheet().pageChapter()->isLoaded(); }));
        ChapterPage* page = run.sheet().pageChapter();
        EXPECT_EQ(page->titleEdit()->text(), u"Book_1_Chapter_0"_s);

        // Type a paragraph and render it to WAV.
        page->editor()->clear();
        page->editor()->setFocus();
        QTest::keyClicks(page->editor(), u"A short paragraph, typed into the chapter."_s);
        {
            QSignalSpy made(page, &ChapterPage::jobFinished);
            page->generateButton()->click();
            ASSERT_TRUE(made.wait(120000));
        }
        const QString wav = run.document->currentChapter()->ch_output_file;
        EXPECT_TRUE(wav.endsWith(u".wav"_s));
        const double seconds = wavSeconds(wav);
        EXPECT_GT(seconds, 1.0);

        // The Book page lists its figures.
        run.sheet().tabs()->setCurrentWidget(run.sheet().pageBook());
        EXPECT_FALSE(run.sheet().pageBook()->statisticsList()->topLevelItem(0)->text(2).isEmpty());

        // MP3 through the real encoder.
        run.sheet().tabs()->setCurrentWidget(page);
        page->formatList()->setCurrentIndex(1);
        const QString mp3 = run.document->currentChapter()->ch_output_file;
        EXPECT_TRUE(mp3.endsWith(u".mp3"_s));
        {
            QSignalSpy made(page, &ChapterPage::jobFinished);
            page->generateButton()->click();
            ASSERT_TRUE(made.wait(120000));
        }
        const QString decoded = folder.filePath(u"decoded.wav"_s);
        EXPECT_EQ(QProcess::execute(u"lame"_s, {u"--quiet"_s, u"--decode"_s, mp3, decoded}), 0);
        EXPECT_NEAR(wavSeconds(decoded), seconds, 0.5);
        EXPECT_FALSE(run.document->currentChapter()->ch_stat_sz_mp3.isEmpty());

        // Two more chapters, then the whole book.
        for (int chapter = 1; chapter <= 2; ++chapter) {
            run.frame->action(Command::NewChapter)->trigger();
            const QString title = u"Book_1_Chapter_%1"_s.arg(chapter);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return run.sheet().pageChapter() != nullptr && run.sheet().pageChapter()->titleEdit()->text() == title;
            }));
        }
        BookPage* bookPage = run.sheet().pageBook();
        run.sheet().tabs()->setCurrentWidget(bookPage);
        bookPage->batchRunner().setPause(50);
        {
            QSignalSpy ended(&bookPage->batchRunner(), &BatchRunner::finished);
            bookPage->batchCreateButton()->click();
            ASSERT_TRUE(ended.wait(240000));
        }
        const std::vector<Chapter>& chapters = run.document->library().books.at(0).chapters;
        ASSERT_EQ(chapters.size(), 3u);
        for (const Chapter& chapter : chapters)
            EXPECT_GT(QFileInfo(chapter.ch_output_file).size(), 44) << chapter.ch_output_file.toStdString();
        const QJsonObject mp3Tags = probe(chapters[0].ch_output_file)[u"format"_s][u"tags"_s].toObject();
        EXPECT_EQ(mp3Tags[u"title"_s].toString(), u"Book_1_Chapter_0"_s);
        EXPECT_EQ(mp3Tags[u"album"_s].toString(), u"Book_1"_s);
        EXPECT_EQ(mp3Tags[u"track"_s].toString(), u"1/3"_s);

        // Nothing changed since: Create Changed Audio leaves every file as it is.
        std::vector<QDateTime> made;
        for (const Chapter& chapter : chapters)
            made.push_back(QFileInfo(chapter.ch_output_file).lastModified());
        run.sheet().tabs()->setCurrentWidget(bookPage);
        bookPage->createChangedButton()->click();
        EXPECT_FALSE(bookPage->batchRunner().isRunning());
        for (size_t i = 0; i < chapters.size(); ++i)
            EXPECT_EQ(QFileInfo(chapters[i].ch_output_file).lastModified(), made[i]) << i;

        // One audiobook file from the File menu: MP3 and WAV chapters, a mark each.
        const QString m4b = folder.filePath(u"Book 1.m4b"_s);
        prompt.queuePath(m4b);
        // On again once the end of the batch has been handled.
        QAction* exportAudiobook = run.frame->action(Command::ExportAudiobook);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exportAudiobook->isEnabled(); }));
        exportAudiobook->trigger();
        // The export runs behind its dialog; the command returned at once.
        const QString created = u"The audiobook "_s + m4b + u" has been created."_s;
        QElapsedTimer waited;
        waited.start();
        while (!prompt.texts().contains(created) && waited.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(prompt.texts().contains(created)) << prompt.texts().join(u'\n').toStdString();
        const QJsonObject book = probe(m4b);
        const QJsonArray marks = book[u"chapters"_s].toArray();
        ASSERT_EQ(marks.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(marks[i].toObject()[u"tags"_s].toObject()[u"title"_s].toString(), chapters[size_t(i)].ch_title);
        EXPECT_EQ(book[u"format"_s][u"tags"_s][u"genre"_s].toString(), u"Audiobook"_s);
        // Each chapter's encoding is kept beside its audio for the next export.
        for (const Chapter& chapter : chapters)
            EXPECT_TRUE(QFileInfo::exists(chapter.ch_output_file + u".m4a"_s)) << chapter.ch_output_file.toStdString();

        // A read-along book from the File menu: audio without its word times is made again first.
        const QString words = chapters[1].ch_output_file + u".words"_s;
        ASSERT_TRUE(QFile::remove(words));
        const QString epub = folder.filePath(u"Book 1.epub"_s);
        prompt.queuePath(epub);
        QAction* exportReadAlong = run.frame->action(Command::ExportReadAlong);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exportReadAlong->isEnabled(); }));
        exportReadAlong->trigger();
        const QString createdBook = u"The read-along book "_s + epub + u" has been created."_s;
        waited.restart();
        while (!prompt.texts().contains(createdBook) && waited.elapsed() < 240000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(prompt.texts().contains(createdBook)) << prompt.texts().join(u'\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(words));
        QFile packed(epub);
        ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
        EXPECT_EQ(packed.read(58).mid(30), QByteArray("mimetypeapplication/epub+zip"));

        run.sheet().tabs()->setCurrentWidget(bookPage);
        bookPage->deleteAudioButton()->click();
        for (const Chapter& chapter : chapters) {
            EXPECT_FALSE(QFileInfo::exists(chapter.ch_output_file)) << chapter.ch_output_file.toStdString();
            EXPECT_FALSE(QFileInfo::exists(chapter.ch_output_file + u".render"_s));
            EXPECT_FALSE(QFileInfo::exists(chapter.ch_output_file + u".m4a"_s));
            EXPECT_FALSE(QFileInfo::exists(chapter.ch_output_file + u".words"_s));
        }
        before = run.document->library().books;
    }
    EXPECT_FALSE(prompt.texts().contains(u"Error starting the speech engines."_s));

    ProgramRun again(prompt, paths);
    EXPECT_EQ(again.document->library().books, before);
    EXPECT_EQ(again.document->library().books.at(0).chapters.size(), 3u);
}

} // namespace

TEST(BookPageEndToEnd, AFailedSaveKeepsTheTreeAndTheWorkUntilThereIsRoomAgain)
{
    const QTemporaryDir folder;
    const DocumentPaths paths {folder.filePath(u"quill.dat"_s), folder.filePath(u"quill.cnf"_s)};
    RecordingPrompt prompt;
    ProgramRun run(prompt, paths);
    // The first start makes Book_1 and its first chapter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.document->chapterCount() == 1; }, 5000));
    const auto shows = [&run](const QString& title) {
        const QAbstractItemModel* model = run.tree->model();
        return !model->match(model->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty();
    };
    const auto dataFile = [&paths] {
        QFile file(paths.dataFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = dataFile();
    ASSERT_TRUE(saved.contains("Book_1_Chapter_0"));
    prompt.records.clear();

    {
        const FileSizeLimit full(64); // the disk is full
        run.document->appendNewChapter();
        run.document->appendNewChapter();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dataFile(), saved);
    EXPECT_TRUE(prompt.texts().contains(u"File Write Error:\nCould not access "_s + paths.dataFile));
    ASSERT_EQ(run.document->library().books.size(), 1u);
    EXPECT_EQ(run.document->library().books[0].chapters.size(), 3u);
    for (const QString& title : {u"Book_1"_s, u"Book_1_Chapter_0"_s, u"Book_1_Chapter_1"_s, u"Book_1_Chapter_2"_s})
        EXPECT_TRUE(shows(title)) << title.toStdString();

    // Room again: the next save writes everything made meanwhile.
    run.document->onSaveData();
    EXPECT_TRUE(dataFile().contains("<ch_title>Book_1_Chapter_2</ch_title>"));
    EXPECT_FALSE(run.document->hasUnsavedChanges());
}
