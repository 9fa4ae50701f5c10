#include "gui/dialogs/FolderDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

FolderDialog::FolderDialog(const QString& folder, QWidget* parent)
    : QFileDialog(parent)
    , m_currentDirectory(QDir::currentPath())
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setWindowTitle(tr("Choose folder"));
    setLabelText(QFileDialog::Accept, tr("OK"));

    const QFileInfo start(folder);
    if (!folder.isEmpty() && start.isDir())
        setDirectory(start.absoluteFilePath());
    else if (!folder.isEmpty() && start.absoluteDir().exists())
        setDirectory(start.absolutePath());

    // Only folders are chosen here: no file name box and no file types.
    for (const char* name : {"fileNameEdit", "fileNameLabel", "fileTypeCombo", "fileTypeLabel"}) {
        if (QWidget* part = findChild<QWidget*>(QLatin1String(name)))
            part->hide();
    }
}

QString FolderDialog::chosenFolder() const
{
    const QString shown = directory().absolutePath();
    const QStringList selected = selectedFiles();
    if (!selected.isEmpty()) {
        const QFileInfo choice(selected.constFirst());
        if (choice.isDir())
            return QDir::cleanPath(choice.absoluteFilePath());
    }
    return QDir::cleanPath(shown);
}

void FolderDialog::accept()
{
    const QString folder = chosenFolder();
    QDialog::accept();
    emit folderChosen(folder);
}

void FolderDialog::done(int result)
{
    // The dialog never moves the current directory, but callers that keep
    // relative paths must find it where it was, so it is put back regardless.
    QDir::setCurrent(m_currentDirectory);
    QFileDialog::done(result);
}
