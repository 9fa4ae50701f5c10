/*
 * Edits pronunciation rules in a three-column table. Pattern and replacement are plain text items,
 * while the kind is a combo box set as a cell widget, whose index maps to a Kind through kKinds.
 * setRules rebuilds the rows through insertRule, and rules reads them back through ruleAt. Adding,
 * removing and moving act on the current row and leave a current cell set. setReadOnly switches
 * both the edit triggers and the kind combo of each row.
 */
#include "ui/PronunciationTable.h"

#include <QComboBox>
#include <QHeaderView>

namespace {

enum Column { PatternColumn, ReplacementColumn, KindColumn };

// The order must match kindNames(): a combo's index is a position in this array.
const PronunciationRule::Kind kKinds[] = {
    PronunciationRule::Kind::Word,
    PronunciationRule::Kind::WordCaseSensitive,
    PronunciationRule::Kind::Regex,
};

} // namespace

QStringList PronunciationTable::kindNames()
{
    return {tr("Whole word"), tr("Whole word, same case"), tr("Regular expression")};
}

PronunciationTable::PronunciationTable(QWidget* parent)
    : QTableWidget(0, 3, parent)
{
    setHorizontalHeaderLabels({tr("Pattern"), tr("Say Instead"), tr("Kind")});
    horizontalHeader()->setSectionResizeMode(PatternColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ReplacementColumn, QHeaderView::Stretch);
    // The kind is a combo box in the cell, which the header cannot measure.
    horizontalHeader()->setSectionResizeMode(KindColumn, QHeaderView::Fixed);
    // A throwaway combo holding the same names gives the width the cell combos need.
    QComboBox measure;
    measure.addItems(kindNames());
    setColumnWidth(KindColumn, measure.sizeHint().width());
    verticalHeader()->setVisible(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false); // Tab leaves the table for the buttons
}

void PronunciationTable::insertRule(int row, const PronunciationRule& rule)
{
    insertRow(row);
    setItem(row, PatternColumn, new QTableWidgetItem(rule.pattern));
    setItem(row, ReplacementColumn, new QTableWidgetItem(rule.replacement));
    auto* kind = new QComboBox(this);
    kind->addItems(kindNames());
    kind->setAccessibleName(tr("Kind of rule %1").arg(row + 1));
    // The offset of rule.kind in kKinds becomes the combo index; for example, Regex gives 2.
    kind->setCurrentIndex(int(std::find(std::begin(kKinds), std::end(kKinds), rule.kind) - std::begin(kKinds)));
    // New rows follow the current read-only state.
    kind->setEnabled(!m_readOnly);
    setCellWidget(row, KindColumn, kind);
}

PronunciationRule PronunciationTable::ruleAt(int row) const
{
    PronunciationRule rule;
    if (const QTableWidgetItem* pattern = item(row, PatternColumn))
        rule.pattern = pattern->text();
    if (const QTableWidgetItem* replacement = item(row, ReplacementColumn))
        rule.replacement = replacement->text();
    if (const auto* kind = qobject_cast<QComboBox*>(cellWidget(row, KindColumn)))
        rule.kind = kKinds[std::clamp(kind->currentIndex(), 0, 2)];
    return rule;
}

std::vector<PronunciationRule> PronunciationTable::rules() const
{
    std::vector<PronunciationRule> list;
    for (int row = 0; row < rowCount(); ++row)
        list.push_back(ruleAt(row));
    return list;
}

void PronunciationTable::setRules(const std::vector<PronunciationRule>& rules)
{
    setRowCount(0);
    for (const PronunciationRule& rule : rules)
        insertRule(rowCount(), rule);
}

void PronunciationTable::addRule()
{
    // Example: with row 2 current the new row goes in at 3; with no current row it is appended.
    const int row = currentRow() < 0 ? rowCount() : currentRow() + 1;
    insertRule(row, {});
    // The empty rule opens straight into editing its pattern cell.
    setCurrentCell(row, PatternColumn);
    setFocus();
    editItem(item(row, PatternColumn));
}

void PronunciationTable::removeCurrentRule()
{
    const int row = currentRow();
    if (row < 0)
        return;
    removeRow(row);
    // Example: removing row 4 of 5 leaves 4 rows, and the selection moves to row 3, the new last
    // row.
    if (rowCount() > 0)
        setCurrentCell(std::min(row, rowCount() - 1), PatternColumn);
}

void PronunciationTable::moveCurrentRule(int step)
{
    const int row = currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= rowCount())
        return;
    // The row is rebuilt from ruleAt rather than moved, so its kind combo is made afresh; a
    // current column of -1 becomes 0.
    const PronunciationRule rule = ruleAt(row);
    const int column = currentColumn();
    removeRow(row);
    insertRule(target, rule);
    setCurrentCell(target, std::max(column, 0));
}

void PronunciationTable::setReadOnly(bool readOnly)
{
    // The triggers are saved only on the change into read-only, so a second read-only call cannot
    // overwrite them with NoEditTriggers.
    if (readOnly && !m_readOnly)
        m_editTriggers = editTriggers();
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : m_editTriggers);
    m_readOnly = readOnly;
    for (int row = 0; row < rowCount(); ++row) {
        if (QWidget* kind = cellWidget(row, KindColumn))
            kind->setEnabled(!readOnly);
    }
}
