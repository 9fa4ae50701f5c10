#pragma once

#include <QDialog>
#include <QPointer>
#include <QtGlobal>

class JobChannel;
class VoiceEngine;
class QLabel;
class QProgressBar;
class QPushButton;

// Shows where a job and its batch stand while a worker runs, lets the user
// cancel, and closes when the worker says the job is done. Reports arrive
// queued on the user-interface thread through the job's channel.
class JobProgressDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JobProgressDialog)

public:
    JobProgressDialog(int jobIndex, int jobCount, VoiceEngine& engine, QWidget* parent = nullptr);
    ~JobProgressDialog() override;

    // The job this dialog shows: its reports move the bars until it is
    // cancelled, and Cancel cancels it alone.
    void setJob(JobChannel* job);
    void setJobProgress(int percent);

    int jobNumber() const { return m_jobNumber; }
    int jobCount() const { return m_jobCount; }
    QString jobText() const { return m_jobText; }

    // Exposed for the user interface's tests.
    JobChannel* job() const;
    QProgressBar* overallBar() const { return m_overallBar; }
    QProgressBar* jobBar() const { return m_jobBar; }
    QLabel* jobLabel() const { return m_jobLabel; }
    QLabel* percentLabel() const { return m_percentLabel; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    // Stops the job: speech is purged, the dialog closes at once.
    void reject() override;

private:
    VoiceEngine& m_engine;
    QPointer<JobChannel> m_job;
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
