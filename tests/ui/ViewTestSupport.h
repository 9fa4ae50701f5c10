#pragma once

// A document with the two panes of the main window side by side in one test
// window, and a sample library written to the document's data file.

#include "gui/library/LibraryTree.h"
#include "gui/library/PageSheet.h"
#include "gui/library/PageView.h"
#include "gui/shell/LibraryCommands.h"
#include "gui/shell/MainActions.h"
#include "library/Book.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "library/LibraryModel.h"
#include "render/VoiceEngine.h"
#include "support/RecordingPrompt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

inline Book makeBook(const QString& title, int chapterCount)
{
    Book book;
    book.bk_title = title;
    book.bk_author = QStringLiteral("Reader");
    book.chNamePrefix = title + QStringLiteral("_Chapter_");
    for (int i = 0; i < chapterCount; ++i) {
        Chapter chapter;
        chapter.ch_title = book.chNamePrefix + QString::number(i);
        chapter.ch_output_format = QStringLiteral("wave");
        chapter.ch_stat_sz_txt = QString::number(100 * (i + 1));
        book.chapters.push_back(chapter);
    }
    return book;
}

// Runs posted events until `done` holds or five seconds have passed.
template <typename Predicate> bool waitFor(Predicate done)
{
    return QTest::qWaitFor(done, 5000);
}

// Throws away pages the sheet has let go of.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ViewFixture
{
public:
    // The real voice engine, speaking to the null audio device: the Chapter
    // page sets up its voice controls whenever it shows a chapter.
    ViewFixture()
        : document(std::make_unique<Document>(prompt, makeEngine()))
    {
        // The commands' questions are real dialogs here, answered by the tests.
        qunsetenv("QUILLOMAT_NONINTERACTIVE");
        reportDocumentProblemsTo(*document, prompt);
    }

    static std::unique_ptr<VoiceEngine> makeEngine()
    {
        qputenv("QUILLOMAT_NULL_AUDIO", "1");
        auto engine = std::make_unique<VoiceEngine>();
        engine->createVoice();
        return engine;
    }

    ~ViewFixture()
    {
        qputenv("QUILLOMAT_NONINTERACTIVE", "1");
        window.reset();
        flushDeletes();
    }

    // Writes `books` to the data file as the program would, and forgets them.
    void writeLibrary(std::vector<Book> books)
    {
        document->library().books = std::move(books);
        document->writeDataFile();
        document->clearLibrary();
    }

    void writeEmptyDataFile()
    {
        QFile file(document->dataFilePath());
        (void)file.open(QIODevice::WriteOnly);
    }

    // Makes the two panes, shows them and gives them their first update.
    void start()
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        tree = new LibraryTree(*document);
        tree->setContextActions(actions->contextMenuActions());
        right = new PageView(*document);
        layout->addWidget(tree);
        layout->addWidget(right, 1);
        window->resize(900, 600);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        tree->onInitialUpdate();
        right->onInitialUpdate();
    }

    PageSheet& sheet() const { return *right->sheet(); }

    // Ticks the boxes of the delete-files question on show and answers OK;
    // false when none is on show.
    bool answerDeleteFiles(DeleteFilesChoice choice) const
    {
        QDialog* dialog = actions->libraryCommands().pendingDialog();
        if (!dialog)
            return false;
        for (const auto& [name, tick] :
            {std::pair {"deleteTextCheck", choice.deleteText}, std::pair {"deleteAudioCheck", choice.deleteAudio}}) {
            if (auto* box = dialog->findChild<QCheckBox*>(QLatin1String(name)))
                box->setChecked(tick);
        }
        dialog->accept();
        return true;
    }

    // The tree's items (invalid where there is none).
    QModelIndex root() const { return tree->libraryModel()->rootIndex(); }
    QModelIndex bookItem(int book) const { return tree->libraryModel()->bookIndex(book); }
    QModelIndex chapterItem(int book, int chapter) const { return tree->libraryModel()->chapterIndex(book, chapter); }

    RecordingPrompt prompt;
    std::unique_ptr<Document> document;
    // The commands as a main window has them (its own commands off: there is none).
    std::unique_ptr<MainActions> actions = std::make_unique<MainActions>(*document, nullptr);
    std::unique_ptr<QWidget> window;
    LibraryTree* tree = nullptr;
    PageView* right = nullptr;
};
