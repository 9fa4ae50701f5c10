/*
 * Tests the chapter page CPageChapter on a two-chapter book that SetUp creates. The tests cover
 * how the page fills its controls from a chapter, how it names files and stores them back into the
 * record, when it refuses to store, and how its generate, speak, play and text-file commands
 * behave. Files are real files under the book folder. Prompts, file choices and desktop openings
 * are recorded by the fixture's prompt instead of being shown. Generated audio is measured with
 * libsndfile, and a CFileSizeLimit scope makes writes fail for the full-disk test.
 */
#include "ui/CPageChapter.h"

#include "PageTestSupport.h"
#include "app/ProgramFiles.h"
#include "support/CFileSizeLimit.h"
#include "ui/COptionsDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>

#include <sndfile.h>

using namespace Qt::StringLiterals;

namespace {

// Text of chapter 0; its character count is the expected text-size figure after generation.
const QString kText = u"The quick brown fox jumps over the lazy dog."_s;

// What the page does when an edit box loses the focus.
void LoseFocus(QWidget* edit)
{
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &event);
}

double WavSeconds(const QString& path)
{
    SF_INFO info {};
    // The path is passed in the local 8-bit encoding, since sf_open takes a char path.
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (file == nullptr)
        return 0.0;
    // Only the header fields in info are needed, so the file is closed at once.
    sf_close(file);
    return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0.0;
}

class CPageChapterTest : public PageFixture
{
protected:
    // Every test starts from the same book: chapter 0 holds kText and chapter 1 a short tale, both
    // named by the "Tale_" prefix.
    void SetUp() override
    {
        PageFixture::SetUp();
        MakeBook({kText, u"Second tale."_s});
    }
};

// Loading copies the chapter into the page: title, URL, format, text, quality, voice, the sliders
// with their ranges, and Play.
TEST_F(CPageChapterTest, LoadFillsThePageFromTheChapter)
{
    Chapter(0).ch_input_url = u"https://example.org/tale"_s;
    Chapter(0).ch_output_format = u"MP"_s; // a prefix, in any case, picks "mp3"
    CPageChapter& page = ShowChapter(0);
    EXPECT_TRUE(page.IsLoaded());
    EXPECT_EQ(document->ActiveChapterPage(), &page);
    EXPECT_EQ(page.TitleEdit()->text(), u"Tale_0"_s);
    EXPECT_EQ(page.UrlEdit()->text(), u"https://example.org/tale"_s);
    EXPECT_EQ(page.FormatList()->currentText(), u"mp3"_s);
    EXPECT_EQ(page.Editor()->toPlainText(), kText);
    EXPECT_EQ(page.QualityList()->currentText(), u"16kHz 16 Bit Mono"_s);
    // The quality list holds 12 entries, as in the preferences dialog.
    EXPECT_EQ(page.QualityList()->count(), 12);
    EXPECT_GT(page.VoiceList()->count(), 0);
    EXPECT_EQ(page.SpeedSlider()->value(), 5);
    EXPECT_EQ(page.SpeedValue()->text(), u"5"_s);
    EXPECT_EQ(page.VolumeSlider()->value(), 100);
    EXPECT_EQ(page.SpeedSlider()->minimum(), -10);
    EXPECT_EQ(page.VolumeSlider()->maximum(), 100);
    // No audio file yet: Play stays off.
    EXPECT_FALSE(page.PlayButton()->isEnabled());
}

// With no text file, the editor shows a prompt text. Losing focus then names a file after the
// title in the book folder and writes the typed text into it; for example "Dawn" gives "Dawn.txt".
TEST_F(CPageChapterTest, AChapterWithoutATextFileKeepsThePromptText)
{
    Chapter(1).ch_input_txt.clear();
    Chapter(1).ch_title = u"Dawn"_s;
    CPageChapter& page = ShowChapter(1);
    EXPECT_EQ(page.Editor()->toPlainText(), u"Please type your text here."_s);
    page.Editor()->setPlainText(u"Typed here."_s);
    LoseFocus(page.TitleEdit());
    // BookFolder() ends in a separator, so the file name is appended directly.
    const QString expected = document->BookFolder() + u"Dawn.txt"_s;
    EXPECT_EQ(Chapter(1).ch_input_txt, expected);
    EXPECT_EQ(page.InputFileEdit()->text(), expected);
    EXPECT_EQ(ReadFileBytes(expected), QByteArray("Typed here."));
}

// Each case fills the page, stores it and checks both the record and the audio box. A wave name
// under mp3 is replaced by the book and chapter name in the book folder, and so is an mp3 name
// under wave. A ".WAV" name is kept under wave, whatever its case. A blank text name takes the
// title plus ".txt".
TEST_F(CPageChapterTest, StoreNamesTheFilesByTheRules)
{
    struct Case
    {
        const char* name;
        QString format;
        QString audioFile;
        QString inputFile;
        QString title;
        QString expectedAudio; // relative to the book folder when it has no '/'
        QString expectedInput;
    };
    const QString elsewhere = FolderPath(u"elsewhere/old.wav"_s);
    const Case cases[] = {
        {"wave to mp3 replaces the whole name", u"mp3"_s, elsewhere, u"/tmp/x.txt"_s, u"T"_s, u"Book_1Chapter_1.mp3"_s,
            u"/tmp/x.txt"_s},
        {"upper-case .WAV stays", u"wave"_s, u"/data/Loud.WAV"_s, u"/tmp/x.txt"_s, u"T"_s, u"/data/Loud.WAV"_s,
            u"/tmp/x.txt"_s},
        {"mp3 name with wave", u"wave"_s, u"/data/a.mp3"_s, u"/tmp/x.txt"_s, u"T"_s, u"Book_1Chapter_1.wav"_s,
            u"/tmp/x.txt"_s},
        {"empty audio name", u"mp3"_s, QString(), u"/tmp/x.txt"_s, u"T"_s, u"Book_1Chapter_1.mp3"_s, u"/tmp/x.txt"_s},
        {"blanks-only text file name", u"wave"_s, u"/data/a.wav"_s, u"   "_s, u"Night"_s, u"/data/a.wav"_s,
            u"Night.txt"_s},
        {"a title with a slash stays in the folder", u"wave"_s, u"/data/a.wav"_s, QString(), u"../up/and/out"_s,
            u"/data/a.wav"_s, u"?"_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CPageChapter& page = ShowChapter(1);
        page.TitleEdit()->setText(test.title);
        page.AudioFileEdit()->setText(test.audioFile);
        page.InputFileEdit()->setText(test.inputFile);
        // Index 1 of the format list is mp3 and index 0 is wave.
        page.FormatList()->setCurrentIndex(test.format == u"mp3"_s ? 1 : 0);
        page.StoreToChapter();
        const QString folder = document->BookFolder();
        // Bare names in the cases are taken as relative to the book folder; any name with a '/' is
        // compared as it is.
        const auto resolve = [&](const QString& name) {
            return name.contains(u'/') ? name : folder + name;
        };
        EXPECT_EQ(Chapter(1).ch_output_format, test.format);
        EXPECT_EQ(Chapter(1).ch_output_file, resolve(test.expectedAudio));
        EXPECT_EQ(page.AudioFileEdit()->text(), Chapter(1).ch_output_file);
        // "?" marks the case whose text file name depends on how the page treats a title
        // containing slashes.
        if (test.expectedInput == u"?"_s) {
            // The file lands inside the book folder, whatever the title says.
            EXPECT_EQ(QFileInfo(Chapter(1).ch_input_txt).absolutePath() + u'/', folder);
            EXPECT_TRUE(QFileInfo::exists(Chapter(1).ch_input_txt));
        } else {
            EXPECT_EQ(Chapter(1).ch_input_txt, resolve(test.expectedInput));
        }
        // The title itself is stored unchanged, slashes included.
        EXPECT_EQ(Chapter(1).ch_title, test.title);
    }
}

// A format change stores at once and renames the audio file to match, with ".mp3" for chapter 0
// here.
TEST_F(CPageChapterTest, SwitchingTheFormatStoresAtOnce)
{
    CPageChapter& page = ShowChapter(0);
    page.FormatList()->setCurrentIndex(1);
    EXPECT_EQ(Chapter(0).ch_output_format, u"mp3"_s);
    EXPECT_EQ(Chapter(0).ch_output_file, document->BookFolder() + u"Book_1Chapter_0.mp3"_s);
}

// In batch mode, focus loss, a format change and an explicit store all leave the record and its
// text file exactly as they were.
TEST_F(CPageChapterTest, BatchModeWritesNothingBack)
{
    const CChapter before = Chapter(0);
    CPageChapter& page = ShowChapter(0);
    page.SetBatchMode(true);
    page.TitleEdit()->setText(u"Changed"_s);
    page.InputFileEdit()->clear();
    page.Editor()->setPlainText(u"Other text"_s);
    LoseFocus(page.TitleEdit());
    page.FormatList()->setCurrentIndex(1);
    page.StoreToChapter();
    EXPECT_EQ(Chapter(0), before);
    EXPECT_EQ(ReadFileBytes(before.ch_input_txt), kText.toUtf8());
}

// Confirm with an empty title only shows this message and keeps the stored title.
TEST_F(CPageChapterTest, ConfirmNeedsATitle)
{
    CPageChapter& page = ShowChapter(0);
    page.TitleEdit()->clear();
    page.Confirm();
    EXPECT_EQ(prompt.Texts().value(0), u"Please Enter a Title for the chapter"_s);
    EXPECT_EQ(Chapter(0).ch_title, u"Tale_0"_s);
}

// A QPointer is used so that deletion of the page would show up as null.
TEST_F(CPageChapterTest, ConfirmStoresSavesAndReloadsThePage)
{
    const QPointer<CPageChapter> page = &ShowChapter(0);
    page->TitleEdit()->setText(u"Renamed"_s);
    page->Editor()->setPlainText(u"New words."_s);
    QTest::keyClick(page->TitleEdit(), Qt::Key_Return);
    // Flushes deferred deletes, so a page queued for deleteLater would already be gone at the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(page.isNull()); // the page whose command ran is kept
    EXPECT_EQ(page->Editor()->toPlainText(), u"New words."_s);
    EXPECT_EQ(Chapter(0).ch_title, u"Renamed"_s);
    EXPECT_EQ(ReadFileBytes(Chapter(0).ch_input_txt), QByteArray("New words."));
    EXPECT_TRUE(ReadFileBytes(document->DataFilePath()).contains("Renamed"));
    // The page reloaded after Confirm shows the new title.
    EXPECT_EQ(ChapterPage().TitleEdit()->text(), u"Renamed"_s);
}

// Audio generation refuses when either file box is empty and shows one message without writing
// audio. An empty title, by contrast, does not stop it.
TEST_F(CPageChapterTest, GenerateAudioNeedsBothFileNamesButNoTitle)
{
    const QString message
        = u"Either the Audio file or the Input text file is empty. Please enter a valid file name for both"_s;
    for (const bool emptyAudio : {true, false}) {
        CPageChapter& page = ShowChapter(0);
        (emptyAudio ? page.AudioFileEdit() : page.InputFileEdit())->clear();
        prompt.records.clear();
        page.GenerateAudio();
        EXPECT_EQ(prompt.Texts(), QStringList {message});
        EXPECT_FALSE(QFileInfo::exists(Chapter(0).ch_output_file));
    }

    CPageChapter& page = ShowChapter(0);
    page.TitleEdit()->clear();
    prompt.records.clear();
    std::vector<int> jobNumbers;
    // Records only the first progress dialog as JobNumber times 10 plus JobCount, so 11 means job
    // 1 of 1.
    CModalWatcher watcher([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<CJobProgressDlg*>(modal); dialog && jobNumbers.empty())
            jobNumbers.push_back(dialog->JobNumber() * 10 + dialog->JobCount());
    });
    page.GenerateAudio();
    EXPECT_EQ(jobNumbers, std::vector<int> {11});
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(u'|').toStdString();
    // More than a second of audio shows that the sentence was really rendered.
    EXPECT_GT(WavSeconds(Chapter(0).ch_output_file), 1.0);
    // The figures go into the chapter; Play is on now that the file exists.
    EXPECT_EQ(Chapter(0).ch_stat_sz_txt, QString::number(kText.size()));
    EXPECT_FALSE(Chapter(0).ch_stat_sz_wav.isEmpty());
    EXPECT_TRUE(page.PlayButton()->isEnabled());
    EXPECT_TRUE(page.GenerateButton()->isEnabled());
    // A page loaded later finds the file.
    EXPECT_TRUE(ShowChapter(0).PlayButton()->isEnabled());
}

// A generation that fails midway must keep the earlier audio file and its figures, leave no stray
// files behind, and keep the unsaved text on show.
TEST_F(CPageChapterTest, AFullDiskKeepsTheOldAudioItsFiguresAndTheTypedText)
{
    CPageChapter& page = ShowChapter(0);
    page.GenerateAudio();
    const QByteArray audio = ReadFileBytes(Chapter(0).ch_output_file);
    // Size and time are joined into one string so that both are compared in a single check.
    const QString figures = Chapter(0).ch_stat_sz_wav + u' ' + Chapter(0).ch_stat_time_wav;
    ASSERT_FALSE(audio.isEmpty());
    prompt.records.clear();

    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += kText + u' ';
    {
        // While full exists, generating or saving the long text fails, as the checks in this block
        // show.
        const CFileSizeLimit full(4096);
        page.Editor()->setPlainText(longText);
        page.GenerateAudio();
        EXPECT_EQ(prompt.Texts().value(0), u"Audio file could not be Created"_s);
        EXPECT_EQ(ReadFileBytes(Chapter(0).ch_output_file), audio);
        EXPECT_EQ(Chapter(0).ch_stat_sz_wav + u' ' + Chapter(0).ch_stat_time_wav, figures);
        // The failed run leaves no file matching KEL* beside the audio.
        EXPECT_TRUE(QDir(QFileInfo(Chapter(0).ch_output_file).path()).entryList({u"KEL*"_s}).isEmpty());

        // Confirming cannot save the text either: the page keeps it on show.
        prompt.records.clear();
        const QByteArray savedText = ReadFileBytes(Chapter(0).ch_input_txt);
        page.Editor()->setPlainText(longText + longText + longText);
        page.Confirm();
        EXPECT_EQ(prompt.Texts().value(0), u"File Write Error:\nCould not access "_s + Chapter(0).ch_input_txt);
        // The text file on disk is still the one saved before the failed Confirm.
        EXPECT_EQ(ReadFileBytes(Chapter(0).ch_input_txt), savedText);
        EXPECT_EQ(ChapterPage().Editor()->toPlainText(), longText + longText + longText);

        // Nor does Save Data, which shows the saved chapter again.
        prompt.records.clear();
        document->OnSaveData();
        EXPECT_EQ(prompt.Texts().value(0), u"File Write Error:\nCould not access "_s + Chapter(0).ch_input_txt);
        EXPECT_EQ(ChapterPage().Editor()->toPlainText(), longText + longText + longText);
    }
    // With room again, the next save writes it.
    document->OnSaveData();
    // Once the limit is gone, the text that was kept on show is what gets written.
    EXPECT_EQ(ReadFileBytes(Chapter(0).ch_input_txt), (longText + longText + longText).toUtf8());
}

// Speaking selects each word in the editor as the engine reports it. Speaking from the caret
// reports offsets in editor positions, not offsets within the spoken rest.
TEST_F(CPageChapterTest, SpeakHighlightsTheSpokenWordsInOrder)
{
    CPageChapter& page = ShowChapter(0);
    page.Editor()->setPlainText(u"alpha beta gamma"_s);
    QStringList words;
    // Runs at each speech event with a positive length and collects whatever the editor has
    // selected at that moment. Using the editor as context ends the connection if the editor is
    // destroyed.
    QObject::connect(&Engine(), &CVelVoice::speechEvent, page.Editor(), [&](int, int, int length) {
        if (length > 0)
            words.append(page.Editor()->textCursor().selectedText());
    });
    QSignalSpy events(&Engine(), &CVelVoice::speechEvent);
    page.SpeakButton()->click();
    // Waits up to 15 seconds for three words, because speech runs asynchronously.
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 3; }, 15000));
    EXPECT_EQ(words.mid(0, 3), (QStringList {u"alpha"_s, u"beta"_s, u"gamma"_s}));

    // From the caret: the offsets are those of the editor.
    words.clear();
    QTextCursor caret = page.Editor()->textCursor();
    // Position 6 is the start of "beta", after the five letters of "alpha" and one space.
    caret.setPosition(6);
    page.Editor()->setTextCursor(caret);
    page.SpeakFromCursorButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 2; }, 15000));
    EXPECT_EQ(words.mid(0, 2), (QStringList {u"beta"_s, u"gamma"_s}));
    page.StopButton()->click();
}

// Opening and rejecting the preferences dialog over the page must not take the word highlighting
// away from it.
TEST_F(CPageChapterTest, StillHighlightsAfterThePreferencesForNewBooksCameAndWent)
{
    CPageChapter& page = ShowChapter(0);
    page.Editor()->setPlainText(u"alpha beta gamma"_s);
    {
        // The dialog sets up voice controls of its own.
        COptionsDlg preferences(*document, &page);
        preferences.show();
        // Rejected, then destroyed at the end of the block, before speaking starts.
        preferences.reject();
    }
    QStringList words;
    QObject::connect(&Engine(), &CVelVoice::speechEvent, page.Editor(), [&](int, int, int length) {
        if (length > 0)
            words.append(page.Editor()->textCursor().selectedText());
    });
    page.SpeakButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 3; }, 15000));
    EXPECT_EQ(words.mid(0, 3), (QStringList {u"alpha"_s, u"beta"_s, u"gamma"_s}));
    page.StopButton()->click();
}

// An mp3 is handed to the desktop, which the fixture records as a "desktop" entry carrying the
// file path. A wave is played by the page itself, so no further record appears.
TEST_F(CPageChapterTest, PlayOpensAnMp3WithTheDesktopAndPlaysAWavItself)
{
    CPageChapter& page = ShowChapter(0);
    page.FormatList()->setCurrentIndex(1);
    WriteFileBytes(Chapter(0).ch_output_file, "ID3");
    // The file is written after the page loaded, so Play is switched on by hand.
    page.PlayButton()->setEnabled(true);
    page.PlayButton()->click();
    ASSERT_EQ(prompt.records.size(), 1);
    EXPECT_EQ(prompt.records.at(0).kind, u"desktop"_s);
    EXPECT_EQ(prompt.records.at(0).text, Chapter(0).ch_output_file);

    // The "Play" command of the main window reaches the page after the command.
    page.FormatList()->setCurrentIndex(0);
    // PostPlay only queues the command, so events are processed before counting the records.
    document->ActiveChapterPage()->PostPlay();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.records.size(), 1);
}

// Each slider updates its value text at once, and an explicit store writes both values into the
// chapter as text.
TEST_F(CPageChapterTest, SlidersSetTheVoiceAndTheirTexts)
{
    CPageChapter& page = ShowChapter(0);
    page.VolumeSlider()->setValue(40);
    EXPECT_EQ(page.VolumeValue()->text(), u"40"_s);
    page.SpeedSlider()->setValue(-3);
    EXPECT_EQ(page.SpeedValue()->text(), u"-3"_s);
    page.StoreToChapter();
    EXPECT_EQ(Chapter(0).ch_voice_speed, u"-3"_s);
    EXPECT_EQ(Chapter(0).ch_voice_vol, u"40"_s);
}

TEST_F(CPageChapterTest, TextFileCommands)
{
    CPageChapter& page = ShowChapter(0);
    // Import TextFile loads the chosen file and names it.
    const QString other = FolderPath(u"other.txt"_s);
    WriteFileBytes(other, "From another file.");
    prompt.QueuePath(other);
    page.ImportTextButton()->click();
    EXPECT_EQ(page.Editor()->toPlainText(), u"From another file."_s);
    EXPECT_EQ(page.InputFileEdit()->text(), other);

    // Refresh reads the file again.
    WriteFileBytes(other, "Changed on disk.");
    page.RefreshButton()->click();
    EXPECT_EQ(page.Editor()->toPlainText(), u"Changed on disk."_s);

    // Save Text As names a new file, saves into it and confirms.
    const QString saved = FolderPath(u"saved.txt"_s);
    prompt.QueuePath(saved);
    page.SaveTextAsButton()->click();
    EXPECT_EQ(Chapter(0).ch_input_txt, saved);
    EXPECT_EQ(ReadFileBytes(saved), QByteArray("Changed on disk."));
    // The Save Text As prompt started at the file that was imported earlier.
    const FileDialogRequest request = prompt.records.last().request;
    EXPECT_EQ(request.initialPath, other);

    // Save Audio As only names the file.
    CPageChapter& again = ChapterPage();
    prompt.QueuePath(FolderPath(u"voice.wav"_s));
    again.SaveAudioAsButton()->click();
    // Only the audio box changes; no file is written by this command.
    EXPECT_EQ(again.AudioFileEdit()->text(), FolderPath(u"voice.wav"_s));
}

} // namespace
