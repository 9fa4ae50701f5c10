#pragma once

#include <QDialog>

#include <functional>
#include <stop_token>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

// Shows an export while it runs on a worker thread, and cancels it on Cancel.
// The dialog closes once the worker has ended, so a cancelled export has
// removed its partial file by then. No loop of its own waits: the dialog is
// shown with open(). The exports of the Book page derive from it.
class ExportProgressDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportProgressDialog)

public:
    using Progress = std::function<void(int percent)>;
    // Runs on the worker thread; must use only what it holds itself.
    using Work = std::function<void(std::stop_token stop, const Progress& progress)>;
    // Runs on this thread once the worker has ended; true when it exported.
    using Done = std::function<bool()>;

    ~ExportProgressDialog() override;

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void reject() override;

protected:
    // `title` is the window's; `outFile` the file being made.
    ExportProgressDialog(const QString& title, const QString& outFile, QWidget* parent);

    // Starts `work` and shows the dialog; `done` decides how it closes.
    void run(Work work, Done done);

private:
    void finish();

    Done m_done;
    std::stop_source m_stop;
    std::jthread m_worker;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
