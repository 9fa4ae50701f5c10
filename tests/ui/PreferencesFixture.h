#pragma once

#include "library/Configuration.h"
#include "library/Document.h"
#include "library/DocumentProblems.h"
#include "render/VoiceEngine.h"
#include "support/RecordingPrompt.h"
#include "synthesis/SpeechService.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSlider>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Records what the document tells the views: another current record, or the
// current ones saved ("book 0", "chapter 0 2", "current 0 -1").
class AnnouncementRecorder final
{
public:
    void follow(Document& doc)
    {
        QObject::connect(&doc, &Document::bookChanged, &m_context,
            [this](int book) { events.append(QStringLiteral("book %1").arg(book)); });
        QObject::connect(&doc, &Document::chapterChanged, &m_context,
            [this](int book, int chapter) { events.append(QStringLiteral("chapter %1 %2").arg(book).arg(chapter)); });
        QObject::connect(&doc, &Document::currentChanged, &m_context,
            [this](int book, int chapter) { events.append(QStringLiteral("current %1 %2").arg(book).arg(chapter)); });
    }
    QStringList events;

private:
    QObject m_context;
};

// A document with the real voice engine (speech on a null audio device), its
// files under the test's own XDG folders, and the data file read once as at
// start-up.
class PreferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("QUILLOMAT_NULL_AUDIO", "1");
        auto voice = std::make_unique<VoiceEngine>(EventLog(&prompt));
        ASSERT_TRUE(voice->createVoice());
        engine = voice.get();
        doc = std::make_unique<Document>(prompt, std::move(voice));
        reportDocumentProblemsTo(*doc, prompt);
        doc->readDataFile();
        hints.follow(*doc);
    }

    void TearDown() override { doc.reset(); }

    // The configuration as the file on disk holds it.
    Configuration confOnDisk() const
    {
        RecordingPrompt quiet;
        Configuration conf;
        conf.readConfFile(doc->confFilePath());
        return conf;
    }

    // Gives the configuration these texts, as a hand-edited file would, and
    // reads it again.
    void configure(const QString& format, const QString& voice, const QString& quality, const QString& speed,
        const QString& volume)
    {
        Configuration conf = doc->conf();
        conf.cnf_out_fmt = format;
        conf.cnf_voice_name = voice;
        conf.cnf_voice_quality = quality;
        conf.cnf_voice_speed = speed;
        conf.cnf_voice_vol = volume;
        RecordingPrompt quiet;
        ASSERT_TRUE(conf.writeConfFile(doc->confFilePath()));
        doc->reloadConf();
    }

    // A book made with New Book holding `chapters` chapters made with New Chapter.
    void makeBook(int chapters)
    {
        doc->onNewBook();
        for (int i = 0; i < chapters; ++i)
            doc->appendNewChapter();
    }

    template <typename T> static T* child(const QDialog& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    static QString text(const QDialog& dialog, const char* name)
    {
        const auto* edit = child<QLineEdit>(dialog, name);
        return edit ? edit->text() : QString();
    }

    static QString selected(const QDialog& dialog, const char* name)
    {
        const auto* list = child<QComboBox>(dialog, name);
        return list ? list->currentText() : QString();
    }

    // Moves a slider as the user would.
    static void move(const QDialog& dialog, const char* name, int position)
    {
        if (auto* slider = child<QSlider>(dialog, name))
            slider->setValue(position);
    }

    static void choose(const QDialog& dialog, const char* name, const QString& text)
    {
        auto* list = child<QComboBox>(dialog, name);
        ASSERT_NE(list, nullptr);
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << qPrintable(text);
        list->setCurrentIndex(index);
    }

    static void click(const QDialog& dialog, const char* name)
    {
        if (auto* button = child<QAbstractButton>(dialog, name))
            button->click();
    }

    RecordingPrompt prompt;
    VoiceEngine* engine = nullptr;
    std::unique_ptr<Document> doc;
    AnnouncementRecorder hints;
};
