#pragma once

#include "speech/ReadAlongExporter.h"

#include <QDialog>

#include <stop_token>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

// Shows a read-along book's export while ReadAlongExporter runs on a worker thread,
// and cancels it on Cancel. The dialog closes once the worker has ended, so a
// cancelled export has removed its partial file by then; `exported` tells the
// outcome just before. No loop of its own waits: the dialog is shown with open().
class ReadAlongExportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadAlongExportDialog)

public:
    explicit ReadAlongExportDialog(ReadAlongParams params, QWidget* parent = nullptr);
    ~ReadAlongExportDialog() override;

    // Starts the export and shows the dialog.
    void start();
    const ReadAlongResult& exportResult() const { return m_result; }

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void reject() override;

signals:
    // The worker has ended (exported, failed or cancelled).
    void exported(const ReadAlongResult& result);

private:
    void finish();

    ReadAlongParams m_params;
    ReadAlongResult m_result;
    std::stop_source m_stop;
    std::jthread m_worker;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
