/*
 * Lists the given voice names with their tips and reports the chosen row; Remove or activating an
 * item accepts, and Cancel rejects.
 */
#include "gui/voice/RemoveVoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RemoveVoiceDialog::RemoveVoiceDialog(const QStringList& names, const QStringList& tips, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"removeVoiceDialog"_s);
    setWindowTitle(tr("Remove Voice"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("&Installed neural voices:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"voiceList"_s);
    m_list->setAccessibleName(tr("Installed neural voices"));
    label->setBuddy(m_list);
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(names.at(i), m_list);
        // QStringList::value gives an empty tip when tips is shorter than names.
        item->setToolTip(tips.value(i));
    }
    // Selects the first voice; with no names there is no row, and chosenIndex returns -1.
    m_list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* remove = buttons->addButton(tr("&Remove"), QDialogButtonBox::AcceptRole);
    remove->setObjectName(u"removeButton"_s);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"cancelButton"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

RemoveVoiceDialog::~RemoveVoiceDialog() = default;

int RemoveVoiceDialog::chosenIndex() const
{
    // Rows are added in the order of names, so the row number is also the index into names.
    return m_list->currentRow();
}
