#pragma once

#include <QFileDialog>

// The folder chooser behind the "Browse..." buttons: a file dialog that shows
// folders only, captioned "Choose folder", with an "OK" button. OK takes the
// folder chosen in the list or, with none chosen, the folder the dialog shows,
// and announces it with folderChosen. Shown with open(), it keeps no loop of
// its own; the process's current directory is the same after it closes.
class FolderDialog final : public QFileDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderDialog)

public:
    // `folder` gives the starting folder.
    explicit FolderDialog(const QString& folder, QWidget* parent = nullptr);
    ~FolderDialog() override = default;

    // The folder OK would take now.
    QString chosenFolder() const;

public slots:
    void accept() override;
    void done(int result) override;

signals:
    // OK was pressed: the folder taken.
    void folderChosen(const QString& folder);

private:
    QString m_currentDirectory;
};
