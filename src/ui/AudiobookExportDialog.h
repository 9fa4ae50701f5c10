#pragma once

#include "speech/AudiobookExporter.h"

#include <QDialog>

#include <stop_token>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

// Shows an audiobook export while AudiobookExporter runs on a worker thread,
// and cancels it on Cancel. The dialog closes once the worker has ended, so a
// cancelled export has removed its partial file by then; `exported` tells the
// outcome just before. No loop of its own waits: the dialog is shown with open().
class AudiobookExportDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AudiobookExportDialog)

public:
    explicit AudiobookExportDialog(AudiobookParams params, QWidget* parent = nullptr);
    ~AudiobookExportDialog() override;

    // Starts the export and shows the dialog.
    void start();
    const AudiobookResult& exportResult() const { return m_result; }

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void reject() override;

signals:
    // The worker has ended (exported, failed or cancelled).
    void exported(const AudiobookResult& result);

private:
    void finish();

    AudiobookParams m_params;
    AudiobookResult m_result;
    std::stop_source m_stop;
    std::jthread m_worker;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
