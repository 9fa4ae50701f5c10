/*
 * Tests the chapter page on a fixture book whose two chapters hold kText and a short second text.
 * It covers loading, storing back under the file-naming rules, confirm, audio generation, speaking
 * with word highlights, playing and the text-file commands. The fixture's prompt object records
 * message boxes, desktop opens and file dialogs and answers file dialogs with queued paths, so
 * tests assert on recorded texts instead of showing dialogs. Focus loss is imitated by a sent
 * FocusOut event, which is the page's trigger for storing edits. Audio jobs run through
 * generateAudioAndWait, while a ModalWatcher looks at the progress dialog whenever it is modal.
 */
#include "gui/library/ChapterPage.h"

#include "PageTestSupport.h"
#include "base/ProgramFiles.h"
#include "gui/dialogs/OptionsDialog.h"
#include "support/FileSizeLimit.h"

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
#include <QThread>

#include <set>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Chapter 0's text: 44 ASCII characters, a length that comes back as the stored text-size figure.
const QString kText = u"The quick brown fox jumps over the lazy dog."_s;

// What the page does when an edit box loses the focus.
void loseFocus(QWidget* edit)
{
    // sendEvent delivers at once, so whatever the page does on focus loss has finished when this
    // returns.
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &event);
}

class ChapterPageTest : public PageFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the document exists before makeBook writes chapter 0 with
        // kText and chapter 1 with "Second tale.".
        PageFixture::SetUp();
        makeBook({kText, u"Second tale."_s});
    }
};

// A fresh load fills every control from the record: twelve quality entries, speed 5 on a slider
// from -10, volume 100 at the slider's top, and Play off.
TEST_F(ChapterPageTest, LoadFillsThePageFromTheChapter)
{
    chapter(0).ch_input_url = u"https://example.org/tale"_s;
    chapter(0).ch_output_format = u" MP3"_s; // any case, spaces around: the rule rendering reads it by
    ChapterPage& page = showChapter(0);
    EXPECT_TRUE(page.isLoaded());
    EXPECT_EQ(document->activeChapterPage(), &page);
    EXPECT_EQ(page.titleEdit()->text(), u"Tale_0"_s);
    EXPECT_EQ(page.urlEdit()->text(), u"https://example.org/tale"_s);
    EXPECT_EQ(page.formatList()->currentText(), u"mp3"_s);
    EXPECT_EQ(page.editor()->toPlainText(), kText);
    EXPECT_EQ(page.qualityList()->currentText(), u"16kHz 16 Bit Mono"_s);
    EXPECT_EQ(page.qualityList()->count(), 12);
    EXPECT_GT(page.voiceList()->count(), 0);
    EXPECT_EQ(page.speedSlider()->value(), 5);
    EXPECT_EQ(page.speedValue()->text(), u"5"_s);
    EXPECT_EQ(page.volumeSlider()->value(), 100);
    EXPECT_EQ(page.speedSlider()->minimum(), -10);
    EXPECT_EQ(page.volumeSlider()->maximum(), 100);
    // No audio file yet: Play stays off.
    EXPECT_FALSE(page.playButton()->isEnabled());
}

// The order 0, 1, 0, 1, 1 loads chapters one after another, including a repeat, to show that
// loading adds no duplicate quality or voice entries and that the speed label follows each
// chapter: 5 for chapter 0, 0 for chapter 1's empty speed.
TEST_F(ChapterPageTest, ShowingChapterAfterChapterKeepsTheListsAndShowsTheSpeed)
{
    chapter(1).ch_voice_speed.clear(); // the default speed is empty: rate 0
    chapter(1).ch_voice_quality = u"8kHz 16 Bit Stereo"_s;
    for (const int index : {0, 1, 0, 1, 1}) {
        ChapterPage& page = showChapter(index);
        EXPECT_EQ(page.qualityList()->count(), 12);
        EXPECT_EQ(page.qualityList()->currentText(), index == 0 ? u"16kHz 16 Bit Mono"_s : u"8kHz 16 Bit Stereo"_s);
        EXPECT_EQ(page.speedValue()->text(), index == 0 ? u"5"_s : u"0"_s);
        EXPECT_EQ(page.speedSlider()->value(), index == 0 ? 5 : 0);
    }
    const int voices = chapterPage().voiceList()->count();
    showChapter(0);
    EXPECT_EQ(chapterPage().voiceList()->count(), voices);
}

// Rendering takes a volume that is no number as full volume: the page shows that.
TEST_F(ChapterPageTest, AVolumeThatIsNoNumberShowsAsFullVolume)
{
    // An empty value and "loud" both show 100, while " 40 " is trimmed and shows 40.
    struct Case
    {
        QString stored;
        QString shown;
        int slider;
    };
    const Case cases[] = {{QString(), u"100"_s, 100}, {u"loud"_s, u"100"_s, 100}, {u" 40 "_s, u"40"_s, 40}};
    for (const Case& c : cases) {
        chapter(1).ch_voice_vol = c.stored;
        // Chapter 0 is shown first, so chapter 1 is loaded afresh in every round.
        showChapter(0);
        ChapterPage& page = showChapter(1);
        EXPECT_EQ(page.volumeValue()->text(), c.shown) << c.stored.toStdString();
        EXPECT_EQ(page.volumeSlider()->value(), c.slider) << c.stored.toStdString();
    }
}

// With no text file, typing and then losing focus creates one in the book folder named after the
// title, here "Dawn.txt", and puts that path in both the record and the input-file box.
TEST_F(ChapterPageTest, AChapterWithoutATextFileKeepsThePromptText)
{
    chapter(1).ch_input_txt.clear();
    chapter(1).ch_title = u"Dawn"_s;
    ChapterPage& page = showChapter(1);
    EXPECT_EQ(page.editor()->toPlainText(), u"Please type your text here."_s);
    page.editor()->setPlainText(u"Typed here."_s);
    loseFocus(page.titleEdit());
    const QString expected = document->bookFolder() + u"Dawn.txt"_s;
    EXPECT_EQ(chapter(1).ch_input_txt, expected);
    EXPECT_EQ(page.inputFileEdit()->text(), expected);
    EXPECT_EQ(readFileBytes(expected), QByteArray("Typed here."));
}

// Each row sets title, audio name, text name and format on chapter 1 and stores them. Expected
// names without a '/' are relative to the book folder, and "?" marks the case that is checked only
// by the folder it lands in. The generated audio name, Book_1Chapter_1 with the format's
// extension, replaces a name whose extension does not fit the format.
TEST_F(ChapterPageTest, StoreNamesTheFilesByTheRules)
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
    const QString elsewhere = folderPath(u"elsewhere/old.wav"_s);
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
        ChapterPage& page = showChapter(1);
        page.titleEdit()->setText(test.title);
        page.audioFileEdit()->setText(test.audioFile);
        page.inputFileEdit()->setText(test.inputFile);
        // Index 1 of the format list is mp3 and index 0 is wave.
        page.formatList()->setCurrentIndex(test.format == u"mp3"_s ? 1 : 0);
        page.storeToChapter();
        const QString folder = document->bookFolder();
        const auto resolve = [&](const QString& name) {
            return name.contains(u'/') ? name : folder + name;
        };
        EXPECT_EQ(chapter(1).ch_output_format, test.format);
        EXPECT_EQ(chapter(1).ch_output_file, resolve(test.expectedAudio));
        EXPECT_EQ(page.audioFileEdit()->text(), chapter(1).ch_output_file);
        if (test.expectedInput == u"?"_s) {
            // The file lands inside the book folder, whatever the title says.
            EXPECT_EQ(QFileInfo(chapter(1).ch_input_txt).absolutePath() + u'/', folder);
            EXPECT_TRUE(QFileInfo::exists(chapter(1).ch_input_txt));
        } else {
            EXPECT_EQ(chapter(1).ch_input_txt, resolve(test.expectedInput));
        }
        EXPECT_EQ(chapter(1).ch_title, test.title);
    }
}

// A format change stores at once and gives the audio file the new extension, without a separate
// store.
TEST_F(ChapterPageTest, SwitchingTheFormatStoresAtOnce)
{
    ChapterPage& page = showChapter(0);
    page.formatList()->setCurrentIndex(1);
    EXPECT_EQ(chapter(0).ch_output_format, u"mp3"_s);
    EXPECT_EQ(chapter(0).ch_output_file, document->bookFolder() + u"Book_1Chapter_0.mp3"_s);
}

// In batch mode neither a focus loss, a format change nor storeToChapter changes the record or
// rewrites the text file.
TEST_F(ChapterPageTest, BatchModeWritesNothingBack)
{
    const Chapter before = chapter(0);
    ChapterPage& page = showChapter(0);
    page.setBatchMode(true);
    page.titleEdit()->setText(u"Changed"_s);
    page.inputFileEdit()->clear();
    page.editor()->setPlainText(u"Other text"_s);
    loseFocus(page.titleEdit());
    page.formatList()->setCurrentIndex(1);
    page.storeToChapter();
    EXPECT_EQ(chapter(0), before);
    EXPECT_EQ(readFileBytes(before.ch_input_txt), kText.toUtf8());
}

// An empty title only brings up the message; the stored title stays as it was.
TEST_F(ChapterPageTest, ConfirmNeedsATitle)
{
    ChapterPage& page = showChapter(0);
    page.titleEdit()->clear();
    page.confirm();
    EXPECT_EQ(prompt.texts().value(0), u"Please Enter a Title for the chapter"_s);
    EXPECT_EQ(chapter(0).ch_title, u"Tale_0"_s);
}

// Return in the title box runs confirm. Posted deferred deletes are delivered so that a
// deleteLater of the page would have taken effect before the QPointer check.
TEST_F(ChapterPageTest, ConfirmStoresSavesAndReloadsThePage)
{
    const QPointer<ChapterPage> page = &showChapter(0);
    page->titleEdit()->setText(u"Renamed"_s);
    page->editor()->setPlainText(u"New words."_s);
    QTest::keyClick(page->titleEdit(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(page.isNull()); // the page whose command ran is kept
    EXPECT_EQ(page->editor()->toPlainText(), u"New words."_s);
    EXPECT_EQ(chapter(0).ch_title, u"Renamed"_s);
    EXPECT_EQ(readFileBytes(chapter(0).ch_input_txt), QByteArray("New words."));
    EXPECT_TRUE(readFileBytes(document->dataFilePath()).contains("Renamed"));
    EXPECT_EQ(chapterPage().titleEdit()->text(), u"Renamed"_s);
}

// First each file name is cleared in turn: one message and no audio file. Then, with an empty
// title, a real job runs to its end while the watcher looks at the progress dialog.
TEST_F(ChapterPageTest, GenerateAudioNeedsBothFileNamesButNoTitle)
{
    const QString message
        = u"Either the Audio file or the Input text file is empty. Please enter a valid file name for both"_s;
    for (const bool emptyAudio : {true, false}) {
        ChapterPage& page = showChapter(0);
        (emptyAudio ? page.audioFileEdit() : page.inputFileEdit())->clear();
        prompt.records.clear();
        page.generateAudio();
        EXPECT_EQ(prompt.texts(), QStringList {message});
        EXPECT_FALSE(QFileInfo::exists(chapter(0).ch_output_file));
    }

    ChapterPage& page = showChapter(0);
    page.titleEdit()->clear();
    prompt.records.clear();
    std::vector<int> jobNumbers;
    std::set<int> loopLevels;
    bool buttonsOffDuringJob = false;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<JobProgressDialog*>(modal);
        if (dialog)
            loopLevels.insert(QThread::currentThread()->loopLevel());
        if (dialog && jobNumbers.empty()) {
            // Packs the job number and the job count into one value: job 1 of 1 gives 11, which is
            // exact only while both stay below 10.
            jobNumbers.push_back(dialog->jobNumber() * 10 + dialog->jobCount());
            buttonsOffDuringJob = !page.speakButton()->isEnabled() && !page.generateButton()->isEnabled()
                && !page.playButton()->isEnabled();
        }
    });
    // The command returns with the job running; its end comes through the dialog's signal.
    ASSERT_TRUE(generateAudioAndWait(page));
    EXPECT_EQ(jobNumbers, std::vector<int> {11});
    EXPECT_EQ(loopLevels, std::set<int> {1}); // no loop of the page's own under the test's
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'|').toStdString();
    EXPECT_GT(wavSeconds(chapter(0).ch_output_file), 1.0);
    // The figures go into the chapter; Play is on now that the file exists.
    EXPECT_EQ(chapter(0).ch_stat_sz_txt, QString::number(kText.size()));
    EXPECT_FALSE(chapter(0).ch_stat_sz_wav.isEmpty());
    EXPECT_TRUE(buttonsOffDuringJob) << "the page switches its own buttons off while its audio is made";
    EXPECT_TRUE(page.playButton()->isEnabled());
    EXPECT_TRUE(page.generateButton()->isEnabled());
    EXPECT_TRUE(page.speakButton()->isEnabled());
    // A page loaded later finds the file.
    EXPECT_TRUE(showChapter(0).playButton()->isEnabled());
}

// Generates audio once, then imposes a 4096-byte file limit for the inner block and checks that
// failed writes keep the old audio, its figures and the typed text, until the limit ends with the
// block.
TEST_F(ChapterPageTest, AFullDiskKeepsTheOldAudioItsFiguresAndTheTypedText)
{
    ChapterPage& page = showChapter(0);
    ASSERT_TRUE(generateAudioAndWait(page));
    const QByteArray audio = readFileBytes(chapter(0).ch_output_file);
    const QString figures = chapter(0).ch_stat_sz_wav + u' ' + chapter(0).ch_stat_time_wav;
    ASSERT_FALSE(audio.isEmpty());
    prompt.records.clear();

    QString longText;
    // kText is 44 characters, so longText is 40 × 45 = 1800 characters and the tripled text 5400
    // bytes, over the 4096-byte limit.
    for (int i = 0; i < 40; ++i)
        longText += kText + u' ';
    {
        const FileSizeLimit full(4096);
        page.editor()->setPlainText(longText);
        ASSERT_TRUE(generateAudioAndWait(page));
        EXPECT_EQ(prompt.texts().value(0), u"Audio file could not be Created"_s);
        EXPECT_EQ(readFileBytes(chapter(0).ch_output_file), audio);
        EXPECT_EQ(chapter(0).ch_stat_sz_wav + u' ' + chapter(0).ch_stat_time_wav, figures);
        // No files matching the pattern are left in the audio folder after the failed job.
        EXPECT_TRUE(QDir(QFileInfo(chapter(0).ch_output_file).path()).entryList({u"KEL*"_s}).isEmpty());

        // Confirming cannot save the text either: the page keeps it on show.
        prompt.records.clear();
        const QByteArray savedText = readFileBytes(chapter(0).ch_input_txt);
        page.editor()->setPlainText(longText + longText + longText);
        page.confirm();
        EXPECT_EQ(prompt.texts().value(0), u"File Write Error:\nCould not access "_s + chapter(0).ch_input_txt);
        EXPECT_EQ(readFileBytes(chapter(0).ch_input_txt), savedText);
        EXPECT_EQ(chapterPage().editor()->toPlainText(), longText + longText + longText);

        // Nor does Save Data, which shows the saved chapter again.
        prompt.records.clear();
        document->onSaveData();
        EXPECT_EQ(prompt.texts().value(0), u"File Write Error:\nCould not access "_s + chapter(0).ch_input_txt);
        EXPECT_EQ(chapterPage().editor()->toPlainText(), longText + longText + longText);
    }
    // With room again, the next save writes it.
    document->onSaveData();
    EXPECT_EQ(readFileBytes(chapter(0).ch_input_txt), (longText + longText + longText).toUtf8());
}

// The lambda reads the editor's selection on each wordReached, so it records what the page
// highlighted for each spoken word. Speech can be slow, hence the waits of up to 15 seconds.
TEST_F(ChapterPageTest, SpeakHighlightsTheSpokenWordsInOrder)
{
    ChapterPage& page = showChapter(0);
    page.editor()->setPlainText(u"alpha beta gamma"_s);
    QStringList words;
    QObject::connect(&engine(), &VoiceEngine::wordReached, page.editor(),
        [&](qint64, int, int) { words.append(page.editor()->textCursor().selectedText()); });
    page.speakButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 3; }, 15000));
    EXPECT_EQ(words.mid(0, 3), (QStringList {u"alpha"_s, u"beta"_s, u"gamma"_s}));

    // From the caret: the offsets are those of the editor.
    words.clear();
    QTextCursor caret = page.editor()->textCursor();
    // "alpha " is six characters, so position 6 is the start of "beta".
    caret.setPosition(6);
    page.editor()->setTextCursor(caret);
    page.speakFromCursorButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 2; }, 15000));
    EXPECT_EQ(words.mid(0, 2), (QStringList {u"beta"_s, u"gamma"_s}));
    page.stopButton()->click();
}

// An options dialog with voice controls of its own is made, shown and destroyed before speaking,
// and the page must still highlight the spoken words.
TEST_F(ChapterPageTest, StillHighlightsAfterThePreferencesForNewBooksCameAndWent)
{
    ChapterPage& page = showChapter(0);
    page.editor()->setPlainText(u"alpha beta gamma"_s);
    {
        // The dialog sets up voice controls of its own.
        OptionsDialog preferences(*document, &page);
        preferences.show();
        preferences.reject();
    }
    QStringList words;
    QObject::connect(&engine(), &VoiceEngine::wordReached, page.editor(),
        [&](qint64, int, int) { words.append(page.editor()->textCursor().selectedText()); });
    page.speakButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return words.size() >= 3; }, 15000));
    EXPECT_EQ(words.mid(0, 3), (QStringList {u"alpha"_s, u"beta"_s, u"gamma"_s}));
    page.stopButton()->click();
}

// An mp3 file is handed to the desktop and recorded as a "desktop" prompt with its path. The file
// is written and Play is switched on by hand so the click can go through.
TEST_F(ChapterPageTest, PlayOpensAnMp3WithTheDesktopAndPlaysAWavItself)
{
    ChapterPage& page = showChapter(0);
    page.formatList()->setCurrentIndex(1);
    writeFileBytes(chapter(0).ch_output_file, "ID3");
    page.playButton()->setEnabled(true);
    page.playButton()->click();
    ASSERT_EQ(prompt.records.size(), 1);
    EXPECT_EQ(prompt.records.at(0).kind, u"desktop"_s);
    EXPECT_EQ(prompt.records.at(0).text, chapter(0).ch_output_file);

    // The "Play" command of the main window reaches the page after the command.
    page.formatList()->setCurrentIndex(0);
    // With wave chosen, the posted play runs once events are processed and adds no desktop record.
    document->activeChapterPage()->postPlay();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.records.size(), 1);
}

// Moving a slider updates its label at once, and a store writes both values into the record as
// strings.
TEST_F(ChapterPageTest, SlidersSetTheVoiceAndTheirTexts)
{
    ChapterPage& page = showChapter(0);
    page.volumeSlider()->setValue(40);
    EXPECT_EQ(page.volumeValue()->text(), u"40"_s);
    page.speedSlider()->setValue(-3);
    EXPECT_EQ(page.speedValue()->text(), u"-3"_s);
    page.storeToChapter();
    EXPECT_EQ(chapter(0).ch_voice_speed, u"-3"_s);
    EXPECT_EQ(chapter(0).ch_voice_vol, u"40"_s);
}

// Each queued path answers the next file dialog the page opens.
TEST_F(ChapterPageTest, TextFileCommands)
{
    ChapterPage& page = showChapter(0);
    // Import TextFile loads the chosen file and names it.
    const QString other = folderPath(u"other.txt"_s);
    writeFileBytes(other, "From another file.");
    prompt.queuePath(other);
    page.importTextButton()->click();
    EXPECT_EQ(page.editor()->toPlainText(), u"From another file."_s);
    EXPECT_EQ(page.inputFileEdit()->text(), other);

    // Refresh reads the file again.
    writeFileBytes(other, "Changed on disk.");
    page.refreshButton()->click();
    EXPECT_EQ(page.editor()->toPlainText(), u"Changed on disk."_s);

    // Save Text As names a new file, saves into it and confirms.
    const QString saved = folderPath(u"saved.txt"_s);
    prompt.queuePath(saved);
    page.saveTextAsButton()->click();
    EXPECT_EQ(chapter(0).ch_input_txt, saved);
    EXPECT_EQ(readFileBytes(saved), QByteArray("Changed on disk."));
    const FileDialogRequest request = prompt.records.last().request;
    // The Save As dialog opens at the current input file, the one imported above.
    EXPECT_EQ(request.initialPath, other);

    // Save Audio As only names the file.
    ChapterPage& again = chapterPage();
    prompt.queuePath(folderPath(u"voice.wav"_s));
    again.saveAudioAsButton()->click();
    EXPECT_EQ(again.audioFileEdit()->text(), folderPath(u"voice.wav"_s));
}

} // namespace

namespace {

// A loss of the focus stores what changed, and only that: the text file is
// not written again (no new file, no sync) and the record keeps its texts.
TEST_F(ChapterPageTest, LosingTheFocusWritesOnlyWhatWasChanged)
{
    // The stored format keeps its odd spelling, and the audio name is given an mp3 extension to
    // fit it, so a focus loss without edits has nothing to correct.
    chapter(0).ch_output_format = u" MP3"_s;
    chapter(0).ch_output_file = QFileInfo(chapter(0).ch_output_file).path() + u"/Tale_0.mp3"_s;
    ChapterPage& page = showChapter(0);
    // Every write puts a new file in place: the inode tells whether it was written.
    const auto inode = [&] {
        struct stat status
        {
        };
        return ::stat(QFile::encodeName(chapter(0).ch_input_txt).constData(), &status) == 0 ? status.st_ino : 0;
    };
    const ino_t before = inode();
    ASSERT_NE(before, 0u);

    for (QLineEdit* edit : {page.titleEdit(), page.urlEdit()})
        loseFocus(edit);
    // The same inode after both focus losses means the unchanged text was not written again.
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(chapter(0).ch_output_format, u" MP3"_s);

    page.editor()->setPlainText(u"Changed."_s);
    loseFocus(page.titleEdit());
    EXPECT_NE(inode(), before);
    EXPECT_EQ(readFileBytes(chapter(0).ch_input_txt), QByteArray("Changed."));

    // OutputFormat::Wav is used as the format list's index, and the record then reads "wave".
    page.formatList()->setCurrentIndex(int(OutputFormat::Wav));
    EXPECT_EQ(chapter(0).ch_output_format, u"wave"_s);
}

} // namespace
