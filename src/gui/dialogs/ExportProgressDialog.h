#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;

// Shows an export while it runs on a worker thread, and cancels it on Cancel.
// The dialog closes once the worker has ended, so a cancelled export has
// removed its partial file by then. No loop of its own waits: the dialog is
// shown with open(). The Book page's exports (the audiobook, the read-along
// book) both run in it through start().
class ExportProgressDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportProgressDialog)

public:
    using Progress = std::function<void(int percent)>;
    // Runs on the worker thread; must use only what it holds itself.
    using Work = std::function<void(std::stop_token stop, const Progress& progress)>;
    // Runs on this thread once the worker has ended; true when it exported.
    using Done = std::function<bool()>;

    // `title` is the window's; `outFile` the file being made.
    ExportProgressDialog(const QString& title, const QString& outFile, QWidget* parent = nullptr);
    ~ExportProgressDialog() override;

    // Runs `Exporter::exportBook` (AudiobookExporter, ReadAlongExporter) on
    // `params` and shows the dialog; `exported` gets the result (exported,
    // failed or cancelled) just before the dialog closes.
    template <typename Exporter, typename Params>
    using ResultOf = decltype(Exporter::exportBook(std::declval<const Params&>()));
    template <typename Exporter, typename Params>
    void start(Params params, std::function<void(const ResultOf<Exporter, Params>&)> exported)
    {
        using Result = ResultOf<Exporter, Params>;
        // The worker works on its own copy and result: it may outlive the
        // caller's, and this dialog's destructor waits for it.
        auto result = std::make_shared<Result>();
        run(
            [params = std::move(params), result](std::stop_token stop, const Progress& progress) mutable {
                params.stop = std::move(stop);
                *result = Exporter::exportBook(params, progress);
            },
            [result, exported = std::move(exported)] {
                if (exported)
                    exported(*result);
                return result->outcome == Result::Outcome::Exported;
            });
    }

    QProgressBar* progressBar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void reject() override;

private:
    // Starts `work` and shows the dialog; `done` decides how it closes.
    void run(Work work, Done done);
    void finish();

    Done m_done;
    std::stop_source m_stop;
    std::jthread m_worker;
    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
};
