/*
 * Shows the program's prompts as Qt message boxes and file dialogs owned by the active window. A
 * flag read once at construction switches every method to an unattended path instead. That path
 * writes the prompt's kind and text to standard error through report() and returns the refusing
 * answer: false, Cancel, no path, no deletion choice, or a folder callback that never runs.
 * openWithDesktop is the exception: it reports and then answers true, as if the open had worked.
 */
#include "gui/shell/DialogPrompt.h"

#include "gui/dialogs/DeleteFilesDialog.h"
#include "gui/dialogs/FolderDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QMessageBox::Icon toBoxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString captionOrTitle(const QString& caption)
{
    // An empty caption falls back to the application name, so no box or report goes out without a
    // title.
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

} // namespace

// Only the exact value 1 counts; "true" or an unset variable leaves prompts interactive, and a
// later change to the environment is not seen.
DialogPrompt::DialogPrompt()
    : m_nonInteractive(qEnvironmentVariable("QUILLOMAT_NONINTERACTIVE") == u"1"_s)
{
}

QWidget* DialogPrompt::owner()
{
    // Null when no window of the program has focus; the dialogs are then top-level windows without
    // an owner.
    return QApplication::activeWindow();
}

void DialogPrompt::report(const QString& kind, const QString& text) const
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(kind), qPrintable(text));
    std::fflush(stderr);
}

void DialogPrompt::message(const QString& text, const QString& caption, PromptIcon icon)
{
    if (m_nonInteractive) {
        report(captionOrTitle(caption), text);
        return;
    }
    QMessageBox box(toBoxIcon(icon), captionOrTitle(caption), text, QMessageBox::Ok, owner());
    box.exec();
}

bool DialogPrompt::question(const QString& text, const QString& caption, PromptIcon icon)
{
    if (m_nonInteractive) {
        report(captionOrTitle(caption), text);
        return false;
    }
    QMessageBox box(toBoxIcon(icon), captionOrTitle(caption), text, QMessageBox::Yes | QMessageBox::No, owner());
    // No is the default, so pressing Enter does not confirm; closing the box also gives false,
    // since only Yes returns true.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice DialogPrompt::askSaveChanges(const QString& text, const QString& caption)
{
    if (m_nonInteractive) {
        report(captionOrTitle(caption), text);
        return SaveChoice::Cancel;
    }
    QMessageBox box(QMessageBox::Question, captionOrTitle(caption), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner());
    // Save is the default button; any other result than Save or Discard, closing the box included,
    // becomes Cancel.
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

std::optional<QString> DialogPrompt::openFile(const FileDialogRequest& request)
{
    if (m_nonInteractive) {
        report(u"Open"_s, request.title);
        return std::nullopt;
    }
    const QString path = QFileDialog::getOpenFileName(owner(), request.title, request.initialPath, request.filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> DialogPrompt::saveFile(const FileDialogRequest& request)
{
    if (m_nonInteractive) {
        report(u"Save"_s, request.title);
        return std::nullopt;
    }
    // An instance dialog rather than the static call, so that a default suffix and a preselected
    // name can be set.
    QFileDialog dialog(owner(), request.title, request.initialPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // With an initial path of a folder plus a file name, only the name part is preselected; a path
    // naming an existing folder preselects nothing.
    const QFileInfo initial(request.initialPath);
    if (!request.initialPath.isEmpty() && !initial.isDir())
        dialog.selectFile(initial.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void DialogPrompt::chooseFolder(
    const QString& title, const QString& initialFolder, QObject* context, std::function<void(const QString&)> chosen)
{
    if (m_nonInteractive) {
        report(u"Folder"_s, title);
        return;
    }
    // The program's own folder chooser, the same behind every "Browse..." button.
    auto* dialog = new FolderDialog(initialFolder, owner());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The receiver may be gone by the time the user answers; the connection then goes with it.
    QObject::connect(dialog, &FolderDialog::folderChosen, context, [chosen = std::move(chosen)](const QString& folder) {
        if (!folder.isEmpty() && chosen)
            chosen(folder);
    });
    // open() returns at once; the answer arrives later through folderChosen, and an empty folder
    // or an empty callback is ignored.
    dialog->open();
}

bool DialogPrompt::openWithDesktop(const QString& pathOrUrl)
{
    // Input with no scheme is taken as a local file path and becomes a file URL; input that has a
    // scheme keeps it.
    QUrl url = QUrl::fromUserInput(pathOrUrl, QString(), QUrl::AssumeLocalFile);
    if (m_nonInteractive) {
        report(u"Open with desktop"_s, url.toString());
        return true;
    }
    return QDesktopServices::openUrl(url);
}

std::optional<DeleteFilesChoice> DialogPrompt::askDeleteFiles(const DeleteFilesRequest& request)
{
    if (m_nonInteractive) {
        report(u"Delete files"_s, request.textFile + u' ' + request.audioFile);
        return std::nullopt;
    }
    DeleteFilesDialog dialog(request, owner());
    // The choice is read while the stack dialog still exists; a rejected dialog gives no choice.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}
