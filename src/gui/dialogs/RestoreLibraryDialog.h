#pragma once

#include "library/LibraryBackups.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

// Lists the library's backups (when each was kept, its books and chapters),
// newest first, and lets the user pick one to restore.
class RestoreLibraryDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RestoreLibraryDialog)

public:
    RestoreLibraryDialog(std::vector<LibraryBackup> backups, QWidget* parent = nullptr);
    ~RestoreLibraryDialog() override;

    // The chosen backup's file; empty when none is chosen.
    QString chosenPath() const;
    QTreeWidget* backupList() const { return m_list; }

private:
    std::vector<LibraryBackup> m_backups;
    QTreeWidget* m_list = nullptr;
};
