#pragma once

#include "library/CVelmoroConf.h"
#include "library/CVelmoro_KELDoc.h"
#include "library/ILibraryTreeSink.h"
#include "library/IView.h"
#include "speech/CSpeechService.h"
#include "support/CRecordingPrompt.h"
#include "ui/CVelVoice.h"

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
class CHintRecorder final : public IView
{
public:
    void OnUpdate(IView*, int hint, qintptr index) override { hints.emplace_back(hint, index); }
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
        auto voice = std::make_unique<CVelVoice>(prompt);
        ASSERT_GE(voice->CreateSpeechVoice(), 0);
        engine = voice.get();
        doc = std::make_unique<CVelmoro_KELDoc>(prompt, std::move(voice));
        CNullTreeSink tree;
        doc->ReadDataFile(tree);
        doc->AddView(&hints);
    }

    void TearDown() override
    {
        if (doc)
            doc->RemoveView(&hints);
        doc.reset();
    }

    // The configuration as the file on disk holds it.
    CVelmoroConf ConfOnDisk() const
    {
        CRecordingPrompt quiet;
        CVelmoroConf conf;
        conf.ReadConfFile(quiet, doc->ConfFilePath());
        return conf;
    }

    // A book made with New Book holding `chapters` chapters made with New Chapter.
    void MakeBook(int chapters)
    {
        doc->OnNewBook();
        for (int i = 0; i < chapters; ++i)
            doc->OnNewChapter();
    }

    template <typename T> static T* Child(const QDialog& dialog, const char* name)
    {
        T* child = dialog.findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    static QString Text(const QDialog& dialog, const char* name)
    {
        const auto* edit = Child<QLineEdit>(dialog, name);
        return edit ? edit->text() : QString();
    }

    static QString Selected(const QDialog& dialog, const char* name)
    {
        const auto* list = Child<QComboBox>(dialog, name);
        return list ? list->currentText() : QString();
    }

    // Moves a slider as the user would.
    static void Move(const QDialog& dialog, const char* name, int position)
    {
        if (auto* slider = Child<QSlider>(dialog, name))
            slider->setValue(position);
    }

    static void Choose(const QDialog& dialog, const char* name, const QString& text)
    {
        auto* list = Child<QComboBox>(dialog, name);
        ASSERT_NE(list, nullptr);
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << qPrintable(text);
        list->setCurrentIndex(index);
    }

    static void Click(const QDialog& dialog, const char* name)
    {
        if (auto* button = Child<QAbstractButton>(dialog, name))
            button->click();
    }

    CRecordingPrompt prompt;
    CVelVoice* engine = nullptr;
    std::unique_ptr<CVelmoro_KELDoc> doc;
    CHintRecorder hints;
};
