/*
 * Checks the library file after the document has read it. A damaged, partly read file is copied
 * aside with a message. A file that exists but could not be read gets a choice: restore a backup,
 * start a new library, or quit. When an environment variable is set to 1, it writes messages to
 * stderr and asks to quit instead of asking the user. A failed or cancelled restore shows the
 * choice again while no library is loaded and the file still exists.
 */
#include "gui/library/LibraryRecovery.h"

#include "gui/dialogs/RestoreLibraryDialog.h"
#include "library/Document.h"
#include "library/LibraryBackups.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

using namespace Qt::StringLiterals;

LibraryRecovery::LibraryRecovery(Document& document, QWidget* window)
    : QObject(window)
    , m_document(document)
    , m_window(window)
    , m_nonInteractive(qEnvironmentVariable("QUILLOMAT_NONINTERACTIVE") == u"1"_s)
{
    // The desktop program keeps the original at once after reading; this is
    // for the rare file kept only when it was written.
    connect(&m_document, &Document::dataFileKeptAside, this,
        [this](const QString& dataFile, const QString& copy, const QString& why) {
            // An information message rather than a warning: the original content is already safe
            // in the copy.
            showMessage(tr("The library file %1 was not read completely (%2). Before it was saved, its original "
                           "content was kept in %3.")
                            .arg(dataFile, why, copy),
                false);
        });
}

LibraryRecovery::~LibraryRecovery() = default;

void LibraryRecovery::checkAfterRead()
{
    // No report means nothing was read yet, so there is nothing to check.
    const std::optional<DataFileReport>& report = m_document.dataFileReport();
    if (!report)
        return;
    const QString path = m_document.dataFilePath();
    // A damaged file still gives some books, so no choice is offered. The user is only told
    // whether a copy could be kept, and without a copy the library is not saved over the file.
    if (report->status == DataFileReport::Status::Damaged) {
        QString error;
        const std::optional<QString> copy = m_document.keepUnreadFileAside(&error);
        if (copy) {
            showMessage(tr("The library file %1 was not read completely: %2.\n\nThe books that could be read are "
                           "shown. The file as it was is kept in %3.")
                            .arg(path, report->describe(), *copy),
                true);
        } else {
            showMessage(tr("The library file %1 was not read completely: %2.\n\nA copy of it could not be kept "
                           "(%3), so the library is not saved over it.")
                            .arg(path, report->describe(), error),
                true);
        }
        return;
    }
    // A file that does not exist is not a failure: the program starts with an empty library.
    if (!report->wasRead() && QFileInfo::exists(path))
        offerWaysOut();
}

void LibraryRecovery::offerWaysOut()
{
    const QString path = m_document.dataFilePath();
    // Without a user to ask, the only way out that saves nothing over the file is to quit.
    if (m_nonInteractive) {
        showMessage(
            tr("The library file %1 cannot be read, so Quillomat does not save anything over it.").arg(path), true);
        emit quitRequested();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Library File Cannot Be Read"),
        tr("The library file %1 cannot be read, so Quillomat does not save anything over it.\n\n"
           "You can restore a backup of the library, start a new library (the file is kept beside it as it is), "
           "or quit.")
            .arg(path),
        QMessageBox::NoButton, m_window);
    box->setObjectName(u"libraryRecoveryBox"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* restore = box->addButton(tr("&Restore from Backup…"), QMessageBox::AcceptRole);
    restore->setObjectName(u"restoreButton"_s);
    // Without backups, Restore is disabled and Quit becomes the default button.
    restore->setEnabled(LibraryBackups(path).hasBackups());
    QPushButton* fresh = box->addButton(tr("Start &New Library"), QMessageBox::DestructiveRole);
    fresh->setObjectName(u"newLibraryButton"_s);
    QPushButton* quit = box->addButton(tr("&Quit"), QMessageBox::RejectRole);
    quit->setObjectName(u"quitButton"_s);
    box->setDefaultButton(restore->isEnabled() ? restore : quit);
    // Escape counts as Quit, which emits quitRequested in the handler below.
    box->setEscapeButton(quit);
    m_choice = box;
    // The handler compares the clicked button with the captured ones. Any button other than
    // Restore or New, including Escape, means quit.
    connect(box, &QMessageBox::finished, this, [this, box, restore, fresh] {
        QAbstractButton* clicked = box->clickedButton();
        if (clicked == restore) {
            restoreFromBackup();
        } else if (clicked == fresh) {
            QString error;
            // After a new library starts, a book and a chapter are added so the user has something
            // to edit.
            if (m_document.startNewLibrary(&error)) {
                m_document.onNewBook();
                m_document.appendNewChapter();
            } else {
                showMessage(tr("A new library could not be started: %1").arg(error), true);
            }
        } else {
            emit quitRequested();
        }
    });
    // open() returns at once and the box is modal to the window. The choice is handled only in the
    // finished handler.
    box->open();
}

void LibraryRecovery::restoreFromBackup()
{
    auto* dialog = new RestoreLibraryDialog(LibraryBackups(m_document.dataFilePath()).list(), m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        const QString chosen = dialog->chosenPath();
        // If the dialog is cancelled or nothing is chosen and there is still no library, the
        // choice box comes back.
        if (result == QDialog::Accepted && !chosen.isEmpty())
            restore(chosen);
        else if (!m_document.isLibraryLoaded() && QFileInfo::exists(m_document.dataFilePath()))
            offerWaysOut(); // still nothing to work on
    });
    dialog->open();
}

void LibraryRecovery::restore(const QString& backup)
{
    QString error;
    // A failed restore is reported, then the user chooses again while the library is still
    // unloaded.
    if (!m_document.restoreLibrary(backup, &error)) {
        showMessage(tr("The library was not restored: %1").arg(error), true);
        if (!m_document.isLibraryLoaded() && QFileInfo::exists(m_document.dataFilePath()))
            offerWaysOut();
    }
}

void LibraryRecovery::showMessage(const QString& text, bool warning)
{
    if (m_nonInteractive) {
        // The flush makes the message appear at once, even if quitRequested follows and the
        // program ends.
        std::fprintf(stderr, "Quillomat: %s\n", qPrintable(text));
        std::fflush(stderr);
        return;
    }
    auto* box = new QMessageBox(
        warning ? QMessageBox::Warning : QMessageBox::Information, u"Quillomat"_s, text, QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
