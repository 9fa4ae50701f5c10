/*
 * Checks that BookPreferencesDialog writes its voice settings into every chapter of the current
 * book and into the configuration, except that the configuration's output format stays as it was.
 * Each case builds a book through the PreferencesTest fixture, drives the dialog's named child
 * widgets, then reads the results back from disk. It also covers three other paths: the dialog
 * starts from the configured defaults, OK with no current book writes only the configuration, and
 * Cancel stores nothing. The recorded hint events show which pages were told to reload.
 */
#include "PreferencesFixture.h"

#include "gui/dialogs/BookPreferencesDialog.h"
#include "library/LibraryDataFile.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

using BookPreferencesDialogTest = PreferencesTest;

// The library as the data file on disk holds it.
Library libraryOnDisk(const Document& doc)
{
    // If the open fails, the EXPECT records a failure but parsing still goes on with the empty
    // bytes that readAll returns for an unopened file.
    QFile file(doc.dataFilePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Library library;
    LibraryDataFile::read(file.readAll(), library);
    return library;
}

TEST_F(BookPreferencesDialogTest, OkSetsAllChaptersAndTheDefaultVoiceButKeepsTheDefaultFormat)
{
    configure(u"wave"_s, QString(), QString(), QString(), u"100"_s);
    makeBook(3);
    Book& book = *doc->currentBook();
    ASSERT_EQ(book.chapters.size(), 3u);
    // Gives chapter 1 an MP3 name outside the book folder, so the checks below can show that an
    // existing MP3 name survives the switch to the mp3 format.
    book.chapters[1].ch_output_file = u"/elsewhere/Custom.MP3"_s;
    // Drops the hints that makeBook produced, so the final comparison sees only what the dialog
    // sent.
    hints.events.clear();

    BookPreferencesDialog dialog(*doc, nullptr);
    choose(dialog, "outputFormatCombo", u"mp3"_s);
    auto* voices = child<QComboBox>(dialog, "voiceCombo");
    // Picks the last entry, whatever the list holds, and keeps its text as the value every chapter
    // and the configuration must then carry.
    voices->setCurrentIndex(voices->count() - 1);
    const QString voice = voices->currentText();
    choose(dialog, "qualityCombo", u"24kHz 16 Bit Mono"_s);
    move(dialog, "speedSlider", 2);
    move(dialog, "volumeSlider", 60);
    click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Reads the data file back rather than the in-memory book, so these checks prove that OK saved
    // the library and did not just change memory.
    const Library stored = libraryOnDisk(*doc);
    ASSERT_EQ(stored.books.size(), 1u);
    ASSERT_EQ(stored.books[0].chapters.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Chapter& chapter = stored.books[0].chapters[size_t(i)];
        EXPECT_EQ(chapter.ch_voice_name, voice);
        EXPECT_EQ(chapter.ch_voice_quality, u"24kHz 16 Bit Mono"_s);
        EXPECT_EQ(chapter.ch_voice_speed, u"2"_s);
        EXPECT_EQ(chapter.ch_voice_vol, u"60"_s);
        EXPECT_EQ(chapter.ch_output_format, u"mp3"_s);
        EXPECT_TRUE(chapter.ch_output_file.endsWith(u".mp3"_s, Qt::CaseInsensitive))
            << qPrintable(chapter.ch_output_file);
    }
    // An MP3 name is kept; a WAV name is made anew for the new format.
    EXPECT_EQ(stored.books[0].chapters[1].ch_output_file, u"/elsewhere/Custom.MP3"_s);
    // Chapter 2 still had a WAV name, so it gets a new one built from the book and chapter names
    // with the .mp3 extension.
    EXPECT_EQ(QFileInfo(stored.books[0].chapters[2].ch_output_file).fileName(), u"Book_1Chapter_2.mp3"_s);

    const Configuration conf = confOnDisk();
    EXPECT_EQ(conf.cnf_voice_name, voice);
    EXPECT_EQ(conf.cnf_voice_quality, u"24kHz 16 Bit Mono"_s);
    EXPECT_EQ(conf.cnf_voice_speed, u"2"_s);
    EXPECT_EQ(conf.cnf_voice_vol, u"60"_s);
    // configure set "wave" as the default format, and choosing mp3 for the book leaves it that
    // way.
    EXPECT_EQ(conf.cnf_out_fmt, u"wave"_s);

    // The pages are told to show the current book and chapter again.
    EXPECT_EQ(hints.events, (QStringList {u"book 0"_s, u"chapter 0 2"_s}));
}

TEST_F(BookPreferencesDialogTest, StartsFromTheConfiguredDefaultsNotFromTheChapters)
{
    makeBook(1);
    // These chapter values differ from the configuration set below, so a dialog seeded from the
    // chapter would show 8kHz and 9 and fail the checks.
    doc->currentBook()->chapters[0].ch_voice_quality = u"8kHz 16 Bit Mono"_s;
    doc->currentBook()->chapters[0].ch_voice_speed = u"9"_s;
    configure(u"mp3"_s, QString(), u"32kHz 16 Bit Stereo"_s, u"-2"_s, u"35"_s);

    BookPreferencesDialog dialog(*doc, nullptr);
    EXPECT_EQ(selected(dialog, "outputFormatCombo"), u"mp3"_s);
    EXPECT_EQ(selected(dialog, "qualityCombo"), u"32kHz 16 Bit Stereo"_s);
    // The slider takes negative speeds, and the value box beside it shows the same number as text.
    EXPECT_EQ(child<QSlider>(dialog, "speedSlider")->value(), -2);
    EXPECT_EQ(text(dialog, "speedValueEdit"), u"-2"_s);
    EXPECT_EQ(child<QSlider>(dialog, "volumeSlider")->value(), 35);
    EXPECT_EQ(text(dialog, "volumeValueEdit"), u"35"_s);
}

TEST_F(BookPreferencesDialogTest, WithoutCurrentBookOkStillWritesTheConfiguration)
{
    makeBook(2);
    const Book before = *doc->currentBook();
    // Leaves no book current, so OK has no chapters to change.
    doc->setCurrent(-1, -1);
    hints.events.clear();

    BookPreferencesDialog dialog(*doc, nullptr);
    move(dialog, "speedSlider", 7);
    click(dialog, "okButton");

    EXPECT_EQ(confOnDisk().cnf_voice_speed, u"7"_s);
    const Library stored = libraryOnDisk(*doc);
    ASSERT_EQ(stored.books.size(), 1u);
    ASSERT_EQ(stored.books[0].chapters.size(), before.chapters.size());
    for (size_t i = 0; i < before.chapters.size(); ++i) {
        // Compares every field through the member pointers that Chapter::fields() lists, ignoring
        // surrounding whitespace and naming the field's key on a mismatch.
        for (const Chapter::Field& field : Chapter::fields()) {
            EXPECT_EQ(
                (stored.books[0].chapters[i].*field.member).trimmed(), (before.chapters[i].*field.member).trimmed())
                << field.key;
        }
    }
    // With no current book, no page is asked to reload.
    EXPECT_TRUE(hints.events.isEmpty());
}

TEST_F(BookPreferencesDialogTest, CancelStoresNothingButTheVoiceKeepsSliderChanges)
{
    makeBook(1);
    const Book before = *doc->currentBook();
    const Configuration confBefore = doc->conf();
    hints.events.clear();

    BookPreferencesDialog dialog(*doc, nullptr);
    choose(dialog, "outputFormatCombo", u"mp3"_s);
    move(dialog, "volumeSlider", 30);
    click(dialog, "cancelButton");

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(*doc->currentBook(), before);
    EXPECT_EQ(doc->conf(), confBefore);
    EXPECT_EQ(confOnDisk(), confBefore);
    EXPECT_TRUE(hints.events.isEmpty());
    // Although the dialog was cancelled, the speech service already has volume 30: the slider
    // change reached the voice as it moved, while the book and configuration stayed untouched.
    EXPECT_EQ(engine->service()->volume(), 30);
}

} // namespace
