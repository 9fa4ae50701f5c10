/*
 * Builds a modal dialog with one bar for the batch and one for the current job, and drives both
 * from the job channel given to setJob. Each progress report sets both bars, and at 100 percent
 * Cancel is disabled and OK enabled, so from then on only OK closes the dialog. A closeDialog
 * report accepts the dialog, while Cancel or Escape asks the engine to cancel the job before
 * rejecting.
 */
#include "gui/voice/JobProgressDialog.h"

#include "render/JobChannel.h"
#include "render/VoiceEngine.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

JobProgressDialog::JobProgressDialog(int jobIndex, int jobCount, VoiceEngine& engine, QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_jobNumber(jobIndex + 1)
    , m_jobCount(jobCount)
    , m_jobText(tr("Executing Job %1 of %2 Jobs").arg(jobIndex + 1).arg(jobCount))
{
    // The title is also the window's accessible name: no padding.
    setWindowTitle(tr("%1 - %2").arg(u"Quillomat"_s, tr("Audio Is Being Created.")));
    setModal(true);

    auto* overallGroup = new QGroupBox(tr("Overall Progress Of All Jobs"), this);
    m_jobLabel = new QLabel(m_jobText, overallGroup);
    m_overallBar = new QProgressBar(overallGroup);
    m_overallBar->setRange(0, 100);
    m_overallBar->setValue(0);
    auto* overallLayout = new QVBoxLayout(overallGroup);
    overallLayout->addWidget(m_jobLabel);
    overallLayout->addWidget(m_overallBar);

    auto* jobGroup = new QGroupBox(tr("Current Job"), this);
    m_percentLabel = new QLabel(tr("Audio is being Created"), jobGroup);
    m_jobBar = new QProgressBar(jobGroup);
    m_jobBar->setRange(0, 100);
    m_jobBar->setValue(0);
    auto* jobLayout = new QVBoxLayout(jobGroup);
    jobLayout->addWidget(m_percentLabel);
    jobLayout->addWidget(m_jobBar);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setEnabled(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &JobProgressDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(overallGroup);
    layout->addWidget(jobGroup);
    layout->addLayout(buttons);
    resize(420, 190);
}

JobProgressDialog::~JobProgressDialog() = default;

JobChannel* JobProgressDialog::job() const
{
    return m_job;
}

void JobProgressDialog::setJob(JobChannel* job)
{
    m_job = job;
    // Reports that arrive after the job is cancelled are dropped, so a cancelled job's late
    // messages neither move the bars nor accept a dialog that has already been rejected.
    connect(job, &JobChannel::progress, this, [this, job](int percent) {
        if (!job->isCancelled())
            setJobProgress(percent);
    });
    connect(job, &JobChannel::closeDialog, this, [this, job] {
        if (!job->isCancelled())
            accept();
    });
}

void JobProgressDialog::setJobProgress(int percent)
{
    // The overall bar shows the share of jobs reached, counting this one, not the job's own
    // percent: job 2 of 4 gives 2 * 100 / 4 = 50 whatever percent is. A zero count leaves it at 0
    // instead of dividing by zero.
    m_overallBar->setValue(m_jobCount > 0 ? m_jobNumber * 100 / m_jobCount : 0);
    if (percent == 100) {
        m_cancel->setEnabled(false);
        m_ok->setEnabled(true);
    }
    m_jobBar->setValue(percent);
    m_percentLabel->setText(tr("Current job is %1 % Complete").arg(percent));
}

void JobProgressDialog::reject()
{
    // Once the job is complete (Cancel disabled) Escape no longer cancels it.
    if (!m_cancel->isEnabled())
        return;
    // m_job is a QPointer, so it is null here if setJob was never called or the channel has since
    // been destroyed.
    m_engine.cancelJob(m_job);
    QDialog::reject();
}
