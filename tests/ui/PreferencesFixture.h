#pragma once

#include "library/Configuration.h"
#include "library/Document.h"
#include "library/DocumentView.h"
#include "library/LibraryTreeSink.h"
#include "speech/SpeechService.h"
#include "support/RecordingPrompt.h"
#include "ui/VoiceEngine.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Records the document's broadcasts.
class HintRecorder final : public DocumentView
{
public:
    void onUpdate(DocumentView*, int hint, qintptr index) override { hints.emplace_back(hint, index); }
    std::vector<std::pair<int, qintptr>> hints;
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
        auto voice = std::make_unique<VoiceEngine>(prompt);
        ASSERT_GE(voice->createSpeechVoice(), 0);
        engine = voice.get();
        doc = std::make_unique<Document>(prompt, std::move(voice));
        NullTreeSink tree;
        doc->readDataFile(tree);
        doc->addView(&hints);
    }

    void TearDown() override
    {
        if (doc)
            doc->removeView(&hints);
        doc.reset();
    }

    // The configuration as the file on disk holds it.
    Configuration confOnDisk() const
    {
        RecordingPrompt quiet;
        Configuration conf;
        conf.readConfFile(quiet, doc->confFilePath());
        return conf;
    }

    // A book made with New Book holding `chapters` chapters made with New Chapter.
    void makeBook(int chapters)
    {
        doc->onNewBook();
        for (int i = 0; i < chapters; ++i)
            doc->onNewChapter();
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
    HintRecorder hints;
};
