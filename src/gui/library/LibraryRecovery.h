#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class Document;

class QWidget;

// The desktop side of keeping the library file safe: tells the user when the
// file was not read completely (and where its original is kept), offers the
// ways out when it cannot be read at all, and runs Restore Library from
// Backup. Every dialog is opened with open() and carries on from its signals.
// Unattended, it writes its messages to standard error and quits rather than
// work without a library.
class LibraryRecovery final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibraryRecovery)

public:
    LibraryRecovery(Document& document, QWidget* window);
    ~LibraryRecovery() override;

    // After the library was first read: a file not read completely is kept
    // beside itself now and the user told; for a file that cannot be read,
    // the choice of restoring a backup, starting a new library or quitting.
    void checkAfterRead();
    // File > Restore Library from Backup…
    void restoreFromBackup();

    // The question shown for a file that cannot be read, while it is up.
    QMessageBox* pendingChoice() const { return m_choice; }

signals:
    // The user chose to quit rather than work without the library.
    void quitRequested();

private:
    void offerWaysOut();
    void restore(const QString& backup);
    void showMessage(const QString& text, bool warning);

    Document& m_document;
    QWidget* m_window;
    // Unattended runs (QUILLOMAT_NONINTERACTIVE=1): messages go to standard
    // error and the ways out are answered with Quit.
    bool m_nonInteractive = false;
    QPointer<QMessageBox> m_choice;
};
