/*
 * Tests the voice engine on the null audio device together with the widgets built on it: the voice
 * settings controls, editor speech that highlights each word as it is heard, chapter text files,
 * and temporary file names. Speaking is asynchronous: a speak call returns a SpeechResult with a
 * request number at once, and the engine later emits wordReached and finished tagged with that
 * number. speakAndCollect runs the event loop until that request finishes and keeps only its
 * words. The speaking tests call createVoice, make any VoiceWindow, then call prepareVoice.
 * Failures come back as results that reportSpeechResult turns into messages on the
 * RecordingPrompt, which also supplies the queued answers the file choosers take.
 */
#include "speech/SpeechTestSupport.h"

#include "audio/AudioFormat.h"
#include "audio/PlaybackStream.h"
#include "audio/TempFileName.h"
#include "bookimport/BookFixtures.h"
#include "gui/library/ChapterTextFiles.h"
#include "gui/voice/EditorSpeech.h"
#include "gui/voice/SpeechProblems.h"
#include "gui/voice/VoiceSettingsWidget.h"
#include "render/JobChannel.h"
#include "render/VoiceEngine.h"
#include "support/RecordingPrompt.h"
#include "synthesis/SpeechService.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A window with an editor whose words are shown as they are heard, as the
// Chapter page has it.
struct VoiceWindow
{
    // The editor is a child of the window, so it goes when the window does.
    explicit VoiceWindow(VoiceEngine& engine)
        : editor(new QPlainTextEdit(&window))
        , speech(new EditorSpeech(editor))
    {
        // Binding the engine is what makes the engine's word positions select text in this editor.
        speech->setEngine(&engine);
    }

    QWidget window;
    QPlainTextEdit* editor;
    EditorSpeech* speech;
};

// One wordReached event: the request it belongs to and a range in QString code units of the spoken
// text, so the emoji before "café" counts as two.
struct Highlight
{
    qint64 request;
    int position;
    int length;
};

class VoiceEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useNullAudio();
        ASSERT_TRUE(m_dir.isValid());
    }

    // Runs the event loop until the engine reports the end of the text (a
    // failure when it never does: what the caller checks next would then
    // hold for nothing having been spoken).
    // The words of the request `speak` made, in the order they were heard.
    std::vector<Highlight> speakAndCollect(VoiceEngine& engine, const std::function<SpeechResult()>& speak)
    {
        std::vector<Highlight> events;
        // The lambda writes to a local vector, so the connection is dropped before the function
        // returns.
        const QMetaObject::Connection words = QObject::connect(
            &engine, &VoiceEngine::wordReached, &engine, [&events](qint64 request, int position, int length) {
                events.push_back({request, position, length});
            });
        QSignalSpy finished(&engine, &VoiceEngine::finished);
        const SpeechResult result = speak();
        EXPECT_TRUE(result.ok());
        // Earlier requests may also report their end, so only a finished signal carrying this
        // request's number counts.
        const auto ended = [&] {
            return std::any_of(finished.cbegin(), finished.cend(),
                [&](const QList<QVariant>& end) { return end.at(0).toLongLong() == result.request; });
        };
        QElapsedTimer timer;
        timer.start();
        // The loop gives up after 30 seconds, running events in slices of 20 milliseconds.
        while (!ended() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QObject::disconnect(words);
        EXPECT_TRUE(ended()) << "the end of the text was never reported";
        // Words from other requests still in flight are dropped.
        std::erase_if(events, [&](const Highlight& event) { return event.request != result.request; });
        return events;
    }

    QString tempPath(const QString& name) const { return m_dir.filePath(name); }

    RecordingPrompt m_prompt;
    QTemporaryDir m_dir;
};

TEST_F(VoiceEngineTest, TheVoiceControlsFillTheirOwnListsOnceAndMoveTheVoice)
{
    VoiceEngine engine;
    ASSERT_TRUE(engine.createVoice());
    EXPECT_TRUE(engine.prepareVoice());
    VoiceSettingsWidget widget(VoiceSettingsWidget::Arrangement::Row);
    QComboBox* qualities = widget.qualityList();
    QComboBox* voices = widget.voiceList();

    // The quality list holds every row of audioQualityTable in order, with its format number as
    // item data.
    ASSERT_EQ(qualities->count(), kAudioQualityCount);
    for (int row = 0; row < kAudioQualityCount; ++row) {
        EXPECT_EQ(qualities->itemText(row), QLatin1String(audioQualityTable()[size_t(row)].text));
        EXPECT_EQ(qualities->itemData(row).toInt(), audioQualityTable()[size_t(row)].formatNumber);
    }
    // The default quality is the stereo 48 kHz row.
    EXPECT_EQ(qualities->currentText(), u"48kHz 16 Bit Stereo"_s);
    EXPECT_EQ(voices->count(), 0); // no engine yet

    widget.setEngine(&engine);
    EXPECT_GT(voices->count(), 10);
    EXPECT_EQ(voices->count(), engine.voices().size());
    EXPECT_EQ(voices->currentIndex(), 0);
    // MatchFixedString compares without case, so no spelling of that name is listed.
    EXPECT_EQ(voices->findText(u"Sample TTS Voice"_s, Qt::MatchFixedString), -1);
    // Bound again (each chapter shown binds it): nothing is added, the choice stays.
    voices->setCurrentIndex(2);
    // The count is kept to prove that binding again adds nothing.
    const int listed = voices->count();
    widget.setEngine(&engine);
    EXPECT_EQ(voices->count(), listed);
    EXPECT_EQ(voices->currentIndex(), 2);
    EXPECT_EQ(qualities->count(), kAudioQualityCount);
    // A screen reader hears each voice's name without padding, whatever the voice file holds.
    QAccessibleInterface* voiceCells = QAccessible::queryAccessibleInterface(voices->view());
    ASSERT_NE(voiceCells, nullptr);
    ASSERT_NE(voiceCells->tableInterface(), nullptr);
    // Each voice is checked through the list view's accessible cells, which is what a screen
    // reader reads.
    for (int row = 0; row < voices->count(); ++row) {
        QAccessibleInterface* cell = voiceCells->tableInterface()->cellAt(row, 0);
        ASSERT_NE(cell, nullptr);
        const QString name = cell->text(QAccessible::Name);
        // simplified() drops leading, trailing and repeated whitespace, so the name must already
        // be without them.
        EXPECT_EQ(name, name.simplified());
        EXPECT_EQ(name, voices->itemText(row).simplified());
    }

    QSlider* speed = widget.speedSlider();
    QSlider* volume = widget.volumeSlider();
    EXPECT_EQ(speed->minimum(), -10);
    EXPECT_EQ(speed->maximum(), 10);
    EXPECT_EQ(speed->pageStep(), 1);
    EXPECT_EQ(volume->minimum(), 0);
    EXPECT_EQ(volume->maximum(), 100);
    EXPECT_EQ(volume->pageStep(), 5);
    EXPECT_EQ(volume->tickInterval(), 5);
    EXPECT_TRUE(m_prompt.records.isEmpty());

    // The speed slider's left end is rate -10; the volume moves in steps of 5.
    widget.setSpeedAndVolume(0, 100);
    // setSpeedAndVolume has just set a known starting point; moving the slider reaches the
    // service, the settings and the value label.
    speed->setValue(-10);
    EXPECT_EQ(engine.service()->rate(), -10);
    EXPECT_EQ(widget.settings().speed, -10);
    EXPECT_EQ(widget.speedValue()->text(), u"-10"_s);
    // One page step down from 100, with a page step of 5, gives 95.
    volume->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(engine.service()->volume(), 95);
    EXPECT_EQ(widget.settings().volume, 95);

    // Picking a voice and a quality reaches the service.
    engine.applyVoice(widget.voiceId());
    // Row 2 was chosen above, so the service now holds that row's voice id from the item data.
    EXPECT_EQ(engine.service()->voice()->id, voices->itemData(2).toString());
    // Quality row 2 is 16 kHz mono, and applying it changes both the engine's format and its audio
    // device's format.
    qualities->setCurrentIndex(2);
    engine.applyAudioQuality(widget.qualityFormatNumber());
    EXPECT_EQ(engine.audioFormat(), AudioFormat(16000, 1));
    EXPECT_EQ(engine.audioDevice()->format(), AudioFormat(16000, 1));

    // The voices change: the list is filled again and keeps the choice.
    const QString chosen = voices->currentText();
    // reloadVoices fills the list again once and finds the chosen voice by its text.
    QSignalSpy refilled(&widget, &VoiceSettingsWidget::voicesRefilled);
    ASSERT_TRUE(engine.reloadVoices());
    EXPECT_EQ(refilled.size(), 1);
    EXPECT_EQ(voices->count(), listed);
    EXPECT_EQ(voices->currentText(), chosen);
}

TEST_F(VoiceEngineTest, FailuresComeBackAsResultsAndTheWindowShowsThem)
{
    // Without createVoice the engine has no voices to prepare.
    VoiceEngine withoutVoice;
    EXPECT_FALSE(withoutVoice.prepareVoice());
    EXPECT_TRUE(withoutVoice.voices().isEmpty());
    const SpeechResult silent = withoutVoice.speak(u"Hello"_s);
    EXPECT_EQ(silent.failure, SpeechFailure::NoVoice);
    EXPECT_TRUE(m_prompt.records.isEmpty()); // the engine itself tells nobody
    // reportSpeechResult returns false for a failure and writes the message itself.
    EXPECT_FALSE(reportSpeechResult(m_prompt, silent));
    EXPECT_EQ(m_prompt.texts().last(), u"Speaking error\r\n"_s);

    // Rules that would grow the text past its bound: nothing is spoken and the rule is named.
    VoiceEngine engine;
    ASSERT_TRUE(engine.createVoice());
    ASSERT_TRUE(engine.prepareVoice());
    // Twelve regex rules each double every "a", so one "a" becomes 2^12 = 4096 of them and "a a a"
    // would grow to 3 × 4096 + 2 = 12290 characters.
    std::vector<PronunciationRule> doubling;
    for (int i = 0; i < 12; ++i)
        doubling.push_back({u"a"_s, u"aa"_s, PronunciationRule::Kind::Regex});
    engine.setPronunciationRules(*PronunciationRules::fromRules(doubling, nullptr));
    QSignalSpy words(&engine, &VoiceEngine::wordReached);
    // The failure is found before any speaking starts.
    const SpeechResult grown = engine.speak(u"a a a"_s);
    EXPECT_EQ(grown.failure, SpeechFailure::RulesTooLong);
    EXPECT_FALSE(grown.detail.isEmpty());
    EXPECT_FALSE(reportSpeechResult(m_prompt, grown));
    EXPECT_EQ(m_prompt.records.last().caption, u"Pronunciation Rules"_s);
    // Running events lets any queued word signal arrive; none does.
    QCoreApplication::processEvents();
    EXPECT_TRUE(words.isEmpty());
}

TEST_F(VoiceEngineTest, HighlightsEachWordInTheEditor)
{
    VoiceEngine engine;
    ASSERT_TRUE(engine.createVoice());
    // The window binds to the engine after createVoice and before prepareVoice.
    VoiceWindow window(engine);
    ASSERT_TRUE(engine.prepareVoice());
    // The text mixes accented letters, an emoji outside the Basic Multilingual Plane and a line
    // break, to check the ranges over all three.
    const QString text = u"Señor \U0001F600 café.\nZweite Zeile hier."_s;
    window.editor->setPlainText(text);

    const std::vector<Highlight> all = speakAndCollect(engine, [&] { return window.speech->speakAll(); });
    QStringList words;
    for (const Highlight& event : all)
        words << text.mid(event.position, event.length);
    EXPECT_EQ(words.first(), u"Señor"_s);
    EXPECT_TRUE(words.contains(u"café"_s)) << words.join(u'|').toStdString();
    EXPECT_EQ(words.last(), u"hier"_s);
    // After the last word, the editor's selection stays on it.
    EXPECT_EQ(window.editor->textCursor().selectedText(), u"hier"_s);

    // From the cursor, inside a word: offsets are those of the whole text.
    QTextCursor caret(window.editor->document());
    // The cursor sits inside "Zweite", two letters after its start.
    caret.setPosition(int(text.indexOf(u"eite"_s)));
    window.editor->setTextCursor(caret);
    const std::vector<Highlight> fromCursor = speakAndCollect(engine, [&] { return window.speech->speakFromCursor(); });
    ASSERT_GE(fromCursor.size(), 3u);
    // Speaking starts at the cursor, so the first word is the rest of the word there, given by its
    // offset in the whole text.
    EXPECT_EQ(fromCursor.front().position, text.indexOf(u"eite"_s));
    EXPECT_EQ(text.mid(fromCursor.front().position, fromCursor.front().length), u"eite"_s);
    EXPECT_EQ(text.mid(fromCursor[1].position, fromCursor[1].length), u"Zeile"_s);
}

TEST_F(VoiceEngineTest, WithRulesTheEditorHighlightsTheWordsOnScreen)
{
    VoiceEngine engine;
    ASSERT_TRUE(engine.createVoice());
    VoiceWindow window(engine);
    ASSERT_TRUE(engine.prepareVoice());
    const QString text = u"Dr. Who went to St. Ives by car."_s;
    window.editor->setPlainText(text);
    // "Dr." is a word rule; the regex rule takes "St." and the word after it into one replacement.
    engine.setPronunciationRules(*PronunciationRules::fromRules(
        {{u"Dr."_s, u"Doctor"_s}, {u"St\\. (\\w+)"_s, u"Saint \\1"_s, PronunciationRule::Kind::Regex}}, nullptr));
    const auto wordsOf = [&](const std::vector<Highlight>& events) {
        QStringList words;
        for (const Highlight& event : events)
            words << text.mid(event.position, event.length);
        return words;
    };
    // Highlights fall on the words as written, and the regex match is one range covering both of
    // its words, though the voice hears "Saint Ives".
    EXPECT_EQ(wordsOf(speakAndCollect(engine, [&] { return window.speech->speakAll(); })),
        (QStringList {u"Dr."_s, u"Who"_s, u"went"_s, u"to"_s, u"St. Ives"_s, u"by"_s, u"car"_s}));
    // From the cursor the ranges are still those of the whole text.
    QTextCursor caret(window.editor->document());
    caret.setPosition(int(text.indexOf(u"to"_s)));
    window.editor->setTextCursor(caret);
    // Speaking from the cursor keeps the ranges of the whole text, even with rules changing the
    // text that is spoken.
    EXPECT_EQ(wordsOf(speakAndCollect(engine, [&] { return window.speech->speakFromCursor(); })),
        (QStringList {u"to"_s, u"St. Ives"_s, u"by"_s, u"car"_s}));
}

TEST_F(VoiceEngineTest, WordsLandInTheEditorThatAskedWhicheverWindowWasSetUpLast)
{
    VoiceEngine engine;
    ASSERT_TRUE(engine.createVoice());
    VoiceWindow speaker(engine);
    ASSERT_TRUE(engine.prepareVoice());
    speaker.editor->setPlainText(u"alpha beta gamma"_s);
    {
        // Another window with voice controls comes and goes meanwhile.
        VoiceWindow other(engine);
        // The second window binds to the same engine after the first.
        ASSERT_TRUE(engine.prepareVoice());
        other.editor->setPlainText(u"other words here"_s);
        // Words go to the editor that asked, not to the window set up last.
        const std::vector<Highlight> events = speakAndCollect(engine, [&] { return speaker.speech->speakAll(); });
        EXPECT_EQ(speaker.editor->textCursor().selectedText(), u"gamma"_s);
        // The other editor gets no selection.
        EXPECT_FALSE(other.editor->textCursor().hasSelection());
    }
    // After the other window is destroyed the engine still reaches the first editor, with one
    // event for each of the three words.
    const std::vector<Highlight> events = speakAndCollect(engine, [&] { return speaker.speech->speakAll(); });
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(speaker.editor->textCursor().selectedText(), u"gamma"_s);
    // A text without an editor highlights nothing.
    QTextCursor caret(speaker.editor->document());
    // A fresh cursor clears the selection, so any later selection would come from the next
    // request.
    speaker.editor->setTextCursor(caret);
    // engine.speak with no editor behind it selects nothing anywhere.
    speakAndCollect(engine, [&] { return engine.speak(u"delta epsilon"_s); });
    EXPECT_FALSE(speaker.editor->textCursor().hasSelection());
}

TEST_F(VoiceEngineTest, StopCancelsTheJobAndTellsTheWindows)
{
    VoiceEngine engine;
    ASSERT_TRUE(engine.createVoice());
    ASSERT_TRUE(engine.prepareVoice());
    QSignalSpy stopped(&engine, &VoiceEngine::stopped);
    AudioFileOrder order;
    // Two hundred repeats keep the job running when stop is called.
    order.text = QString(u"A long text to speak. "_s).repeated(200);
    order.audioFile = tempPath(u"a.wav"_s);
    // The QPointer shows whether the job object still exists before its cancel flag is read.
    const QPointer<JobChannel> job = new JobChannel;
    engine.createAudioFile(job, order);
    EXPECT_TRUE(engine.hasRunningJob());
    // stop emits stopped once, straight away, and marks the running job cancelled.
    engine.stop();
    EXPECT_EQ(stopped.size(), 1);
    ASSERT_FALSE(job.isNull());
    EXPECT_TRUE(job->isCancelled());
    // The worker is waited for before checking that no audio was made.
    engine.waitForJobs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.hasRunningJob(); }));
    EXPECT_FALSE(engine.audioCreated());
}

TEST_F(VoiceEngineTest, LoadsTextFilesInTheirEncoding)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // Each case writes its bytes to one file, truncated each time, and expects the decoded text;
    // CRLF comes back as LF, bytes that are not valid UTF-8 are read as Windows-1252, and RTF is
    // loaded as plain text.
    const std::vector<Case> cases {
        {"utf8 bom",
            QByteArray("\xEF\xBB\xBF"
                       "caf\xC3\xA9 \xF0\x9F\x98\x80"),
            u"café \U0001F600"_s},
        {"utf16le bom",
            QByteArray("\xFF\xFE"
                       "c\0a\0f\0\xE9\0",
                10),
            u"café"_s},
        {"utf16be bom", QByteArray("\xFE\xFF\0c\0a\0f\0\xE9", 10), u"café"_s},
        {"utf8 plain", QByteArray("na\xC3\xAFve\r\nline"), u"naïve\nline"_s},
        {"windows-1252", QByteArray("caf\xE9 \x93quoted\x94 \x80 5"), u"café \u201Cquoted\u201D \u20AC 5"_s},
        {"rtf as text", QByteArray("{\\rtf1 Hello}"), u"{\\rtf1 Hello}"_s},
    };
    const ChapterTextFiles files(m_prompt);
    QPlainTextEdit editor;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QFile file(tempPath(u"in.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(test.bytes);
        file.close();
        files.load(&editor, file.fileName());
        // Loading replaces the editor's whole text.
        EXPECT_EQ(editor.toPlainText(), test.text);
    }
    // A missing file changes nothing and says nothing.
    files.load(&editor, tempPath(u"missing.txt"_s));
    // The text of the last case stays, and no message is raised.
    EXPECT_EQ(editor.toPlainText(), u"{\\rtf1 Hello}"_s);
    EXPECT_TRUE(m_prompt.records.isEmpty());
}

TEST_F(VoiceEngineTest, SavesUtf8WithCrLfAndReportsFailures)
{
    const ChapterTextFiles files(m_prompt);
    QPlainTextEdit editor;
    editor.setPlainText(u"Zeile \u00FC\nzwei"_s);
    // Saving creates the missing "sub" folder.
    ASSERT_TRUE(files.save(&editor, tempPath(u"sub/out.txt"_s)));
    QFile saved(tempPath(u"sub/out.txt"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is UTF-8 with CRLF line ends and no byte order mark at its start.
    EXPECT_EQ(saved.readAll(), QByteArray("Zeile \xC3\xBC\r\nzwei"));

    // An empty name is refused with a message.
    EXPECT_FALSE(files.save(&editor, QString()));
    EXPECT_EQ(m_prompt.texts().last(), u"Please enter a file Name to save the text to!"_s);

    // A plain file where a folder should be makes the path impossible to write, and the message
    // names the path.
    QFile blocker(tempPath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString impossible = tempPath(u"file/out.txt"_s);
    EXPECT_FALSE(files.save(&editor, impossible));
    EXPECT_EQ(m_prompt.texts().last(), u"File Write Error:\nCould not access "_s + impossible);
}

TEST_F(VoiceEngineTest, ChoosersTakeTheUsersAnswer)
{
    const ChapterTextFiles files(m_prompt);
    QPlainTextEdit editor;
    QFile file(tempPath(u"chosen.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("chosen text");
    file.close();

    const QString path = tempPath(u"start.txt"_s);
    // A cancelled chooser returns nothing and leaves the editor alone.
    m_prompt.queueCancel();
    EXPECT_EQ(files.chooseTextFile(&editor, path), std::nullopt);
    m_prompt.queuePath(file.fileName());
    // A chosen file is returned and loaded.
    EXPECT_EQ(files.chooseTextFile(&editor, path), file.fileName());
    EXPECT_EQ(editor.toPlainText(), u"chosen text"_s);

    m_prompt.queuePath(tempPath(u"out.mp3"_s));
    // The audio chooser asks with wav as the default suffix.
    EXPECT_EQ(files.chooseAudioFile(QString()), tempPath(u"out.mp3"_s));
    EXPECT_EQ(m_prompt.records.last().request.defaultSuffix, u"wav"_s);
}

TEST_F(VoiceEngineTest, ALibraryTextFileComesWithoutItsHeaderAndLicenceWhenTheUserAgrees)
{
    const ChapterTextFiles files(m_prompt);
    QPlainTextEdit editor;
    QFile file(tempPath(u"1234.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = libraryTextBook().toUtf8();
    file.write(bytes);
    file.close();

    // Yes: the book alone, the chapter keeps its own file, the chosen one is untouched.
    const QString path = tempPath(u"chapter.txt"_s);
    // Yes loads the book without its header and licence, returns no path so the chapter keeps its
    // own file, and leaves the chosen file as it was on disk.
    m_prompt.queuePath(file.fileName());
    m_prompt.queueAnswer(true);
    // The question begins with the chosen file's name.
    EXPECT_EQ(files.chooseTextFile(&editor, path), std::nullopt);
    EXPECT_EQ(
        editor.toPlainText(), u"THE COMPLETE ANGLER\n\nPiscator. You are well overtaken.\n\nVenator. I thank you.\n"_s);
    EXPECT_TRUE(m_prompt.texts().last().startsWith(u"1234.txt is a book of the free e-text library."_s))
        << m_prompt.texts().last().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    file.close();

    // No: all of it, as any text file.
    m_prompt.queuePath(file.fileName());
    m_prompt.queueAnswer(false);
    // No loads every line, the licence included, and returns the chosen path.
    EXPECT_EQ(files.chooseTextFile(&editor, path), file.fileName());
    EXPECT_TRUE(editor.toPlainText().contains(u"*** END OF THIS PROJECT GUTENBERG EBOOK"_s));
}

TEST_F(VoiceEngineTest, MakesUniqueTemporaryNamesBesideTheFile)
{
    // A missing folder gives an empty name.
    const QString first = makeTempFileName(tempPath(u"book/chapter.wav"_s));
    EXPECT_TRUE(first.isEmpty()); // no such folder
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(u"book"_s));
    const QString a = makeTempFileName(tempPath(u"book/chapter.wav"_s));
    const QString b = makeTempFileName(tempPath(u"book/chapter.wav"_s));
    // The name is a fixed prefix, four hexadecimal digits and ".tmp", placed beside the given
    // file.
    const QRegularExpression pattern(u"^KEL[0-9A-F]{4}\\.tmp$"_s);
    EXPECT_TRUE(pattern.match(QFileInfo(a).fileName()).hasMatch()) << a.toStdString();
    EXPECT_EQ(QFileInfo(a).absolutePath(), tempPath(u"book"_s));
    EXPECT_NE(a, b);
    // Each call creates the file, empty, so the next call cannot pick the same name.
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(QFileInfo(a).size(), 0);
}

} // namespace
