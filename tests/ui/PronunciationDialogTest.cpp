#include "PreferencesFixture.h"

#include "library/PronunciationFiles.h"
#include "ui/PronunciationDialog.h"
#include "ui/PronunciationTable.h"

#include <QFile>
#include <QTableWidgetItem>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using PronunciationDialogTest = PreferencesTest;
using Kind = PronunciationRule::Kind;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Type(PronunciationTable& table, int row, int column, const QString& text)
{
    table.item(row, column)->setText(text);
}

void SetKind(PronunciationTable& table, int row, int index)
{
    qobject_cast<QComboBox*>(table.cellWidget(row, 2))->setCurrentIndex(index);
}

TEST_F(PronunciationDialogTest, EditsBothListsInPlaceAndSavesThemWhereSpeechReadsThem)
{
    MakeBook(1);
    PronunciationDialog dialog(*doc);
    ASSERT_NE(dialog.bookTable(), nullptr);
    PronunciationTable& global = *dialog.globalTable();
    PronunciationTable& book = *dialog.bookTable();

    // Three rules typed in, the last moved to the top, one removed.
    for (const auto& [pattern, replacement] :
        {std::pair {u"Dr."_s, u"Doctor"_s}, {u"um"_s, QString()}, std::pair {u"(\\d+)C"_s, u"\\1 degrees"_s}}) {
        global.addRule();
        Type(global, global.currentRow(), 0, pattern);
        Type(global, global.currentRow(), 1, replacement);
    }
    SetKind(global, 2, 2);
    global.setCurrentCell(2, 0);
    global.moveCurrentRule(-1);
    global.moveCurrentRule(-1);
    global.moveCurrentRule(-1); // already at the top
    global.setCurrentCell(2, 0);
    global.removeCurrentRule();
    book.addRule();
    Type(book, 0, 0, u"Siobhan"_s);
    Type(book, 0, 1, u"Shivawn"_s);
    SetKind(book, 0, 1);

    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(u'\n').toStdString();
    QString error;
    const auto rules = PronunciationFiles::rulesForBook(doc->DataFilePath(), doc->CurrentBook()->bk_title, &error);
    ASSERT_TRUE(rules.has_value()) << error.toStdString();
    EXPECT_EQ(rules->rules(),
        (std::vector<PronunciationRule> {{u"Siobhan"_s, u"Shivawn"_s, Kind::WordCaseSensitive},
            {u"(\\d+)C"_s, u"\\1 degrees"_s, Kind::Regex}, {u"Dr."_s, u"Doctor"_s, Kind::Word}}));

    // Opened again, the dialog shows what was saved.
    PronunciationDialog again(*doc);
    EXPECT_EQ(again.globalTable()->rules().size(), 2u);
    EXPECT_EQ(again.bookTable()->rules().front().pattern, u"Siobhan"_s);
}

TEST_F(PronunciationDialogTest, ABadRuleKeepsTheDialogOpenAndWritesNothing)
{
    MakeBook(1);
    const QString bookFile = PronunciationFiles::bookFile(doc->DataFilePath(), doc->CurrentBook()->bk_title);
    PronunciationDialog dialog(*doc);
    dialog.bookTable()->addRule();
    Type(*dialog.bookTable(), 0, 0, u"Ok"_s);
    dialog.globalTable()->addRule();
    Type(*dialog.globalTable(), 0, 0, u"(unclosed"_s);
    SetKind(*dialog.globalTable(), 0, 2);
    dialog.open();
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts().front().contains(u"(unclosed"_s)) << prompt.Texts().front().toStdString();
    EXPECT_FALSE(QFile::exists(PronunciationFiles::globalFile()));
    EXPECT_FALSE(QFile::exists(bookFile));
    dialog.reject();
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
    prompt.QueuePath(good);
    Click(dialog, "importRules");
    EXPECT_EQ(dialog.globalTable()->rules().size(), 2u);
    prompt.QueuePath(bad);
    Click(dialog, "importRules");
    EXPECT_EQ(dialog.globalTable()->rules().size(), 2u);
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts().front().contains(u"line 2"_s)) << prompt.Texts().front().toStdString();
    prompt.QueuePath(out);
    Click(dialog, "exportRules");
    EXPECT_EQ(FileBytes(out),
        QByteArray("# pattern\treplacement\tkind (word, word-case or regex)\nNASA\tnassa\tword-case\nkm\tkilometres\t"
                   "word\n"));
}

TEST_F(PronunciationDialogTest, RenamingABookTakesItsRulesAlong)
{
    MakeBook(1);
    const QString title = doc->CurrentBook()->bk_title;
    const QString before = PronunciationFiles::bookFile(doc->DataFilePath(), title);
    ASSERT_TRUE(PronunciationRules::fromRules({{u"a"_s, u"b"_s}}, nullptr)->save(before, nullptr));
    ASSERT_TRUE(PronunciationFiles::renameBook(doc->DataFilePath(), title, u"Moby Dick"_s));
    EXPECT_FALSE(QFile::exists(before));
    QString error;
    const auto rules = PronunciationFiles::rulesForBook(doc->DataFilePath(), u"Moby Dick"_s, &error);
    ASSERT_TRUE(rules.has_value());
    EXPECT_EQ(rules->rules().size(), 1u);
}

} // namespace
