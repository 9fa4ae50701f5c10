/*
 * Shows the library backups handed in and reports which one the user picked. Each backup becomes
 * one row: its time in the locale's long format, then its book and chapter counts aligned right,
 * with its path as the first column's tooltip. Rows are added in the vector's order, so chosenPath
 * can turn the current row's index straight back into an element of m_backups. The first row is
 * preselected, and Restore is enabled only when there is at least one backup.
 */
#include "gui/dialogs/RestoreLibraryDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RestoreLibraryDialog::RestoreLibraryDialog(std::vector<LibraryBackup> backups, QWidget* parent)
    : QDialog(parent)
    , m_backups(std::move(backups))
{
    setObjectName(u"restoreLibraryDialog"_s);
    setWindowTitle(tr("Restore Library from Backup"));
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(tr("The library is replaced by the backup you choose. The library as it is now "
                                      "is kept as a backup first, so this can be undone the same way."),
        this);
    explanation->setWordWrap(true);
    auto* label = new QLabel(tr("&Backups, newest first:"), this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(u"backupList"_s);
    m_list->setAccessibleName(tr("Backups"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({tr("Kept"), tr("Books"), tr("Chapters")});
    label->setBuddy(m_list);
    const QLocale locale;
    // Row i is backup i. chosenPath depends on this, so the list must not be sorted or have rows
    // inserted.
    for (const LibraryBackup& backup : m_backups) {
        auto* item = new QTreeWidgetItem(m_list,
            {locale.toString(backup.time, QLocale::LongFormat), locale.toString(backup.books),
                locale.toString(backup.chapters)});
        item->setToolTip(0, backup.path);
        item->setTextAlignment(1, Qt::AlignRight);
        item->setTextAlignment(2, Qt::AlignRight);
    }
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Pressing Restore at once picks the first backup in the list.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* restore = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(u"restoreButton"_s);
    // With no backups there is nothing to restore, and chosenPath would give an empty string.
    restore->setEnabled(!m_backups.empty());
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"cancelButton"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row accepts the dialog just as Restore does. With no rows this signal cannot
    // fire.
    connect(m_list, &QTreeWidget::itemActivated, this, &QDialog::accept);
    layout->addWidget(explanation);
    layout->addWidget(label);
    layout->addWidget(m_list);
    if (m_backups.empty()) {
        auto* none = new QLabel(tr("There are no backups yet: one is kept when the library is first saved in a "
                                   "session."),
            this);
        none->setWordWrap(true);
        layout->addWidget(none);
    }
    layout->addWidget(buttons);
    resize(520, 360);
}

RestoreLibraryDialog::~RestoreLibraryDialog() = default;

QString RestoreLibraryDialog::chosenPath() const
{
    // indexOfTopLevelItem gives -1 when no item is current, and the bounds check turns that into
    // an empty path. With three backups and row 2 current, the result is m_backups[2].path.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    return row >= 0 && std::size_t(row) < m_backups.size() ? m_backups[std::size_t(row)].path : QString();
}
