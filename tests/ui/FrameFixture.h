/*
 * Gives each UI test a main window over a new Document whose data and configuration files live in
 * a temporary folder. SetUp routes the document's prompts and problem reports to a
 * RecordingPrompt, so tests can read what would have been shown. TearDown destroys the window
 * before the document it was built over.
 */
#pragma once

#include "gui/shell/MainWindow.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "support/RecordingPrompt.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A main window over a document whose files live in a temporary folder.
class FrameFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        DocumentPaths paths;
        paths.dataFile = m_folder.filePath(QStringLiteral("quill.dat"));
        paths.confFile = m_folder.filePath(QStringLiteral("quill.cnf"));
        document = std::make_unique<Document>(prompt, nullptr, paths);
        reportDocumentProblemsTo(*document, prompt);
        frame = std::make_unique<MainWindow>(*document);
    }

    void TearDown() override
    {
        frame.reset();
        document.reset();
    }

    QString folderPath(const QString& name) const { return m_folder.filePath(name); }

    RecordingPrompt prompt;
    std::unique_ptr<Document> document;
    std::unique_ptr<MainWindow> frame;

private:
    QTemporaryDir m_folder;
};
