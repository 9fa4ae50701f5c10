#pragma once

#include "base/Prompt.h"

#include <QDialog>

class QCheckBox;

// Asks which files of a chapter (its text file and audio file, both shown) or
// of a whole book (all text files, all audio files) to delete. Both boxes
// start unticked.
class DeleteFilesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteFilesDialog)

public:
    explicit DeleteFilesDialog(const DeleteFilesRequest& request, QWidget* parent = nullptr);
    ~DeleteFilesDialog() override = default;

    // The state of the two boxes.
    DeleteFilesChoice choice() const;

private:
    QCheckBox* m_deleteText = nullptr;
    QCheckBox* m_deleteAudio = nullptr;
};
