/*
 * Tests the options dialog on a PreferencesTest fixture. Each test writes configuration texts with
 * configure(), builds a fresh dialog over the document, drives its widgets by object name, and
 * then clicks OK or closes the dialog. After OK the tests check both the document's in-memory
 * configuration and confOnDisk(), which rereads the file, so a value kept only in memory fails.
 * The speed and volume sliders act on the engine's shared voice before OK. Browse answers come
 * from the recording prompt's queue, in order. Subtitle formats live in SubtitleSettings, apart
 * from the configuration.
 */
#include "PreferencesFixture.h"

#include "gui/dialogs/OptionsDialog.h"
#include "render/SubtitleSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using OptionsDialogTest = PreferencesTest;

TEST_F(OptionsDialogTest, Mp3InAnyCaseSelectsMp3AndAnythingElseStoresWave)
{
    // Each pair is a configured format text and the combo text expected for it. " MP3" expects
    // mp3, so the case and the leading space are ignored, while an empty text or "ogg" falls back
    // to wave.
    const std::vector<std::pair<QString, QString>> cases {
        {u"mp3"_s, u"mp3"_s},
        {u" MP3"_s, u"mp3"_s},
        {QString(), u"wave"_s},
        {u"wave"_s, u"wave"_s},
        {u"ogg"_s, u"wave"_s},
    };
    for (const auto& [configured, expected] : cases) {
        SCOPED_TRACE(qPrintable(configured));
        // The arguments are format, voice, quality, speed and volume; the volume "100" keeps every
        // other field valid while the format varies.
        configure(configured, QString(), QString(), QString(), u"100"_s);
        // A new dialog each round, so it reads the configuration just rewritten rather than the
        // previous round's.
        OptionsDialog dialog(*doc, nullptr);
        EXPECT_EQ(selected(dialog, "outputFormatCombo"), expected);
        click(dialog, "okButton");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(doc->conf().cnf_out_fmt, expected);
        // The file is reread here, so this fails if OK only updated memory.
        EXPECT_EQ(confOnDisk().cnf_out_fmt, expected);
    }
}

// An empty speed text is expected to read as 0 on both the slider and its value edit, while a
// valid volume is shown unchanged.
TEST_F(OptionsDialogTest, EmptySpeedPlacesSliderAtZeroAndSaysSo)
{
    configure(QString(), QString(), QString(), QString(), u"100"_s);
    OptionsDialog dialog(*doc, nullptr);
    EXPECT_EQ(child<QSlider>(dialog, "speedSlider")->value(), 0);
    EXPECT_EQ(text(dialog, "speedValueEdit"), u"0"_s);
    EXPECT_EQ(child<QSlider>(dialog, "volumeSlider")->value(), 100);
    EXPECT_EQ(text(dialog, "volumeValueEdit"), u"100"_s);

    // The volume slider applies to the shared voice at once; the speed text stays.
    move(dialog, "volumeSlider", 80);
    EXPECT_EQ(text(dialog, "volumeValueEdit"), u"80"_s);
    // The volume reaches the engine's voice as soon as the slider moves, before any OK.
    EXPECT_EQ(engine->service()->volume(), 80);
    EXPECT_EQ(text(dialog, "speedValueEdit"), u"0"_s);

    // A negative value shows the speed slider reaches below zero and that the rate follows it as
    // well.
    move(dialog, "speedSlider", -3);
    EXPECT_EQ(text(dialog, "speedValueEdit"), u"-3"_s);
    EXPECT_EQ(engine->service()->rate(), -3);
}

TEST_F(OptionsDialogTest, MovingOneSliderKeepsTheOtherConfiguredValue)
{
    // The voice speaks at another rate than the configured one; moving the
    // volume must not store the voice's rate as the default speed.
    ASSERT_NE(engine->service()->rate(), 5);
    configure(QString(), QString(), QString(), u"5"_s, u"100"_s);
    OptionsDialog dialog(*doc, nullptr);
    EXPECT_EQ(child<QSlider>(dialog, "speedSlider")->value(), 5);
    move(dialog, "volumeSlider", 45);
    EXPECT_EQ(text(dialog, "speedValueEdit"), u"5"_s);
    click(dialog, "okButton");
    // Speed stays the configured "5" rather than the voice's rate, and the moved volume is stored
    // as the text "45".
    EXPECT_EQ(confOnDisk().cnf_voice_speed, u"5"_s);
    EXPECT_EQ(confOnDisk().cnf_voice_vol, u"45"_s);
}

TEST_F(OptionsDialogTest, TypedAuthorSurvivesSliderMoveAndOkStoresEveryValue)
{
    OptionsDialog dialog(*doc, nullptr);
    child<QLineEdit>(dialog, "authorEdit")->setText(u"Jane Reader"_s);
    choose(dialog, "outputFormatCombo", u"mp3"_s);
    choose(dialog, "qualityCombo", u"16kHz 16 Bit Mono"_s);
    // Moving a slider after typing checks that the slider handler does not reload the other fields
    // and overwrite the typed author.
    move(dialog, "speedSlider", 4);
    EXPECT_EQ(text(dialog, "authorEdit"), u"Jane Reader"_s);
    EXPECT_EQ(selected(dialog, "outputFormatCombo"), u"mp3"_s);
    // The test does not set the voice; whatever the combo shows is what OK must store.
    const QString voice = selected(dialog, "voiceCombo");
    EXPECT_FALSE(voice.isEmpty());

    click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const Configuration stored = confOnDisk();
    EXPECT_EQ(stored.cnf_user, u"Jane Reader"_s);
    EXPECT_EQ(stored.cnf_out_fmt, u"mp3"_s);
    EXPECT_EQ(stored.cnf_voice_name, voice);
    EXPECT_EQ(stored.cnf_voice_quality, u"16kHz 16 Bit Mono"_s);
    EXPECT_EQ(stored.cnf_voice_speed, u"4"_s);
    // Volume was left alone, so the stored text must equal the document's current value.
    EXPECT_EQ(stored.cnf_voice_vol, doc->conf().cnf_voice_vol);
    // Comparing whole configurations catches any field on which memory and disk disagree.
    EXPECT_EQ(stored, doc->conf());
}

TEST_F(OptionsDialogTest, SelectsConfiguredVoiceAndQualityOrKeepsTheEngineChoice)
{
    const auto& voices = engine->service()->voices();
    // Two voices are needed so that item 1 differs from the fallback item 0.
    ASSERT_GE(voices.size(), 2u);
    // This dialog only supplies the combo's item texts; `list` points into it and stays valid
    // while `probe` lives.
    OptionsDialog probe(*doc, nullptr);
    const auto* list = child<QComboBox>(probe, "voiceCombo");
    ASSERT_GE(list->count(), 2);
    const QString second = list->itemText(1);

    struct Case
    {
        QString voice;
        QString quality;
        QString expectedVoice;
        QString expectedQuality;
    };
    // Rows are configured voice and quality, then the expected selections. A quality prefix such
    // as "44kHz" picks the first item starting with it. An unknown voice or quality, or an empty
    // one, falls back to item 0 and "48kHz 16 Bit Stereo".
    const std::vector<Case> cases {
        {second, u"16kHz 16 Bit Stereo"_s, second, u"16kHz 16 Bit Stereo"_s},
        // A prefix selects the first item that begins with it.
        {second.left(3), u"44kHz"_s, list->itemText(list->findText(second.left(3), Qt::MatchStartsWith)),
            u"44kHz 16 Bit Mono"_s},
        {u"Zz No Such Voice"_s, u"96kHz"_s, list->itemText(0), u"48kHz 16 Bit Stereo"_s},
        {QString(), QString(), list->itemText(0), u"48kHz 16 Bit Stereo"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.voice + u" / "_s + c.quality));
        configure(QString(), c.voice, c.quality, u"0"_s, u"100"_s);
        OptionsDialog dialog(*doc, nullptr);
        EXPECT_EQ(selected(dialog, "voiceCombo"), c.expectedVoice);
        EXPECT_EQ(selected(dialog, "qualityCombo"), c.expectedQuality);
        // The quality list keeps all 12 entries whatever was configured.
        EXPECT_EQ(child<QComboBox>(dialog, "qualityCombo")->count(), 12);
    }
}

TEST_F(OptionsDialogTest, BrowseThenCloseBoxLeavesFolderUnchanged)
{
    const QString before = doc->conf().cnf_dir;
    const QString cwd = QDir::currentPath();
    QTemporaryDir chosen;
    // The queued path is the answer to the next folder prompt, so Browse fills the edit without a
    // real file dialog.
    prompt.queuePath(chosen.path());

    OptionsDialog dialog(*doc, nullptr);
    // Shown so that close() acts as a close-box close on a visible dialog.
    dialog.show();
    EXPECT_EQ(text(dialog, "booksFolderEdit"), before);
    click(dialog, "browseButton");
    EXPECT_EQ(text(dialog, "booksFolderEdit"), chosen.path());
    // Browse must not change the process's working directory.
    EXPECT_EQ(QDir::currentPath(), cwd);
    dialog.close();

    // Closing without OK leaves the dialog Rejected, and the browsed folder must reach neither
    // memory nor the file.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(doc->conf().cnf_dir, before);
    EXPECT_EQ(confOnDisk().cnf_dir, before);
}

TEST_F(OptionsDialogTest, BrowseStartsAtTheFolderAndOkStoresTheChosenOne)
{
    QTemporaryDir chosen;
    // Answers are taken in order: the first Browse is cancelled and the second gets the path.
    prompt.queueCancel();
    prompt.queuePath(chosen.path());
    OptionsDialog dialog(*doc, nullptr);
    const QString before = text(dialog, "booksFolderEdit");

    click(dialog, "browseButton");
    // A cancelled prompt leaves the edit as it was.
    EXPECT_EQ(text(dialog, "booksFolderEdit"), before);
    ASSERT_FALSE(prompt.records.isEmpty());
    EXPECT_EQ(prompt.records.last().kind, u"folder"_s);
    // The prompt was asked for a folder and was started at the edit's current text.
    EXPECT_EQ(prompt.records.last().request.initialPath, before);

    click(dialog, "browseButton");
    click(dialog, "okButton");
    EXPECT_EQ(confOnDisk().cnf_dir, chosen.path());
}

TEST_F(OptionsDialogTest, EmptyAuthorIsStoredEmpty)
{
    OptionsDialog dialog(*doc, nullptr);
    child<QLineEdit>(dialog, "authorEdit")->clear();
    click(dialog, "okButton");
    // An emptied author is stored empty rather than replaced by some default.
    EXPECT_EQ(confOnDisk().cnf_user, QString());
}

} // namespace

namespace {

TEST_F(OptionsDialogTest, SubtitleFormatsAreShownAndStoredInTheProfile)
{
    // Set before the dialog is built, so the check boxes start from these formats.
    SubtitleSettings::setFormats({u"vtt"_s});
    {
        OptionsDialog dialog(*doc, nullptr);
        EXPECT_FALSE(dialog.srtCheck()->isChecked());
        EXPECT_TRUE(dialog.vttCheck()->isChecked());
        EXPECT_FALSE(dialog.lrcCheck()->isChecked());
        dialog.srtCheck()->setChecked(true);
        dialog.lrcCheck()->setChecked(true);
        // Closed without OK: nothing stored.
    }
    // The inner dialog was destroyed without OK, so its srt and lrc ticks are discarded.
    EXPECT_EQ(SubtitleSettings::formats(), QStringList {u"vtt"_s});
    OptionsDialog dialog(*doc, nullptr);
    dialog.srtCheck()->setChecked(true);
    dialog.vttCheck()->setChecked(false);
    click(dialog, "okButton");
    // Only srt is stored: lrc starts unticked in this fresh dialog, and vtt was unticked.
    EXPECT_EQ(SubtitleSettings::formats(), QStringList {u"srt"_s});
}

} // namespace
