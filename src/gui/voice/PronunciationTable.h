#pragma once

#include "library/PronunciationRules.h"

#include <QTableWidget>

#include <vector>

// A list of pronunciation rules to edit in place: one row a rule, with its
// pattern, its replacement and its kind. Keeps whatever is typed; the dialog
// checks the rules when they are saved.
class PronunciationTable final : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PronunciationTable)

public:
    explicit PronunciationTable(QWidget* parent = nullptr);

    std::vector<PronunciationRule> rules() const;
    void setRules(const std::vector<PronunciationRule>& rules);

    // Adds an empty rule after the current one and starts editing its pattern.
    void addRule();
    void removeCurrentRule();
    // Moves the current rule up (-1) or down (+1).
    void moveCurrentRule(int step);
    // Sets the kind of the rule in `row` by its place in the Kind list.
    void setKindAt(int row, int kind);

    // Shows rules that cannot be changed here (the built-in ones).
    void setReadOnly(bool readOnly);

private:
    static QStringList kindNames();
    bool m_readOnly = false;
    EditTriggers m_editTriggers; // the table's own, while it is read-only
    void insertRule(int row, const PronunciationRule& rule);
    PronunciationRule ruleAt(int row) const;
};
