#pragma once

#include <QDialog>
#include <QPointer>
#include <QtGlobal>

class CJobChannel;
class CVelVoice;
class QLabel;
class QProgressBar;
class QPushButton;

// Shows where a job and its batch stand while a worker runs, lets the user
// cancel, and closes when the worker says the job is done. Reports arrive
// queued on the user-interface thread through the job's channel.
class CJobProgressDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CJobProgressDlg)

public:
    CJobProgressDlg(int jobIndex, int jobCount, CVelVoice& engine, QWidget* parent = nullptr);
    ~CJobProgressDlg() override;

    // The job this dialog shows: its reports move the bars until it is
    // cancelled, and Cancel cancels it alone.
    void SetJob(CJobChannel* job);
    void SetJobProgress(int percent);

    int JobNumber() const { return m_jobNumber; }
    int JobCount() const { return m_jobCount; }
    QString JobText() const { return m_jobText; }

    // Exposed for the user interface's tests.
    QProgressBar* OverallBar() const { return m_overallBar; }
    QProgressBar* JobBar() const { return m_jobBar; }
    QLabel* JobLabel() const { return m_jobLabel; }
    QLabel* PercentLabel() const { return m_percentLabel; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    // Stops the job: speech is purged, the dialog closes at once.
    void reject() override;

private:
    CVelVoice& m_engine;
    QPointer<CJobChannel> m_job;
    int m_jobNumber;
    int m_jobCount;
    QString m_jobText;
    QProgressBar* m_overallBar = nullptr;
    QProgressBar* m_jobBar = nullptr;
    QLabel* m_jobLabel = nullptr;
    QLabel* m_percentLabel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
