/*
 * Runs an export on a std::jthread while showing its progress. Progress and the end of the work
 * are posted to this thread with queued invocations. Cancel only asks the worker to stop; the
 * dialog closes in finish, after the worker is joined, and Done's answer chooses between accept
 * and reject.
 */
#include "gui/dialogs/ExportProgressDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ExportProgressDialog::ExportProgressDialog(const QString& title, const QString& outFile, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    m_label = new QLabel(tr("Creating %1").arg(QFileInfo(outFile).fileName()), this);
    m_bar = new QProgressBar(this);
    m_bar->setAccessibleName(tr("Export progress"));
    // The worker reports percentages.
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_cancel = new QPushButton(tr("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &ExportProgressDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    resize(420, 120);
}

ExportProgressDialog::~ExportProgressDialog()
{
    // Stop is requested before the join, so a running export ends early instead of holding up
    // destruction until it completes.
    m_stop.request_stop();
    if (m_worker.joinable())
        m_worker.join();
}

void ExportProgressDialog::run(Work work, Done done)
{
    m_done = std::move(done);
    m_worker = std::jthread([this, work = std::move(work), stop = m_stop.get_token()] {
        work(stop, [this](int percent) {
            // Widgets cannot be touched from the worker, so each update is queued to the bar's
            // thread.
            QMetaObject::invokeMethod(
                m_bar, [this, percent] { m_bar->setValue(percent); }, Qt::QueuedConnection);
        });
        // The dialog outlives the worker: its destructor joins it.
        QMetaObject::invokeMethod(this, &ExportProgressDialog::finish, Qt::QueuedConnection);
    });
    // open() shows the window modally and returns at once.
    open();
}

void ExportProgressDialog::reject()
{
    // The dialog waits for the worker, which removes what it had written.
    if (m_worker.joinable() && !m_stop.stop_requested()) {
        // The first Cancel while the worker runs only asks it to stop. A later Cancel or Escape
        // does nothing until the worker has ended.
        m_stop.request_stop();
        m_cancel->setEnabled(false);
        m_label->setText(tr("Cancelling..."));
        return;
    }
    if (!m_worker.joinable())
        QDialog::reject();
}

void ExportProgressDialog::finish()
{
    // The join makes everything the worker wrote visible before Done reads it.
    if (m_worker.joinable())
        m_worker.join();
    // Without a Done, or when it returns false, the dialog is rejected.
    if (m_done && m_done())
        accept();
    else
        QDialog::reject();
}
