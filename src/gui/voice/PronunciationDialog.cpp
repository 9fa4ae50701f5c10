/*
 * Edits pronunciation rules in up to three tabs: rules for every book, rules for the current book
 * when there is one with a non-empty title, and the read-only built-in chapter-number rules with
 * their on/off switch. loadRules fills the editable tables from their files and keeps copies as
 * the saved state. hasChanges compares the tables and the switch against that state, and reject
 * uses it to ask about saving. accept checks each table through checkedRules, stores the switch,
 * writes the files, and only on full success refreshes the saved copies and closes; import, export
 * and Listen act on the current editable table.
 */
#include "gui/voice/PronunciationDialog.h"

#include "base/Prompt.h"
#include "gui/voice/PronunciationTable.h"
#include "gui/voice/SpeechProblems.h"
#include "library/Document.h"
#include "library/HeadingNumberRules.h"
#include "library/PronunciationFiles.h"
#include "render/VoiceEngine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString ruleFileFilter()
{
    return QCoreApplication::translate("PronunciationDialog", "Pronunciation rules (*.tsv);;All files (*)");
}

// What Listen says for a rule: its pattern, or for a regular expression its
// replacement without group references.
QString exampleOf(const PronunciationRule& rule)
{
    if (rule.kind != PronunciationRule::Kind::Regex)
        return rule.pattern;
    QString example = rule.replacement;
    // The pattern matches a backslash followed by one digit, so a replacement such as "\1 point
    // \2" is spoken as " point ".
    example.remove(QRegularExpression(u"\\\\\\d"_s));
    return example;
}

} // namespace

PronunciationDialog::PronunciationDialog(Document& document, QWidget* parent)
    : QDialog(parent)
    , m_document(document)
{
    setWindowTitle(tr("Pronunciation"));
    // An empty or missing title leaves m_bookTitle empty, and then no book tab is built.
    if (const Book* book = m_document.currentBook())
        m_bookTitle = book->bk_title;

    m_tabs = new QTabWidget(this);
    m_globalTable = new PronunciationTable(this);
    m_globalTable->setObjectName(u"globalRules"_s);
    m_globalTable->setAccessibleName(tr("Rules for every book"));
    m_tabs->addTab(
        buildPage(m_globalTable, tr("These rules apply to every book, after the book's own.")), tr("&Every Book"));
    if (!m_bookTitle.isEmpty()) {
        m_bookTable = new PronunciationTable(this);
        m_bookTable->setObjectName(u"bookRules"_s);
        m_bookTable->setAccessibleName(tr("Rules for the book %1").arg(m_bookTitle));
        m_tabs->addTab(buildPage(m_bookTable,
                           tr("These rules apply to \u201C%1\u201D only, before the rules for every "
                              "book.")
                               .arg(m_bookTitle)),
            tr("This &Book"));
        // The book tab is index 1 here, so the dialog opens on the current book's rules.
        m_tabs->setCurrentIndex(1);
    }
    // The built-in tab comes last, at index 1 without a book tab and index 2 with one;
    // currentTable relies on this order.
    m_tabs->addTab(buildBuiltInPage(), tr("B&uilt-in"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PronunciationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PronunciationDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    resize(640, 420);
    loadRules();
}

QWidget* PronunciationDialog::buildPage(PronunciationTable* table, const QString& explanation)
{
    auto* page = new QWidget(m_tabs);
    auto* label = new QLabel(explanation + u' '
            + tr("A rule says a whole word or phrase (or what a regular expression finds) the way you write it; "
                 "espeak-ng phonemes go in [[double brackets]]."),
        page);
    label->setWordWrap(true);
    label->setBuddy(table);

    auto* side = new QVBoxLayout;
    // The handler is either a lambda or a member function pointer; both are connected with this
    // dialog as context.
    const auto addButton = [&](const QString& text, const QString& name, auto handler) {
        auto* button = new QPushButton(text, page);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, handler);
        side->addWidget(button);
    };
    addButton(tr("&Add"), u"addRule"_s, [table] { table->addRule(); });
    addButton(tr("&Remove"), u"removeRule"_s, [table] { table->removeCurrentRule(); });
    addButton(tr("Move &Up"), u"moveRuleUp"_s, [table] { table->moveCurrentRule(-1); });
    addButton(tr("Move &Down"), u"moveRuleDown"_s, [table] { table->moveCurrentRule(1); });
    addButton(tr("&Listen"), u"listen"_s, &PronunciationDialog::listen);
    side->addStretch();
    addButton(tr("&Import…"), u"importRules"_s, &PronunciationDialog::importRules);
    addButton(tr("E&xport…"), u"exportRules"_s, &PronunciationDialog::exportRules);

    auto* row = new QHBoxLayout;
    row->addWidget(table, 1);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addLayout(row);
    return page;
}

QWidget* PronunciationDialog::buildBuiltInPage()
{
    auto* page = new QWidget(m_tabs);
    m_headingNumbers = new QCheckBox(tr("Speak &chapter numbers as numbers"), page);
    m_headingNumbers->setObjectName(u"headingNumbers"_s);
    m_headingNumbers->setChecked(HeadingNumberRules::enabled());
    auto* label = new QLabel(tr("When the first line of a chapter is \u201CChapter\u201D, \u201CBook\u201D, "
                                "\u201CPart\u201D, \u201CCanto\u201D, \u201CVolume\u201D, \u201CAct\u201D or "
                                "\u201CScene\u201D with a Roman numeral, or a Roman numeral alone, these rules say "
                                "the number (\u201CChapter XII\u201D is read \u201CChapter twelve\u201D). They "
                                "come after your own rules; the text stays as it is written."),
        page);
    label->setWordWrap(true);
    m_builtInTable = new PronunciationTable(page);
    m_builtInTable->setObjectName(u"builtInRules"_s);
    m_builtInTable->setAccessibleName(tr("Built-in rules"));
    m_builtInTable->setReadOnly(true);
    // Hundreds of rows: filled when first shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this, page](int index) {
        if (m_tabs->widget(index) == page && m_builtInTable->rowCount() == 0)
            m_builtInTable->setRules(HeadingNumberRules::rules());
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(m_headingNumbers);
    layout->addWidget(m_builtInTable, 1);
    return page;
}

PronunciationTable* PronunciationDialog::currentTable() const
{
    // Any tab other than the book tab yields the global table; the built-in page has no buttons
    // that would call this.
    return m_tabs->currentIndex() == 1 && m_bookTable ? m_bookTable : m_globalTable;
}

void PronunciationDialog::loadRules()
{
    QString error;
    // A bad file is shown as it is, so that its rules can be mended here.
    const auto load = [&](PronunciationTable* table, const QString& path) {
        if (!QFile::exists(path))
            return;
        std::optional<PronunciationRules> rules = PronunciationRules::load(path, &error);
        if (rules)
            table->setRules(rules->rules());
        else
            m_document.prompt().message(error, tr("Pronunciation"), PromptIcon::Warning);
    };
    load(m_globalTable, PronunciationFiles::globalFile());
    if (m_bookTable)
        load(m_bookTable, PronunciationFiles::bookFile(m_document.dataFilePath(), m_bookTitle));
    // The saved copies are taken from the tables, not the files, so hasChanges starts out false
    // whatever was loaded.
    m_savedGlobal = m_globalTable->rules();
    if (m_bookTable)
        m_savedBook = m_bookTable->rules();
}

bool PronunciationDialog::hasChanges() const
{
    // The switch counts as a change when it differs from the stored setting, not from a copy taken
    // at load.
    return m_globalTable->rules() != m_savedGlobal || (m_bookTable && m_bookTable->rules() != m_savedBook)
        || m_headingNumbers->isChecked() != HeadingNumberRules::enabled();
}

void PronunciationDialog::reject()
{
    if (hasChanges()) {
        // Save goes through accept, which may refuse, so every branch except Discard returns and
        // leaves the dialog open.
        switch (m_document.prompt().askSaveChanges(
            tr("The pronunciation rules have been changed. Do you want to save the changes?"), tr("Pronunciation"))) {
        case SaveChoice::Save:
            accept(); // stays open when a rule is bad or the file cannot be written
            return;
        case SaveChoice::Cancel:
            return;
        case SaveChoice::Discard:
            break;
        }
    }
    QDialog::reject();
}

std::optional<PronunciationRules> PronunciationDialog::checkedRules(PronunciationTable* table)
{
    QString error;
    std::optional<PronunciationRules> rules = PronunciationRules::fromRules(table->rules(), &error);
    if (!rules) {
        // The table sits in its page's layout, so its parent widget is the tab page to switch to
        // before naming the bad rule.
        m_tabs->setCurrentWidget(table->parentWidget());
        m_document.prompt().message(error, tr("Pronunciation"), PromptIcon::Warning);
    }
    return rules;
}

void PronunciationDialog::accept()
{
    const std::optional<PronunciationRules> global = checkedRules(m_globalTable);
    if (!global)
        return;
    std::optional<PronunciationRules> book;
    // Without a book tab, book stays empty and only the global file is written below.
    if (m_bookTable && !(book = checkedRules(m_bookTable)))
        return;
    QString error;
    const QString bookFile = PronunciationFiles::bookFile(m_document.dataFilePath(), m_bookTitle);
    // An empty list that never had a file gets none.
    const auto save = [&error](const PronunciationRules& rules, const QString& path) {
        // An empty list whose file already exists is still saved, which empties the file.
        return (rules.isEmpty() && !QFile::exists(path)) || rules.save(path, &error);
    };
    // The switch is stored before any file is written, so a later file failure leaves it stored
    // while the dialog stays open, and hasChanges no longer counts it.
    if (!HeadingNumberRules::setEnabled(m_headingNumbers->isChecked()))
        error = tr("the choice for chapter numbers could not be stored in the profile.");
    // Checks short-circuit in order: a switch failure skips both files, and a failed global file
    // skips the book file.
    if (!error.isEmpty() || !save(*global, PronunciationFiles::globalFile()) || (book && !save(*book, bookFile))) {
        m_document.prompt().message(
            tr("The pronunciation rules could not be saved: %1").arg(error), tr("Pronunciation"), PromptIcon::Error);
        return;
    }
    // Refreshing the saved copies makes hasChanges false again after a successful save.
    m_savedGlobal = m_globalTable->rules();
    if (m_bookTable)
        m_savedBook = m_bookTable->rules();
    QDialog::accept();
}

void PronunciationDialog::importRules()
{
    const std::optional<QString> path
        = m_document.prompt().openFile({tr("Import Pronunciation Rules"), QString(), ruleFileFilter(), u"tsv"_s});
    if (!path)
        return;
    QString error;
    const std::optional<PronunciationRules> rules = PronunciationRules::load(*path, &error);
    if (!rules) {
        m_document.prompt().message(error, tr("Pronunciation"), PromptIcon::Warning);
        return;
    }
    // The imported rules replace every row of the current table rather than being added, and count
    // as a change until saved.
    currentTable()->setRules(rules->rules());
}

void PronunciationDialog::exportRules()
{
    // Bad rules are refused before any file is chosen; checkedRules has already switched tabs and
    // named the bad rule.
    const std::optional<PronunciationRules> rules = checkedRules(currentTable());
    if (!rules)
        return;
    const std::optional<QString> path = m_document.prompt().saveFile(
        {tr("Export Pronunciation Rules"), u"pronunciation.tsv"_s, ruleFileFilter(), u"tsv"_s});
    QString error;
    // No path means the export was dismissed, and nothing is written.
    if (path && !rules->save(*path, &error)) {
        m_document.prompt().message(
            tr("The pronunciation rules could not be saved: %1").arg(error), tr("Pronunciation"), PromptIcon::Error);
    }
}

void PronunciationDialog::listen()
{
    PronunciationTable* table = currentTable();
    VoiceEngine* engine = VoiceEngine::ofDocument(m_document);
    // Listen needs both an engine for the document and a selected row.
    if (engine == nullptr || table->currentRow() < 0)
        return;
    std::optional<PronunciationRules> rules = checkedRules(table);
    if (!rules)
        return;
    // The engine is stopped first and then given the table's unsaved rules, so the example is
    // spoken with the rules as currently edited; those rules stay set on the engine afterwards.
    engine->stop();
    engine->setPronunciationRules(*rules);
    // The current row indexes the rule list directly, since rules() returns one entry per row in
    // row order.
    reportSpeechResult(m_document.prompt(), engine->speak(exampleOf(table->rules()[size_t(table->currentRow())])));
}
