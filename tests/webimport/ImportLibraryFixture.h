/*
 * Builds, for each import test, a Document whose data and configuration files live in a fresh
 * QTemporaryDir. SetUp gives it a voice engine that does nothing and routes its problem reports to
 * a RecordingPrompt. It then adds the three-chapter book "Tales", makes book 0 current with no
 * current chapter, and writes the data file. Tests edit the library through `doc` and `tales()`
 * and read results back with `readFile`.
 */
#pragma once

#include "library/AbstractVoiceEngine.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "support/RecordingPrompt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Reports success for createVoice and ignores stop, so a Document can be built without a real
// speech engine.
class SilentVoiceEngine final : public AbstractVoiceEngine
{
public:
    bool createVoice() override { return true; }
    void stop() override { }
};

// A document on files in a temporary folder holding the book "Tales" (chapter
// name prefix "Tales_Chapter_", three chapters, its own folder) and
// configuration defaults that differ from every chapter's settings.
class ImportLibraryFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Both document files sit in the temporary folder, so each test starts from nothing and
        // leaves nothing behind.
        doc = std::make_unique<Document>(prompt, std::make_unique<SilentVoiceEngine>(),
            DocumentPaths {m_dir.filePath(QStringLiteral("quill.dat")), m_dir.filePath(QStringLiteral("quill.cnf"))});
        // Problems go to `prompt`, so tests can check `prompt.records` and `prompt.texts()`
        // instead of seeing dialogs.
        reportDocumentProblemsTo(*doc, prompt);
        // The page import tests expect a rewritten chapter to take these defaults: voice name,
        // speed 3, volume 80 and mp3 output.
        doc->setDefaultVoiceSettings({QStringLiteral("Default Voice"), 2, 3, 80, OutputFormat::Mp3});

        Book tales {
            QStringLiteral("Tales"), QStringLiteral("Anon"), bookFolder(), QStringLiteral("Tales_Chapter_"), {}};
        for (int i = 0; i < 3; ++i) {
            Chapter chapter;
            chapter.ch_title = QStringLiteral("Old %1").arg(i);
            chapter.ch_desc = QStringLiteral("kept %1").arg(i);
            chapter.ch_voice_name = QStringLiteral("Old Voice");
            chapter.ch_voice_speed = QStringLiteral("-2");
            chapter.ch_output_format = QStringLiteral("wave");
            chapter.ch_input_url = QStringLiteral("http://old.example.org/%1").arg(i);
            chapter.ch_output_file = bookFolder() + QStringLiteral("old%1.wav").arg(i);
            tales.chapters.push_back(chapter);
        }
        doc->library().books.push_back(tales);
        // Chapter index -1 means no chapter is current, so an import into this state appends a new
        // chapter.
        doc->setCurrent(0, -1);
        // The data file must be on disk, because a program run in another process reads the
        // library from it.
        ASSERT_TRUE(doc->writeDataFile());
    }

    // The trailing slash lets callers append a file name directly, as in bookFolder() +
    // "old0.wav".
    QString bookFolder() const { return m_dir.filePath(QStringLiteral("books/Tales/")); }
    QString tempPath(const QString& name) const { return m_dir.filePath(name); }
    Book& tales() { return doc->library().books.at(0); }
    // `at` throws on an index past the end instead of reading outside the vector.
    const Chapter& chapterAt(int index) { return tales().chapters.at(std::size_t(index)); }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        // A missing file gives an empty array, the same result as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    RecordingPrompt prompt;
    std::unique_ptr<Document> doc;
};
