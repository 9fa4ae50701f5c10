/*
 * Builds a form asking whether to delete files. For a chapter it shows each file's path read-only,
 * with a Yes box under it. For a book it asks two questions without paths. Both scopes create the
 * text box and the audio box, which choice() reads.
 */
#include "gui/dialogs/DeleteFilesDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* addLabel(QVBoxLayout* layout, const QString& text, const QString& name)
{
    // Word wrap keeps a long question from widening the dialog.
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

void addPath(QVBoxLayout* layout, const QString& path, const QString& name)
{
    // A read-only edit lets a long path be scrolled and selected but not changed; the minimum
    // width keeps most of it in view.
    auto* edit = new QLineEdit(path);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMinimumWidth(360);
    layout->addWidget(edit);
}

QCheckBox* addYes(QVBoxLayout* layout, const QString& name)
{
    // The free function has no tr(), so it translates in the class's context, the same one tr()
    // uses in the constructor.
    auto* box = new QCheckBox(QCoreApplication::translate("DeleteFilesDialog", "Yes"));
    box->setObjectName(name);
    box->setChecked(false);
    layout->addWidget(box);
    return box;
}

} // namespace

DeleteFilesDialog::DeleteFilesDialog(const DeleteFilesRequest& request, QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    switch (request.scope) {
    case DeleteFilesRequest::Scope::Chapter:
        setWindowTitle(tr("Delete Files Associated with the Chapter"));
        addLabel(layout, tr("Do you want to delete the  following text file?"), u"textFileQuestion"_s);
        addPath(layout, request.textFile, u"textFileEdit"_s);
        m_deleteText = addYes(layout, u"deleteTextCheck"_s);
        addLabel(layout, tr("Do you want to delete the  following audio file?"), u"audioFileQuestion"_s);
        addPath(layout, request.audioFile, u"audioFileEdit"_s);
        m_deleteAudio = addYes(layout, u"deleteAudioCheck"_s);
        break;
    case DeleteFilesRequest::Scope::Book:
        setWindowTitle(tr("Delete Files Associated with the Book?"));
        addLabel(layout, tr("Do you want to delete all the imported text files for this Book?"), u"textFileQuestion"_s);
        m_deleteText = addYes(layout, u"deleteTextCheck"_s);
        addLabel(
            layout, tr("Do you want to delete all the created audio files for this Book?"), u"audioFileQuestion"_s);
        m_deleteAudio = addYes(layout, u"deleteAudioCheck"_s);
        break;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

DeleteFilesChoice DeleteFilesDialog::choice() const
{
    // The text box's state comes first, then the audio box's.
    return DeleteFilesChoice {m_deleteText->isChecked(), m_deleteAudio->isChecked()};
}
