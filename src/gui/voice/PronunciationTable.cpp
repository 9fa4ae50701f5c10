/*
 * Shows pronunciation rules as rows of three cells: pattern, replacement and kind. The kind cell
 * keeps the kind's index in kKinds under Qt::UserRole and its translated name as text. insertRule
 * and ruleAt convert between a rule and a row, and the list, add, remove and move operations are
 * built on them. A delegate edits the kind column with a list of the names in the same order, and
 * setReadOnly turns editing off while remembering the previous edit triggers.
 */
#include "gui/voice/PronunciationTable.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <algorithm>
#include <iterator>

namespace {

enum Column { PatternColumn, ReplacementColumn, KindColumn };

// The order here must match kindNames, since one index selects both a kind and its name.
const PronunciationRule::Kind kKinds[] = {
    PronunciationRule::Kind::Word,
    PronunciationRule::Kind::WordCaseSensitive,
    PronunciationRule::Kind::Regex,
};

int kindIndex(PronunciationRule::Kind kind)
{
    // A kind missing from the list gives 3, the array's size, which setKindAt rejects and leaves
    // the cell blank.
    return int(std::find(std::begin(kKinds), std::end(kKinds), kind) - std::begin(kKinds));
}

// The Kind cell is a plain item showing the kind's name (so the cell reads as
// that name to a screen reader); editing it opens a list of the kinds, which
// takes the focus like any other editor.
class KindDelegate final : public QStyledItemDelegate
{
public:
    KindDelegate(QStringList names, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_names(std::move(names))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* list = new QComboBox(parent);
        list->addItems(m_names);
        list->setAccessibleName(PronunciationTable::tr("Kind of rule %1").arg(index.row() + 1));
        return list;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor))
            list->setCurrentIndex(index.data(Qt::UserRole).toInt());
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (const auto* list = qobject_cast<QComboBox*>(editor)) {
            // currentIndex is -1 when nothing is chosen; clamping it to 0 stores "Whole word"
            // rather than an invalid index.
            const int kind = std::max(list->currentIndex(), 0);
            model->setData(index, kind, Qt::UserRole);
            model->setData(index, m_names.value(kind), Qt::DisplayRole);
        }
    }

private:
    QStringList m_names;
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
    // Wide enough for the list that edits the kind.
    horizontalHeader()->setSectionResizeMode(KindColumn, QHeaderView::Fixed);
    // A temporary combo box holding every name measures the width the kind editor needs.
    QComboBox measure;
    measure.addItems(kindNames());
    setColumnWidth(KindColumn, measure.sizeHint().width());
    setItemDelegateForColumn(KindColumn, new KindDelegate(kindNames(), this));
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
    setItem(row, KindColumn, new QTableWidgetItem);
    setKindAt(row, kindIndex(rule.kind));
}

void PronunciationTable::setKindAt(int row, int kind)
{
    QTableWidgetItem* cell = item(row, KindColumn);
    if (cell == nullptr || kind < 0 || kind >= int(std::size(kKinds)))
        return;
    cell->setData(Qt::UserRole, kind);
    cell->setText(kindNames().value(kind));
}

PronunciationRule PronunciationTable::ruleAt(int row) const
{
    PronunciationRule rule;
    if (const QTableWidgetItem* pattern = item(row, PatternColumn))
        rule.pattern = pattern->text();
    if (const QTableWidgetItem* replacement = item(row, ReplacementColumn))
        rule.replacement = replacement->text();
    if (const QTableWidgetItem* kind = item(row, KindColumn))
        rule.kind = kKinds[std::clamp(kind->data(Qt::UserRole).toInt(), 0, int(std::size(kKinds)) - 1)];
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
    // Clearing first makes this a replacement, not an append; rows then follow the vector's order.
    setRowCount(0);
    for (const PronunciationRule& rule : rules)
        insertRule(rowCount(), rule);
}

void PronunciationTable::addRule()
{
    // With no current row the rule is appended; otherwise it goes just below, so a current row of
    // 2 inserts at 3.
    const int row = currentRow() < 0 ? rowCount() : currentRow() + 1;
    insertRule(row, {});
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
    if (rowCount() > 0)
        setCurrentCell(std::min(row, rowCount() - 1), PatternColumn);
}

void PronunciationTable::moveCurrentRule(int step)
{
    const int row = currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= rowCount())
        return;
    const PronunciationRule rule = ruleAt(row);
    const int column = currentColumn();
    removeRow(row);
    insertRule(target, rule);
    // A move is a remove followed by a re-insert at the target, so row 2 with step -1 lands at 1.
    // The column is kept, and -1 with no current column becomes 0.
    setCurrentCell(target, std::max(column, 0));
}

void PronunciationTable::setReadOnly(bool readOnly)
{
    // The triggers are saved only on the switch into read-only, so a second setReadOnly(true)
    // cannot overwrite them with NoEditTriggers.
    if (readOnly && !m_readOnly)
        m_editTriggers = editTriggers();
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : m_editTriggers);
    m_readOnly = readOnly;
}
