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
    bool CreateVoice() override { return true; }
    void Stop() override { ++*m_stops; }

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

    void OnUpdate(IView* sender, int hint, qintptr index) override
    {
        if (sender == this)
            return;
        hints.push_back({hint, index});
        Rebuild();
    }

    CVelmoro_KELDoc::ReadOutcome Rebuild()
    {
        tree = CRecordingTreeSink();
        return m_doc.ReadDataFile(tree);
    }

    std::vector<std::pair<int, qintptr>> hints;
    CRecordingTreeSink tree;

private:
    CVelmoro_KELDoc& m_doc;
};

class CPageDouble final : public IBookPageLink, public IChapterPageLink
{
public:
    void StoreToBook() override { calls.push_back(QStringLiteral("StoreToBook")); }
    void StoreToChapter() override { calls.push_back(QStringLiteral("StoreToChapter")); }
    void PostPlay() override { calls.push_back(QStringLiteral("PostPlay")); }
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
        MakeDocument();
    }

    void TearDown() override
    {
        if (doc)
            doc->RemoveView(view.get());
        view.reset();
        doc.reset();
    }

    void MakeDocument()
    {
        view.reset();
        doc.reset();
        doc = std::make_unique<CVelmoro_KELDoc>(prompt, std::make_unique<CFakeVoiceEngine>(&stops),
            DocumentPaths {m_dataPath, m_dir.filePath(QStringLiteral("quill.cnf"))});
        view = std::make_unique<CTreeViewDouble>(*doc);
        doc->AddView(view.get());
        view->Rebuild();
    }

    // What a click on a tree item does to the document.
    void Select(int book, int chapter = -1)
    {
        doc->SetCurrentBookIndex(book);
        doc->SetCurrentChapterIndex(chapter);
    }

    QString Folder() const
    {
        QString folder = GetBooksFolderDefault();
        return folder.endsWith(u'/') ? folder : folder + u'/';
    }

    QString TempPath(const QString& name) const { return m_dir.filePath(name); }
    QString DataPath() const { return m_dataPath; }
    CBook& Book(int index) { return doc->Library().books.at(std::size_t(index)); }

    // `count` new books made with the New Book command.
    void MakeBooks(int count)
    {
        for (int i = 0; i < count; ++i)
            doc->OnNewBook();
    }

    QTemporaryDir m_dir;
    QString m_dataPath;
    CRecordingPrompt prompt;
    int stops = 0;
    std::unique_ptr<CVelmoro_KELDoc> doc;
    std::unique_ptr<CTreeViewDouble> view;
};
