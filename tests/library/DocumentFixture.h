#pragma once

#include "LibraryTestSupport.h"

#include "base/ProgramFiles.h"
#include "library/AbstractVoiceEngine.h"
#include "library/BookPageLink.h"
#include "library/ChapterPageLink.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "support/RecordingPrompt.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class FakeVoiceEngine final : public AbstractVoiceEngine
{
public:
    explicit FakeVoiceEngine(int* stops)
        : m_stops(stops)
    {
    }
    bool createVoice() override { return true; }
    void stop() override { ++*m_stops; }

private:
    int* m_stops;
};

// What the document announced as current, in order, as a view hears it.
using Positions = std::vector<std::pair<int, int>>;

class CurrentRecorder final
{
public:
    explicit CurrentRecorder(Document& doc)
    {
        QObject::connect(&doc, &Document::currentChanged, &m_context,
            [this](int book, int chapter) { changes.emplace_back(book, chapter); });
    }

    Positions changes;

private:
    QObject m_context;
};

class PageDouble final : public BookPageLink, public ChapterPageLink
{
public:
    void storeToBook() override { calls.push_back(QStringLiteral("StoreToBook")); }
    void storeToChapter() override { calls.push_back(QStringLiteral("StoreToChapter")); }
    void postPlay() override { calls.push_back(QStringLiteral("PostPlay")); }
    bool canPlay() const override { return audioExists; }
    bool audioExists = true;
    QStringList calls;
};

// A document on files in a temporary folder that has read the data file once,
// as at start-up, and a recorder of what it announces as current.
class DocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_dataPath = m_dir.filePath(QStringLiteral("data/quill.dat"));
        makeDocument();
    }

    void TearDown() override
    {
        view.reset();
        doc.reset();
    }

    void makeDocument()
    {
        view.reset();
        doc.reset();
        doc = std::make_unique<Document>(prompt, std::make_unique<FakeVoiceEngine>(&stops),
            DocumentPaths {m_dataPath, m_dir.filePath(QStringLiteral("quill.cnf"))});
        reportDocumentProblemsTo(*doc, prompt);
        view = std::make_unique<CurrentRecorder>(*doc);
        doc->readDataFile();
        view->changes.clear();
    }

    // What a click on a tree item does to the document.
    void select(int book, int chapter = -1) { doc->setCurrent(book, chapter); }

    QString folder() const
    {
        QString folder = defaultBooksFolder();
        return folder.endsWith(u'/') ? folder : folder + u'/';
    }

    QString tempPath(const QString& name) const { return m_dir.filePath(name); }
    QString dataPath() const { return m_dataPath; }
    Book& book(int index) { return doc->library().books.at(std::size_t(index)); }

    // `count` new books made with the New Book command.
    void makeBooks(int count)
    {
        for (int i = 0; i < count; ++i)
            doc->onNewBook();
    }

    QTemporaryDir m_dir;
    QString m_dataPath;
    RecordingPrompt prompt;
    int stops = 0;
    std::unique_ptr<Document> doc;
    std::unique_ptr<CurrentRecorder> view;
};
