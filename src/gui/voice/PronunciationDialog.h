#pragma once

#include "library/PronunciationRules.h"

#include <QDialog>

#include <optional>
#include <vector>

class Document;
class PronunciationTable;
class QCheckBox;
class QTabWidget;

// Preferences → Pronunciation: the rules for every book and the current
// book's own, each as a table to edit in place, with import and export of rule
// files and Listen for the current row, and the built-in rules for chapter
// numbers, shown as they are and switched on or off. Save checks every rule
// first and keeps the dialog open on a bad one, naming it.
class PronunciationDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PronunciationDialog)

public:
    explicit PronunciationDialog(Document& document, QWidget* parent = nullptr);

    PronunciationTable* globalTable() const { return m_globalTable; }
    // Null when no book is selected.
    PronunciationTable* bookTable() const { return m_bookTable; }
    PronunciationTable* builtInTable() const { return m_builtInTable; }
    QCheckBox* headingNumbersBox() const { return m_headingNumbers; }

    void accept() override;
    // Leaving with changes asks whether to save them, discard them or stay.
    void reject() override;
    // True when a list differs from what was loaded or last saved.
    bool hasChanges() const;

private:
    QWidget* buildPage(PronunciationTable* table, const QString& explanation);
    QWidget* buildBuiltInPage();
    PronunciationTable* currentTable() const;
    void loadRules();
    // The table's rules when every one is good; otherwise says which is not.
    std::optional<PronunciationRules> checkedRules(PronunciationTable* table);
    void importRules();
    void exportRules();
    void listen();

    Document& m_document;
    QString m_bookTitle;
    QTabWidget* m_tabs = nullptr;
    PronunciationTable* m_globalTable = nullptr;
    PronunciationTable* m_bookTable = nullptr;
    std::vector<PronunciationRule> m_savedGlobal;
    std::vector<PronunciationRule> m_savedBook;
    PronunciationTable* m_builtInTable = nullptr;
    QCheckBox* m_headingNumbers = nullptr;
};
