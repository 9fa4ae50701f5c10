#include "PageTestSupport.h"

#include "gui/voice/RemoveVoiceDialog.h"
#include "gui/voice/VoiceInstallCommands.h"
#include "library/PronunciationRules.h"
#include "render/RenderFingerprint.h"
#include "synthesis/NeuralVoice.h"
#include "synthesis/SpeechService.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const QString kVoiceName = u"en_US test (neural)"_s;

class VoiceInstallTest : public PageFixture
{
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        makeBook({u"Good morning. The train leaves at nine, from platform two."_s});
    }

    // A voice folder holding the small test model of the speech tests.
    QString makeVoice(const QString& name, const QStringList& variant = {}) const
    {
        const QString folder = folderPath(u"made/"_s + name);
        QProcess python;
        // Debian's Python, which has python3-onnx.
        python.start(u"/usr/bin/python3"_s,
            QStringList {
                QDir::cleanPath(QStringLiteral(QUILL_TEST_DATA_DIR "/../../speech/data/make_test_voice.py")), folder}
                + variant);
        python.waitForFinished(60000);
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return folder;
    }

    // Installs as Install Voice… does after the file chooser; the voice's folder name.
    QString install(VoiceInstallCommands& commands, const QString& folder)
    {
        QSignalSpy finished(&commands, &VoiceInstallCommands::installFinished);
        commands.installFrom(folder);
        EXPECT_TRUE(commands.isInstalling());
        if (!finished.wait(120000))
            return {};
        return finished.at(0).at(0).toString();
    }
};

TEST_F(VoiceInstallTest, AnInstalledVoiceJoinsTheOpenPageAndMakesAChaptersAudio)
{
    ChapterPage& page = showChapter(0);
    ASSERT_EQ(page.voiceList()->findText(kVoiceName), -1);
    VoiceInstallCommands commands(*document, window.get());

    // The model file chosen in its folder stands for the folder.
    prompt.queuePath(makeVoice(u"en_US-test-medium"_s) + u"/en_US-test-medium.onnx"_s);
    QSignalSpy finished(&commands, &VoiceInstallCommands::installFinished);
    commands.installVoice();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(finished.at(0).at(0).toString(), u"en_US-test-medium"_s) << prompt.texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.texts().last(), u"The voice \"en_US test (neural)\" is installed."_s);

    const int index = page.voiceList()->findText(kVoiceName);
    ASSERT_GE(index, 0);
    page.voiceList()->setCurrentIndex(index);
    prompt.records.clear();
    ASSERT_TRUE(generateAudioAndWait(page));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'|').toStdString();
    EXPECT_GT(wavSeconds(chapter(0).ch_output_file), 0.5);
    ASSERT_NE(engine().service()->voice(), nullptr);
    EXPECT_EQ(engine().service()->voice()->engine, u"neural"_s);

    // The audio is up to date; a second chapter names the voice but has no audio yet.
    EXPECT_TRUE(RenderFingerprint::isUpToDate(chapter(0), PronunciationRules()));
    Chapter named = chapter(0);
    named.ch_voice_name = kVoiceName.toUpper();
    named.ch_output_file = folderPath(u"none.wav"_s);
    document->library().books.at(0).chapters.push_back(named);

    // Remove Voice: pick it in the list, confirm; it leaves the page's list.
    // The chooser is up when the command returns; the removal goes on from its OK.
    // The job's worker reports last after the page heard of its end; a user
    // picking a voice gives it that time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine().hasRunningJob(); }));
    prompt.queueAnswer(true);
    commands.removeVoice();
    RemoveVoiceDialog* chooser = commands.removeVoiceDialog();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->voiceList()->count(), 1);
    commands.removeVoice(); // a second call brings the same chooser forward
    EXPECT_EQ(window->findChildren<RemoveVoiceDialog*>().size(), 1);
    chooser->accept();
    EXPECT_EQ(page.voiceList()->findText(kVoiceName), -1);
    EXPECT_EQ(prompt.texts().last(), u"The voice \"en_US test (neural)\" is removed."_s);
    EXPECT_GT(page.voiceList()->count(), 10); // the eSpeak NG voices stay
    // The question named the two chapters that use it; the audio made with it is out of date.
    const QStringList questions = prompt.texts().filter(u"Remove the voice"_s);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().contains(u"2 chapter(s) use this voice"_s)) << questions.front().toStdString();
    EXPECT_FALSE(RenderFingerprint::isUpToDate(chapter(0), PronunciationRules()));
    EXPECT_TRUE(QFileInfo::exists(chapter(0).ch_output_file));
}

TEST_F(VoiceInstallTest, EachSpeakerOfAKokoroModelJoinsThePageAndMakesAChaptersAudio)
{
    ChapterPage& page = showChapter(0);
    VoiceInstallCommands commands(*document, window.get());
    const QString folder = folderPath(u"made/kokoro-test"_s);
    QProcess python;
    python.start(u"/usr/bin/python3"_s,
        {QDir::cleanPath(QStringLiteral(QUILL_TEST_DATA_DIR "/../../speech/data/make_kokoro_voice.py")), folder,
            u"--no-data"_s});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    ASSERT_EQ(install(commands, folder), u"kokoro-test"_s) << prompt.texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.texts().last(),
        u"The Kokoro model \"kokoro test (neural)\" is installed with 2 voice(s): af_bella (kokoro test, neural), "
        "bm_george (kokoro test, neural)."_s);

    const QString george = u"bm_george (kokoro test, neural)"_s;
    EXPECT_GE(page.voiceList()->findText(u"af_bella (kokoro test, neural)"_s), 0);
    const int index = page.voiceList()->findText(george);
    ASSERT_GE(index, 0);
    page.voiceList()->setCurrentIndex(index);
    prompt.records.clear();
    ASSERT_TRUE(generateAudioAndWait(page));
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'|').toStdString();
    EXPECT_GT(wavSeconds(chapter(0).ch_output_file), 0.3); // 256 samples a phoneme at 24 kHz
    EXPECT_EQ(RenderFingerprint::recordedVoiceId(chapter(0).ch_output_file), u"kokoro-test#1"_s);

    // Remove Voice lists the model once, with its speakers counted; removing it takes them all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine().hasRunningJob(); }));
    prompt.queueAnswer(true);
    commands.removeVoice();
    RemoveVoiceDialog* chooser = commands.removeVoiceDialog();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->voiceList()->count(), 1);
    EXPECT_EQ(chooser->voiceList()->item(0)->text(), u"kokoro test (neural) \u2014 Kokoro, 2 voice(s)"_s);
    chooser->accept();
    EXPECT_EQ(page.voiceList()->findText(george), -1);
    EXPECT_EQ(page.voiceList()->findText(u"af_bella (kokoro test, neural)"_s), -1);
    EXPECT_TRUE(prompt.texts().filter(u"Remove the voice"_s).join(u' ').contains(u"1 chapter(s) use this voice"_s))
        << prompt.texts().join(u'|').toStdString();
    EXPECT_FALSE(RenderFingerprint::isUpToDate(chapter(0), PronunciationRules()));
}

TEST_F(VoiceInstallTest, ABrokenVoiceIsRefusedWithTheReason)
{
    ChapterPage& page = showChapter(0);
    const int voices = page.voiceList()->count();
    VoiceInstallCommands commands(*document, window.get());
    EXPECT_TRUE(install(commands, makeVoice(u"en_US-broken-low"_s, {u"--broken-model"_s})).isEmpty());
    ASSERT_FALSE(prompt.records.isEmpty());
    EXPECT_EQ(prompt.records.last().icon, PromptIcon::Warning);
    EXPECT_TRUE(prompt.records.last().text.contains(u"is not a readable ONNX model"_s))
        << prompt.records.last().text.toStdString();
    EXPECT_EQ(page.voiceList()->count(), voices);
    EXPECT_FALSE(commands.isInstalling());

    // A folder copied in by hand is not offered as a voice, but Remove Voice lists and removes it.
    const QString copied = NeuralVoice::voicesFolder() + u"/en_US-copied-low"_s;
    ASSERT_TRUE(QDir().rename(makeVoice(u"en_US-copied-low"_s), copied));
    // Cancel in the chooser removes nothing and the chooser goes.
    commands.removeVoice();
    ASSERT_NE(commands.removeVoiceDialog(), nullptr);
    commands.removeVoiceDialog()->reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return commands.removeVoiceDialog() == nullptr; }));
    EXPECT_TRUE(QFileInfo::exists(copied));

    prompt.queueAnswer(true);
    commands.removeVoice();
    RemoveVoiceDialog* chooser = commands.removeVoiceDialog();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->voiceList()->item(0)->text(), u"en_US-copied-low (cannot be used)"_s);
    chooser->accept();
    EXPECT_FALSE(QFileInfo::exists(copied));
}

} // namespace
