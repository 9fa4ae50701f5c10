/*
 * Drives the pronunciation dialog through its tables, tabs and buttons, then reads back what it
 * saved through PronunciationFiles, the reader that speech uses as well. Each test builds a dialog
 * on the fixture's document, with or without a book from makeBook, and edits rows with the type
 * and setKind helpers before ending with accept or reject. The fixture's prompt records every
 * message and question the dialog raises and hands out queued answers: paths for import and
 * export, save choices when leaving. Files written by one dialog are checked by opening a second
 * dialog on the same document or by calling rulesForBook, so each check comes after accept.
 */
#include "PreferencesFixture.h"

#include "gui/voice/PronunciationDialog.h"
#include "gui/voice/PronunciationTable.h"
#include "library/HeadingNumberRules.h"
#include "library/PronunciationFiles.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using PronunciationDialogTest = PreferencesTest;
using Kind = PronunciationRule::Kind;

// Reads the whole file; a file that cannot be opened yields the marker "<missing>", so a failed
// comparison shows why instead of matching an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void type(PronunciationTable& table, int row, int column, const QString& text)
{
    // Sets the cell text directly, without an editor; the row must already exist (made by addRule
    // or setRules), since item() is dereferenced unchecked.
    table.item(row, column)->setText(text);
}

// Picks the kind the way a user does: the cell's editor, a choice, Enter.
void setKind(PronunciationTable& table, int row, int index)
{
    // Column 2 holds the rule's kind.
    const QModelIndex cell = table.model()->index(row, 2);
    table.setCurrentIndex(cell);
    // edit() opens the view's editor for the cell, and indexWidget() returns that editor only
    // while it is open.
    table.edit(cell);
    auto* editor = qobject_cast<QComboBox*>(table.indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setCurrentIndex(index);
    // Enter commits the choice back into the model, which is what a mouse user's choice does too.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view closes its editor once the key is handled
    // A closed editor shows the value was committed rather than left sitting in an open combo box.
    ASSERT_EQ(table.indexWidget(cell), nullptr);
}

TEST_F(PronunciationDialogTest, EditsBothListsInPlaceAndSavesThemWhereSpeechReadsThem)
{
    // A current book is what makes the dialog show a book list; with none, bookTable() is null, as
    // the import test checks.
    makeBook(1);
    PronunciationDialog dialog(*doc);
    ASSERT_NE(dialog.bookTable(), nullptr);
    PronunciationTable& global = *dialog.globalTable();
    PronunciationTable& book = *dialog.bookTable();

    // Three rules typed in, the last moved to the top, one removed.
    for (const auto& [pattern, replacement] :
        {std::pair {u"Dr."_s, u"Doctor"_s}, {u"um"_s, QString()}, std::pair {u"(\\d+)C"_s, u"\\1 degrees"_s}}) {
        // addRule makes the new row current, so currentRow() addresses it for both typed cells;
        // after the loop the rows are Dr., um, (\d+)C.
        global.addRule();
        type(global, global.currentRow(), 0, pattern);
        type(global, global.currentRow(), 1, replacement);
    }
    // Combo index 2 is Regex; the expected rules show index 1 as WordCaseSensitive and Word as the
    // default that the Dr. row keeps.
    setKind(global, 2, 2);
    global.setCurrentCell(2, 0);
    // Row 2 moves to 1, then to 0, leaving (\d+)C, Dr., um.
    global.moveCurrentRule(-1);
    global.moveCurrentRule(-1);
    global.moveCurrentRule(-1); // already at the top
    // Row 2 is now the um rule with its empty replacement, so the global list ends as (\d+)C then
    // Dr.
    global.setCurrentCell(2, 0);
    global.removeCurrentRule();
    book.addRule();
    type(book, 0, 0, u"Siobhan"_s);
    type(book, 0, 1, u"Shivawn"_s);
    setKind(book, 0, 1);

    // Accepting writes both lists at once.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // An empty prompt record means the save raised no error.
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    QString error;
    const auto rules = PronunciationFiles::rulesForBook(doc->dataFilePath(), doc->currentBook()->bk_title, &error);
    // In the size checked next, 3 is the one book rule plus the two global rules left after the
    // removal.
    ASSERT_TRUE(rules.has_value()) << error.toStdString();
    // The book's rules, the global ones, then the built-in ones.
    ASSERT_EQ(rules->rules().size(), 3 + HeadingNumberRules::rules().size());
    // Only the first three are compared; the built-in heading rules follow them.
    EXPECT_EQ(std::vector<PronunciationRule>(rules->rules().begin(), rules->rules().begin() + 3),
        (std::vector<PronunciationRule> {{u"Siobhan"_s, u"Shivawn"_s, Kind::WordCaseSensitive},
            {u"(\\d+)C"_s, u"\\1 degrees"_s, Kind::Regex}, {u"Dr."_s, u"Doctor"_s, Kind::Word}}));

    // Opened again, the dialog shows what was saved.
    PronunciationDialog again(*doc);
    // The removed um rule stays gone.
    EXPECT_EQ(again.globalTable()->rules().size(), 2u);
    EXPECT_EQ(again.bookTable()->rules().front().pattern, u"Siobhan"_s);
}

TEST_F(PronunciationDialogTest, ShowsTheBuiltInRulesAndSwitchesThemOff)
{
    // An empty data path and title give the rules with no book: global ones plus the built-in
    // heading rules, which turn the numeral after Chapter into digits while they are on.
    const auto spokenHeading = [] {
        return PronunciationFiles::rulesForBook({}, {}, nullptr).value().apply(u"Chapter XII.\nText"_s).value().text();
    };
    EXPECT_EQ(spokenHeading(), u"Chapter 12.\nText"_s);
    PronunciationDialog dialog(*doc);
    auto* tabs = dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The built-in list sits on the last tab.
    tabs->setCurrentIndex(tabs->count() - 1);
    PronunciationTable& builtIn = *dialog.builtInTable();
    EXPECT_EQ(std::size_t(builtIn.rowCount()), HeadingNumberRules::rules().size());
    // Row 11 is a spot check that the table shows the built-in rules in their own order.
    EXPECT_EQ(builtIn.rules()[11], HeadingNumberRules::rules()[11]);
    // No edit trigger: the built-in rules can be looked at but not changed.
    EXPECT_EQ(builtIn.editTriggers(), QAbstractItemView::NoEditTriggers);
    ASSERT_TRUE(dialog.headingNumbersBox()->isChecked());
    // Switching the heading numbers off is saved with the dialog, so the same heading is spoken
    // with its numeral kept.
    dialog.headingNumbersBox()->setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(spokenHeading(), u"Chapter XII.\nText"_s);
    PronunciationDialog again(*doc);
    EXPECT_FALSE(again.headingNumbersBox()->isChecked());
}

TEST_F(PronunciationDialogTest, ABadRuleKeepsTheDialogOpenAndWritesNothing)
{
    makeBook(1);
    // The path is taken before the dialog opens, so its absence can be checked after the failed
    // accept.
    const QString bookFile = PronunciationFiles::bookFile(doc->dataFilePath(), doc->currentBook()->bk_title);
    PronunciationDialog dialog(*doc);
    dialog.bookTable()->addRule();
    type(*dialog.bookTable(), 0, 0, u"Ok"_s);
    dialog.globalTable()->addRule();
    // As a regular expression the unclosed group cannot compile, which makes the whole save fail.
    type(*dialog.globalTable(), 0, 0, u"(unclosed"_s);
    setKind(*dialog.globalTable(), 0, 2);
    // The dialog must be shown for staying open to be observable.
    dialog.open();
    // The failed accept leaves the dialog visible and raises exactly one message naming the bad
    // pattern.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts().front().contains(u"(unclosed"_s)) << prompt.texts().front().toStdString();
    // Neither file is written, not even the book file whose rule was valid: saving is all or
    // nothing.
    EXPECT_FALSE(QFile::exists(PronunciationFiles::globalFile()));
    EXPECT_FALSE(QFile::exists(bookFile));
    // The edits are still unsaved, so rejecting asks; Discard lets the dialog close.
    prompt.queueSaveChoice(SaveChoice::Discard);
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PronunciationDialogTest, ImportReplacesTheListExportWritesItAndABadFileChangesNothing)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = folder.filePath(u"good.tsv"_s);
    const QString bad = folder.filePath(u"bad.tsv"_s);
    const QString out = folder.filePath(u"out.tsv"_s);
    for (const auto& [path, bytes] : {std::pair {good, QByteArray("NASA\tnassa\tword-case\nkm\tkilometres\n")},
             std::pair {bad, QByteArray("fine\tok\nx\ty\tsometimes\n")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    PronunciationDialog dialog(*doc); // no book: the global list alone
    EXPECT_EQ(dialog.bookTable(), nullptr);
    prompt.queuePath(good);
    // The buttons are found by object name.
    click(dialog, "importRules");
    EXPECT_EQ(dialog.globalTable()->rules().size(), 2u);
    prompt.queuePath(bad);
    click(dialog, "importRules");
    // A failed import leaves the list as it was, since it replaces the list only when the whole
    // file reads.
    EXPECT_EQ(dialog.globalTable()->rules().size(), 2u);
    ASSERT_EQ(prompt.texts().size(), 1);
    // The message names the failing line by its number, counted from 1.
    EXPECT_TRUE(prompt.texts().front().contains(u"line 2"_s)) << prompt.texts().front().toStdString();
    prompt.queuePath(out);
    click(dialog, "exportRules");
    // Export writes a header comment line and then every rule with its kind spelt out, tab
    // separated and ending in a newline, even where the imported line left the kind out.
    EXPECT_EQ(fileBytes(out),
        QByteArray("# pattern\treplacement\tkind (word, word-case or regex)\nNASA\tnassa\tword-case\nkm\tkilometres\t"
                   "word\n"));
}

TEST_F(PronunciationDialogTest, TheKindCellIsNamedByItsKindAndEditedThroughAnAccessibleList)
{
    PronunciationDialog dialog(*doc);
    PronunciationTable& table = *dialog.globalTable();
    // setRules loads the table without typing.
    table.setRules({{u"Dr."_s, u"Doctor"_s, Kind::WordCaseSensitive}});
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&table);
    ASSERT_NE(access, nullptr);
    ASSERT_NE(access->tableInterface(), nullptr);
    const auto kindCellName = [&] {
        return access->tableInterface()->cellAt(0, 2)->text(QAccessible::Name);
    };
    // A screen reader hears the kind cell by its label, not by an enumeration value.
    EXPECT_EQ(kindCellName(), u"Whole word, same case"_s);

    const QModelIndex cell = table.model()->index(0, 2);
    table.edit(cell);
    auto* editor = qobject_cast<QComboBox*>(table.indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->currentText(), u"Whole word, same case"_s);
    // The editor's accessible name counts rules from 1, so row 0 is rule 1.
    EXPECT_EQ(editor->accessibleName(), u"Kind of rule 1"_s);
    QAccessibleInterface* editorAccess = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(editorAccess, nullptr);
    EXPECT_EQ(editorAccess->role(), QAccessible::ComboBox);
    // Committing with Enter updates both the cell's accessible name and the rule the table
    // reports.
    editor->setCurrentIndex(2);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(kindCellName(), u"Regular expression"_s);
    EXPECT_EQ(table.rules().front().kind, Kind::Regex);
}

TEST_F(PronunciationDialogTest, LeavingWithChangesAsksToSaveDiscardOrStay)
{
    struct Case
    {
        SaveChoice answer;
        bool closed;
        bool saved;
    };
    // Cancel keeps the dialog open and unsaved, Discard closes it unsaved, Save closes it and
    // writes the global file.
    for (const Case& c : {Case {SaveChoice::Cancel, false, false}, Case {SaveChoice::Discard, true, false},
             Case {SaveChoice::Save, true, true}}) {
        // The global file and the prompt records outlive each dialog, so every case starts from
        // none.
        QFile::remove(PronunciationFiles::globalFile());
        prompt.records.clear();
        PronunciationDialog dialog(*doc);
        dialog.open();
        // Unchanged, Escape just closes.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(prompt.records.isEmpty());

        dialog.open();
        dialog.globalTable()->addRule();
        type(*dialog.globalTable(), 0, 0, u"Dr."_s);
        type(*dialog.globalTable(), 0, 1, u"Doctor"_s);
        prompt.queueSaveChoice(c.answer);
        // Escape rejects the dialog, which now has an unsaved rule.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // Exactly one question, of the save-changes kind, whatever the answer.
        ASSERT_EQ(prompt.records.size(), 1);
        EXPECT_EQ(prompt.records[0].kind, u"savechanges"_s);
        EXPECT_EQ(dialog.isVisible(), !c.closed) << int(c.answer);
        EXPECT_EQ(QFile::exists(PronunciationFiles::globalFile()), c.saved) << int(c.answer);
        if (c.saved) {
            // Saved: leaving again asks nothing.
            dialog.open();
            dialog.reject();
            EXPECT_EQ(prompt.records.size(), 1);
        }
    }
}

TEST_F(PronunciationDialogTest, RenamingABookTakesItsRulesAlong)
{
    makeBook(1);
    const QString title = doc->currentBook()->bk_title;
    const QString before = PronunciationFiles::bookFile(doc->dataFilePath(), title);
    // A single rule with the default kind is written under the book's current title.
    ASSERT_TRUE(PronunciationRules::fromRules({{u"a"_s, u"b"_s}}, nullptr)->save(before, nullptr));
    // Renaming moves the rule file with the book, so the old path is gone and the new title finds
    // the rule.
    ASSERT_TRUE(PronunciationFiles::renameBook(doc->dataFilePath(), title, u"Moby Dick"_s));
    EXPECT_FALSE(QFile::exists(before));
    QString error;
    const auto rules = PronunciationFiles::rulesForBook(doc->dataFilePath(), u"Moby Dick"_s, &error);
    ASSERT_TRUE(rules.has_value());
    EXPECT_EQ(rules->rules().front(), (PronunciationRule {u"a"_s, u"b"_s}));
}

} // namespace
