#pragma once

#include "LibraryTestSupport.h"

#include "app/ProgramFiles.h"
#include "library/CVelmoro_KELDoc.h"
#include "library/IBookPageLink.h"
#include "library/IChapterPageLink.h"
#include "library/IView.h"
#include "library/IVoiceEngine.h"
#include "support/CRecordingPrompt.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class CFakeVoiceEngine final : public IVoiceEngine
{
public:
    explicit CFakeVoiceEngine(int* stops)
        : m_stops(stops)
    {
    }
    bool createVoice() override { return true; }
    void stop() override { ++*m_stops; }

private:
    int* m_stops;
};

// Stands in for the library tree: rebuilds itself from the document on every
// broadcast it did not send, as the real tree does, and records the hints.
class CTreeViewDouble final : public IView
{
public:
    explicit CTreeViewDouble(CVelmoro_KELDoc& doc)
        : m_doc(doc)
    {
    }

    void onUpdate(IView* sender, int hint, qintptr index) override
    {
        if (sender == this)
            return;
        hints.push_back({hint, index});
        rebuild();
    }

    CVelmoro_KELDoc::ReadOutcome rebuild()
    {
        tree = CRecordingTreeSink();
        return m_doc.readDataFile(tree);
    }

    std::vector<std::pair<int, qintptr>> hints;
    CRecordingTreeSink tree;

private:
    CVelmoro_KELDoc& m_doc;
};

class CPageDouble final : public IBookPageLink, public IChapterPageLink
{
public:
    void storeToBook() override { calls.push_back(QStringLiteral("StoreToBook")); }
    void storeToChapter() override { calls.push_back(QStringLiteral("StoreToChapter")); }
    void postPlay() override { calls.push_back(QStringLiteral("PostPlay")); }
    QStringList calls;
};

// A document on files in a temporary folder, with a tree that has read the
// data file once, as at start-up.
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
        if (doc)
            doc->removeView(view.get());
        view.reset();
        doc.reset();
    }

    void makeDocument()
    {
        view.reset();
        doc.reset();
        doc = std::make_unique<CVelmoro_KELDoc>(prompt, std::make_unique<CFakeVoiceEngine>(&stops),
            DocumentPaths {m_dataPath, m_dir.filePath(QStringLiteral("quill.cnf"))});
        view = std::make_unique<CTreeViewDouble>(*doc);
        doc->addView(view.get());
        view->rebuild();
    }

    // What a click on a tree item does to the document.
    void select(int book, int chapter = -1)
    {
        doc->setCurrentBookIndex(book);
        doc->setCurrentChapterIndex(chapter);
    }

    QString folder() const
    {
        QString folder = getBooksFolderDefault();
        return folder.endsWith(u'/') ? folder : folder + u'/';
    }

    QString tempPath(const QString& name) const { return m_dir.filePath(name); }
    QString dataPath() const { return m_dataPath; }
    CBook& book(int index) { return doc->library().books.at(std::size_t(index)); }

    // `count` new books made with the New Book command.
    void makeBooks(int count)
    {
        for (int i = 0; i < count; ++i)
            doc->onNewBook();
    }

    QTemporaryDir m_dir;
    QString m_dataPath;
    CRecordingPrompt prompt;
    int stops = 0;
    std::unique_ptr<CVelmoro_KELDoc> doc;
    std::unique_ptr<CTreeViewDouble> view;
};
