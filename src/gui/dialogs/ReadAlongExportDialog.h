#pragma once

#include "export/ReadAlongExporter.h"
#include "gui/dialogs/ExportProgressDialog.h"

// Shows a read-along book's export while ReadAlongExporter runs on a worker thread;
// `exported` tells the outcome just before the dialog closes.
class ReadAlongExportDialog final : public ExportProgressDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadAlongExportDialog)

public:
    explicit ReadAlongExportDialog(ReadAlongParams params, QWidget* parent = nullptr);
    ~ReadAlongExportDialog() override = default;

    // Starts the export and shows the dialog.
    void start();
    const ReadAlongResult& exportResult() const { return m_result; }

signals:
    // The worker has ended (exported, failed or cancelled).
    void exported(const ReadAlongResult& result);

private:
    ReadAlongParams m_params;
    ReadAlongResult m_result;
};
