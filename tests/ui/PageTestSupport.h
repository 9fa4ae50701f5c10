#pragma once

// The right-hand view over a document with the real voice engine (speaking to
// the null audio device), its files in a temporary folder, and a library of
// one book whose folder is inside that folder.

#include "gui/library/BookPage.h"
#include "gui/library/ChapterPage.h"
#include "gui/library/PageSheet.h"
#include "gui/library/PageView.h"
#include "gui/voice/JobProgressDialog.h"
#include "library/Book.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "render/VoiceEngine.h"
#include "support/RecordingPrompt.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <functional>
#include <memory>

inline QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Length of a WAV file in seconds; 0 when it cannot be read.
inline double wavSeconds(const QString& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (file == nullptr)
        return 0.0;
    sf_close(file);
    return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0.0;
}

// Calls `watch` with every modal dialog that is up, every 20 ms, while the
// object lives.
class ModalWatcher final
{
public:
    explicit ModalWatcher(std::function<void(QWidget*)> watch)
        : m_watch(std::move(watch))
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (QWidget* modal = QApplication::activeModalWidget())
                m_watch(modal);
        });
        m_timer.start(20);
    }

private:
    std::function<void(QWidget*)> m_watch;
    QTimer m_timer;
};

// The Chapter page's Generate Audio returns at once with its job's dialog up;
// this waits for the job's end. False when no job started or it did not end.
inline bool generateAudioAndWait(ChapterPage& page)
{
    QSignalSpy finished(&page, &ChapterPage::jobFinished);
    page.generateAudio();
    return page.isJobRunning() && finished.wait(120000);
}

class PageFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QUILLOMAT_NULL_AUDIO", "1");
        ASSERT_TRUE(m_folder.isValid());
        DocumentPaths paths;
        paths.dataFile = m_folder.filePath(QStringLiteral("quill.dat"));
        paths.confFile = m_folder.filePath(QStringLiteral("quill.cnf"));
        auto engine = std::make_unique<VoiceEngine>(EventLog(&prompt));
        ASSERT_TRUE(engine->createVoice());
        document = std::make_unique<Document>(prompt, std::move(engine), paths);
        reportDocumentProblemsTo(*document, prompt);
        window = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(window.get());
        view = new PageView(*document);
        layout->addWidget(view);
        window->resize(1100, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        view->onInitialUpdate();
    }

    void TearDown() override
    {
        engine().stop();
        engine().waitForJobs();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        document.reset();
    }

    VoiceEngine& engine() const { return *static_cast<VoiceEngine*>(document->voiceEngine()); }
    PageSheet& sheet() const { return *view->sheet(); }
    BookPage& bookPage() const { return *sheet().pageBook(); }
    ChapterPage& chapterPage() const { return *sheet().pageChapter(); }
    QString bookFolder() const { return m_folder.filePath(QStringLiteral("books")) + u'/'; }
    QString folderPath(const QString& name) const { return m_folder.filePath(name); }

    // A book "Tales" in the books folder with `texts.size()` chapters, each with
    // a text file holding its text and a WAV file name; shown as a book.
    void makeBook(const QStringList& texts)
    {
        Book book;
        book.bk_title = QStringLiteral("Tales");
        book.bk_author = QStringLiteral("Reader");
        book.bk_dir = bookFolder();
        book.chNamePrefix = QStringLiteral("Tale_");
        QDir().mkpath(bookFolder());
        for (int i = 0; i < texts.size(); ++i) {
            Chapter chapter;
            chapter.ch_title = QStringLiteral("Tale_%1").arg(i);
            chapter.ch_input_txt = bookFolder() + chapter.ch_title + QStringLiteral(".txt");
            chapter.ch_output_file = bookFolder() + QStringLiteral("Book_1Chapter_%1.wav").arg(i);
            chapter.ch_output_format = QStringLiteral("wave");
            chapter.ch_voice_quality = QStringLiteral("16kHz 16 Bit Mono");
            chapter.ch_voice_speed = QStringLiteral("5");
            chapter.ch_voice_vol = QStringLiteral("100");
            writeFileBytes(chapter.ch_input_txt, texts.at(i).toUtf8());
            book.chapters.push_back(chapter);
        }
        document->library().books = {book};
        document->notifyLibraryReset();
        document->setCurrent(0, -1);
    }

    Chapter& chapter(int index) { return document->library().books.at(0).chapters.at(std::size_t(index)); }

    // Shows chapter `index` of the book on the Chapter page.
    ChapterPage& showChapter(int index)
    {
        // Shown again when it already is current, as after a save.
        if (document->currentChapterIndex() == index)
            sheet().showCurrent();
        document->setCurrent(0, index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return chapterPage();
    }

    RecordingPrompt prompt;
    std::unique_ptr<Document> document;
    std::unique_ptr<QWidget> window;
    PageView* view = nullptr;

private:
    QTemporaryDir m_folder;
};
