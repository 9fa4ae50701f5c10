/*
 * Checks that LibraryModel, a tree of one root, its books and their chapters built over a
 * Document, follows the document's edits. Each edit must give the matching rowsInserted,
 * rowsRemoved or dataChanged signals, and only reading or clearing the library may reset the
 * model. Persistent indexes must stay on their records while rows move, and book and chapter
 * positions must map to the right kinds and texts. Each test compares the model's rows, flattened
 * by modelLines, with what libraryLines builds from the document, while a fatal-mode
 * QAbstractItemModelTester checks the model's consistency throughout.
 */
#include "DocumentFixture.h"
#include "library/DocumentProblems.h"

#include "library/LibraryModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Kind = LibraryModel::Kind;

// The model's items as indented lines with their kind: "2 Book_1" under "1 Audio Library".
QStringList modelLines(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0)
{
    QStringList lines;
    // Depth-first walk: each child line follows its parent and is indented two more spaces per
    // level, so the order matches the one libraryLines builds.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex item = model.index(row, 0, parent);
        lines.append(
            QString(depth * 2, u' ') + item.data(LibraryModel::KindRole).toString() + u' ' + item.data().toString());
        lines += modelLines(model, item, depth + 1);
    }
    return lines;
}

// What the model should show for the document's records.
QStringList libraryLines(const Document& doc)
{
    // The root line comes first even for an empty library, so a cleared library still shows one
    // root row; only an unreadable library shows no root at all.
    QStringList lines {u"1 Audio Library"_s};
    for (const Book& book : doc.library().books) {
        lines.append(u"  2 "_s + book.bk_title);
        for (const Chapter& chapter : book.chapters)
            lines.append(u"    3 "_s + chapter.ch_title);
    }
    return lines;
}

class LibraryModelTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        model = std::make_unique<LibraryModel>(*doc);
        // The tester watches the model from the moment it exists, so every later signal is checked
        // for consistency.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // Torn down in reverse order of creation: the tester goes before the model it watches, and
        // the model goes before the fixture's document it reads from.
        tester.reset();
        model.reset();
        DocumentTest::TearDown();
    }

    std::unique_ptr<LibraryModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(LibraryModelTest, FollowsEveryChangeRowByRowAndResetsOnlyForANewLibrary)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    struct Step
    {
        const char* name;
        std::function<void()> command;
        // The parent's kind, first and last row of each insertion or removal.
        std::vector<std::tuple<Kind, int, int>> inserted;
        std::vector<std::tuple<Kind, int, int>> removed;
        // How many dataChanged signals the step must emit; rows are not counted here.
        int changed;
    };
    // Steps run in order, each on the state the ones before left. Book 0 gets chapters at rows 0
    // and 1, then one inserted at row 1, then a table of contents at row 0, giving four chapters
    // before row 2 is removed. The two renames are expected to show as two dataChanged signals and
    // no row changes.
    const Step steps[] {
        {"new book", [&] { doc->onNewBook(); }, {{Kind::Root, 0, 0}}, {}, 0},
        {"another", [&] { doc->onNewBook(); }, {{Kind::Root, 1, 1}}, {}, 0},
        {"two chapters",
            [&] {
                select(0);
                doc->appendNewChapter();
                doc->appendNewChapter();
            },
            {{Kind::Book, 0, 0}, {Kind::Book, 1, 1}}, {}, 0},
        {"inserted chapter",
            [&] {
                select(0, 1);
                doc->insertNewChapter();
            },
            {{Kind::Book, 1, 1}}, {}, 0},
        {"table of contents", [&] { doc->onCreateTableOfContents(); }, {{Kind::Book, 0, 0}}, {}, 0},
        {"renamed and saved",
            [&] {
                doc->currentChapter()->ch_title = u"Contents"_s;
                doc->currentBook()->bk_title = u"Tales"_s;
                doc->onSaveData();
            },
            {}, {}, 2},
        {"chapter deleted",
            [&] {
                select(0, 2);
                doc->deleteChapterWithFiles(0, 2, DeleteFilesChoice {false, false});
            },
            {}, {{Kind::Book, 2, 2}}, 0},
        {"book deleted",
            [&] {
                select(0);
                doc->deleteBookAt(0, false, false);
            },
            {}, {{Kind::Root, 0, 0}}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The row spies are cleared before each step so only that step's signals are compared;
        // resets are not cleared, so the final check covers all steps.
        inserted.clear();
        removed.clear();
        changed.clear();
        step.command();
        // Each rows signal carries the parent index and the first and last row; the parent is
        // turned into its kind so the steps can name it.
        const auto rows = [](const QSignalSpy& spy) {
            std::vector<std::tuple<Kind, int, int>> seen;
            for (const QList<QVariant>& signal : spy)
                seen.emplace_back(LibraryModel::kindOf(signal[0].toModelIndex()), signal[1].toInt(), signal[2].toInt());
            return seen;
        };
        EXPECT_EQ(rows(inserted), step.inserted);
        EXPECT_EQ(rows(removed), step.removed);
        EXPECT_EQ(changed.size(), step.changed);
        EXPECT_EQ(modelLines(*model), libraryLines(*doc));
    }
    // Edits that only add, remove or change records must never reset the model.
    EXPECT_EQ(resets.size(), 0);

    // Reading the file replaces the whole library, which is expected to cause exactly one reset.
    doc->readDataFile();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(modelLines(*model), libraryLines(*doc));
    doc->clearLibrary();
    EXPECT_EQ(resets.size(), 2);
    EXPECT_EQ(modelLines(*model), QStringList {u"1 Audio Library"_s});
}

TEST_F(LibraryModelTest, ItemsKeepTheirRecordWhileBooksBeforeThemComeAndGo)
{
    makeBooks(3);
    select(2);
    doc->appendNewChapter();
    doc->appendNewChapter();
    // Taken on book 2, chapter 1, before the first book is deleted, so the deletion moves the
    // chapter to book 1.
    const QPersistentModelIndex chapter = model->chapterIndex(2, 1);
    const QPersistentModelIndex book = model->bookIndex(2);
    ASSERT_EQ(chapter.data().toString(), u"Book_3_Chapter_1"_s);

    select(0);
    doc->deleteBookAt(0, false, false);
    ASSERT_TRUE(chapter.isValid());
    EXPECT_EQ(chapter.data().toString(), u"Book_3_Chapter_1"_s);
    EXPECT_EQ(chapter.parent(), QModelIndex(book));
    // The book number is read from the item's current place, so after the deletion it is 1, not
    // the 2 it was taken at.
    EXPECT_EQ(model->bookOf(chapter), 1);
    EXPECT_EQ(LibraryModel::chapterOf(chapter), 1);
    EXPECT_EQ(QModelIndex(chapter), model->indexOf(1, 1));

    // A chapter of a deleted book goes with it.
    select(1);
    doc->deleteBookAt(1, false, false);
    // Deleting the chapter's own book removes its row, which invalidates the persistent index.
    EXPECT_FALSE(chapter.isValid());
    EXPECT_EQ(modelLines(*model), libraryLines(*doc));
}

TEST_F(LibraryModelTest, PositionsKindsAndTexts)
{
    makeBooks(2);
    select(1);
    doc->appendNewChapter();
    struct Case
    {
        int book;
        int chapter;
        Kind kind;
        QString text;
    };
    // A chapter of -1 asks for the book item itself; a book past the end or a negative one gives
    // an invalid index, of kind None with empty texts.
    const Case cases[] = {
        {1, -1, Kind::Book, u"Book_2"_s},
        {1, 0, Kind::Chapter, u"Book_2_Chapter_0"_s},
        {0, 0, Kind::None, QString()}, // the first book has no chapter
        {2, -1, Kind::None, QString()},
        {-1, -1, Kind::None, QString()},
    };
    for (const Case& c : cases) {
        const QModelIndex item = model->indexOf(c.book, c.chapter);
        EXPECT_EQ(LibraryModel::kindOf(item), c.kind) << c.book << ' ' << c.chapter;
        EXPECT_EQ(item.data().toString(), c.text);
        EXPECT_EQ(item.data(Qt::ToolTipRole).toString(), c.text);
        if (c.kind != Kind::None) {
            EXPECT_EQ(model->bookOf(item), c.book);
            EXPECT_EQ(LibraryModel::chapterOf(item), c.chapter);
        }
    }
    const QModelIndex root = model->rootIndex();
    EXPECT_EQ(LibraryModel::kindOf(root), Kind::Root);
    EXPECT_EQ(root.data().toString(), u"Audio Library"_s);
    EXPECT_EQ(model->bookOf(root), -1);
    EXPECT_TRUE(model->hasChildren(model->bookIndex(1)));
    EXPECT_FALSE(model->hasChildren(model->chapterIndex(1, 0)));
}

TEST(LibraryModel, ALibraryThatCouldNotBeReadShowsNothingNotEvenTheRoot)
{
    QTemporaryDir dir;
    const QString dataPath = dir.filePath(u"quill.dat"_s);
    // A folder where the data file belongs makes the read fail.
    ASSERT_TRUE(QDir().mkpath(dataPath)); // a folder where the file should be
    RecordingPrompt prompt;
    Document doc(prompt, nullptr, DocumentPaths {dataPath, dir.filePath(u"quill.cnf"_s)});
    reportDocumentProblemsTo(doc, prompt);
    LibraryModel model(doc);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(doc.readDataFile(), Document::ReadOutcome::Failed);
    // After the failed read the model has no rows, not even the root.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.rootIndex().isValid());
}

} // namespace
