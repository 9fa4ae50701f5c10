/*
 * Drives the preferences dialog COptionsDlg against a PreferencesTest document and speech engine.
 * It checks what the controls show when the dialog opens, and what doc->Conf() and ConfOnDisk()
 * hold after button1 accepts the dialog or after it closes without that. Each test sets defaults
 * on doc, builds a fresh dialog, and works its child widgets by object name through fixture
 * helpers. Folder browsing takes answers queued on the fixture's prompt, so no real folder dialog
 * opens. Subtitle formats are read and written through SubtitleSettings rather than the
 * configuration.
 */
#include "PreferencesFixture.h"

#include "speech/SubtitleSettings.h"
#include "ui/COptionsDlg.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using COptionsDlgTest = PreferencesTest;

// Goes through the starting values the combo1033 box can meet. Only "mp3" keeps mp3; an empty
// value, "wave" or an unknown value such as "ogg" makes the dialog select wave and store it both
// in the document and on disk.
TEST_F(COptionsDlgTest, OnlyMp3SelectsMp3AndAnythingElseStoresWave)
{
    const std::vector<std::pair<QString, QString>> cases {
        {u"mp3"_s, u"mp3"_s},
        {QString(), u"wave"_s},
        {u"wave"_s, u"wave"_s},
        {u"ogg"_s, u"wave"_s},
    };
    for (const auto& [configured, expected] : cases) {
        // Failures are labelled with the configured value; the empty case prints a blank label.
        SCOPED_TRACE(qPrintable(configured));
        doc->SetDefaultFormat(configured);
        // The case stops here if the default cannot be written, since the on-disk check at its end
        // would then prove nothing.
        ASSERT_TRUE(doc->SaveConf());
        // A new dialog for each case, so it reads the default that was just saved.
        COptionsDlg dialog(*doc, nullptr);
        EXPECT_EQ(Selected(dialog, "combo1033"), expected);
        // Clicking button1 accepts the dialog, and the shown choice is written back even when it
        // differs from what was configured.
        Click(dialog, "button1");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(doc->Conf().cnf_out_fmt, expected);
        EXPECT_EQ(ConfOnDisk().cnf_out_fmt, expected);
    }
}

// An empty speed puts the speed slider at 0 but leaves edit1056 empty until that slider moves. The
// volume "100" shows in both its slider and edit1057.
TEST_F(COptionsDlgTest, EmptySpeedPlacesSliderAtZeroAndShowsEmptyTextUntilMoved)
{
    doc->SetDefaultVoice(QString(), QString(), QString(), u"100"_s);
    COptionsDlg dialog(*doc, nullptr);
    EXPECT_EQ(Child<QSlider>(dialog, "slider1025")->value(), 0);
    EXPECT_EQ(Text(dialog, "edit1056"), QString());
    EXPECT_EQ(Child<QSlider>(dialog, "slider1053")->value(), 100);
    EXPECT_EQ(Text(dialog, "edit1057"), u"100"_s);

    // The volume slider applies to the shared voice at once; the speed text stays.
    Move(dialog, "slider1053", 80);
    // Moving the volume to 80 updates edit1057 and the engine's volume straight away, and leaves
    // the empty speed box alone.
    EXPECT_EQ(Text(dialog, "edit1057"), u"80"_s);
    EXPECT_EQ(engine->Service()->Volume(), 80);
    EXPECT_EQ(Text(dialog, "edit1056"), QString());

    // The speed slider behaves the same way: moving it to -3 fills the empty box and sets the
    // engine's rate at once.
    Move(dialog, "slider1025", -3);
    EXPECT_EQ(Text(dialog, "edit1056"), u"-3"_s);
    EXPECT_EQ(engine->Service()->Rate(), -3);
}

TEST_F(COptionsDlgTest, MovingOneSliderKeepsTheOtherConfiguredValue)
{
    // The voice speaks at another rate than the configured one; moving the
    // volume must not store the voice's rate as the default speed.
    ASSERT_NE(engine->Service()->Rate(), 5);
    doc->SetDefaultVoice(QString(), QString(), u"5"_s, u"100"_s);
    COptionsDlg dialog(*doc, nullptr);
    EXPECT_EQ(Child<QSlider>(dialog, "slider1025")->value(), 5);
    Move(dialog, "slider1053", 45);
    EXPECT_EQ(Text(dialog, "edit1056"), u"5"_s);
    Click(dialog, "button1");
    // The speed on disk is the configured "5", not the engine's rate, while the volume takes the
    // moved value 45.
    EXPECT_EQ(ConfOnDisk().cnf_voice_speed, u"5"_s);
    EXPECT_EQ(ConfOnDisk().cnf_voice_vol, u"45"_s);
}

// Mixes several edits before OK and then compares each stored field. The last check compares the
// whole stored record with doc->Conf(), so nothing else may differ.
TEST_F(COptionsDlgTest, TypedAuthorSurvivesSliderMoveAndOkStoresEveryValue)
{
    COptionsDlg dialog(*doc, nullptr);
    Child<QLineEdit>(dialog, "edit1588")->setText(u"Jane Reader"_s);
    Choose(dialog, "combo1033", u"mp3"_s);
    Choose(dialog, "combo1049", u"16kHz 16 Bit Mono"_s);
    Move(dialog, "slider1025", 4);
    // Moving a slider must not reset the text typed into edit1588 or the format chosen in
    // combo1033.
    EXPECT_EQ(Text(dialog, "edit1588"), u"Jane Reader"_s);
    EXPECT_EQ(Selected(dialog, "combo1033"), u"mp3"_s);
    // The voice shown is read before OK so it can be matched against the stored voice name.
    const QString voice = Selected(dialog, "combo1045");
    EXPECT_FALSE(voice.isEmpty());

    Click(dialog, "button1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const CVelmoroConf stored = ConfOnDisk();
    EXPECT_EQ(stored.cnf_user, u"Jane Reader"_s);
    EXPECT_EQ(stored.cnf_out_fmt, u"mp3"_s);
    EXPECT_EQ(stored.cnf_voice_name, voice);
    EXPECT_EQ(stored.cnf_voice_quality, u"16kHz 16 Bit Mono"_s);
    EXPECT_EQ(stored.cnf_voice_speed, u"4"_s);
    // The volume slider is never moved here, so the stored volume only has to agree with the
    // document.
    EXPECT_EQ(stored.cnf_voice_vol, doc->Conf().cnf_voice_vol);
    EXPECT_EQ(stored, doc->Conf());
}

// Voice and quality are matched against the item lists. An exact name selects that item and a
// prefix selects the first item beginning with it. A name that matches nothing, or an empty one,
// leaves voice item 0 and the quality "48kHz 16 Bit Stereo". The second voice is used so that an
// exact match can be told apart from that fallback.
TEST_F(COptionsDlgTest, SelectsConfiguredVoiceAndQualityOrKeepsTheEngineChoice)
{
    const auto& voices = engine->Service()->Voices();
    ASSERT_GE(voices.size(), 2u);
    // This probe dialog is only used to learn the order of the voice list.
    COptionsDlg probe(*doc, nullptr);
    const auto* list = Child<QComboBox>(probe, "combo1045");
    ASSERT_GE(list->count(), 2);
    const QString second = list->itemText(1);

    struct Case
    {
        QString voice;
        QString quality;
        QString expectedVoice;
        QString expectedQuality;
    };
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
        doc->SetDefaultVoice(c.voice, c.quality, u"0"_s, u"100"_s);
        COptionsDlg dialog(*doc, nullptr);
        EXPECT_EQ(Selected(dialog, "combo1045"), c.expectedVoice);
        EXPECT_EQ(Selected(dialog, "combo1049"), c.expectedQuality);
        // The quality list always holds 12 entries, whatever was configured.
        EXPECT_EQ(Child<QComboBox>(dialog, "combo1049")->count(), 12);
    }
}

TEST_F(COptionsDlgTest, BrowseThenCloseBoxLeavesFolderUnchanged)
{
    const QString before = doc->Conf().cnf_dir;
    const QString cwd = QDir::currentPath();
    QTemporaryDir chosen;
    // The next folder prompt returns this path instead of opening a dialog.
    prompt.QueuePath(chosen.path());

    COptionsDlg dialog(*doc, nullptr);
    // Shown as a window, so that close() below acts as the user's close box would.
    dialog.show();
    EXPECT_EQ(Text(dialog, "edit1026"), before);
    Click(dialog, "button1027");
    EXPECT_EQ(Text(dialog, "edit1026"), chosen.path());
    // Browsing must not change the process's current directory.
    EXPECT_EQ(QDir::currentPath(), cwd);
    dialog.close();

    // Closing without OK rejects the dialog, and the folder typed by browsing reaches neither the
    // document nor the disk.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(doc->Conf().cnf_dir, before);
    EXPECT_EQ(ConfOnDisk().cnf_dir, before);
}

// Answers are used in queue order: the first browse is cancelled, and the second returns the
// chosen folder.
TEST_F(COptionsDlgTest, BrowseStartsAtTheFolderAndOkStoresTheChosenOne)
{
    QTemporaryDir chosen;
    prompt.QueueCancel();
    prompt.QueuePath(chosen.path());
    COptionsDlg dialog(*doc, nullptr);
    const QString before = Text(dialog, "edit1026");

    Click(dialog, "button1027");
    // A cancelled browse leaves the box as it was.
    EXPECT_EQ(Text(dialog, "edit1026"), before);
    ASSERT_FALSE(prompt.records.isEmpty());
    EXPECT_EQ(prompt.records.last().kind, u"folder"_s);
    // The folder prompt starts at the folder currently shown in the box.
    EXPECT_EQ(prompt.records.last().request.initialPath, before);

    Click(dialog, "button1027");
    Click(dialog, "button1");
    EXPECT_EQ(ConfOnDisk().cnf_dir, chosen.path());
}

// A cleared author box is stored as an empty user, not replaced with a default.
TEST_F(COptionsDlgTest, EmptyAuthorIsStoredEmpty)
{
    COptionsDlg dialog(*doc, nullptr);
    Child<QLineEdit>(dialog, "edit1588")->clear();
    Click(dialog, "button1");
    EXPECT_EQ(ConfOnDisk().cnf_user, QString());
}

} // namespace

namespace {

// The test fixture alias from the first unnamed namespace still applies here, because all unnamed
// namespaces in one file are the same namespace.
TEST_F(COptionsDlgTest, SubtitleFormatsAreShownAndStoredInTheProfile)
{
    // The profile starts with only "vtt", so only the vtt box should be ticked when the dialog
    // opens.
    SubtitleSettings::setFormats({u"vtt"_s});
    {
        // This dialog is destroyed at the end of the block without being accepted.
        COptionsDlg dialog(*doc, nullptr);
        EXPECT_FALSE(dialog.SrtCheck()->isChecked());
        EXPECT_TRUE(dialog.VttCheck()->isChecked());
        EXPECT_FALSE(dialog.LrcCheck()->isChecked());
        dialog.SrtCheck()->setChecked(true);
        dialog.LrcCheck()->setChecked(true);
        // Closed without OK: nothing stored.
    }
    EXPECT_EQ(SubtitleSettings::formats(), QStringList {u"vtt"_s});
    COptionsDlg dialog(*doc, nullptr);
    dialog.SrtCheck()->setChecked(true);
    dialog.VttCheck()->setChecked(false);
    Click(dialog, "button1");
    // After OK with srt ticked, vtt cleared and lrc left unticked, the profile holds exactly
    // "srt".
    EXPECT_EQ(SubtitleSettings::formats(), QStringList {u"srt"_s});
}

} // namespace
