#pragma once

#include <QFileDialog>

// The folder chooser behind the "Browse..." buttons: a file dialog that shows
// folders only, captioned "Choose folder", with an "OK" button. OK takes the
// folder chosen in the list or, with none chosen, the folder the dialog shows.
class FolderDialog final : public QFileDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderDialog)

public:
    // `folder` gives the starting folder and receives the chosen one on OK.
    explicit FolderDialog(QString& folder, QWidget* parent = nullptr);
    ~FolderDialog() override = default;

    // Runs the dialog modally: 1 when a folder was chosen, 2 when cancelled.
    // The process's current directory is the same afterwards.
    int run();

    // The folder OK would take now.
    QString chosenFolder() const;

public slots:
    void accept() override;

private:
    QString& m_folder;
};
