#pragma once

#include "export/AudiobookExporter.h"
#include "gui/dialogs/ExportProgressDialog.h"

// Shows an audiobook export while AudiobookExporter runs on a worker thread;
// `exported` tells the outcome just before the dialog closes.
class AudiobookExportDialog final : public ExportProgressDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AudiobookExportDialog)

public:
    explicit AudiobookExportDialog(AudiobookParams params, QWidget* parent = nullptr);
    ~AudiobookExportDialog() override = default;

    // Starts the export and shows the dialog.
    void start();
    const AudiobookResult& exportResult() const { return m_result; }

signals:
    // The worker has ended (exported, failed or cancelled).
    void exported(const AudiobookResult& result);

private:
    AudiobookParams m_params;
    AudiobookResult m_result;
};
