#pragma once

#include "library/CVelmoro_KELDoc.h"
#include "support/CRecordingPrompt.h"
#include "ui/CMainFrame.h"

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
        document = std::make_unique<CVelmoro_KELDoc>(prompt, nullptr, paths);
        frame = std::make_unique<CMainFrame>(*document);
    }

    void TearDown() override
    {
        frame.reset();
        document.reset();
    }

    QString folderPath(const QString& name) const { return m_folder.filePath(name); }

    CRecordingPrompt prompt;
    std::unique_ptr<CVelmoro_KELDoc> document;
    std::unique_ptr<CMainFrame> frame;

private:
    QTemporaryDir m_folder;
};
