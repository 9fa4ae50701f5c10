/*
 * Runs ReadAlongExporter::exportBook on a jthread and reports back through queued calls to the GUI
 * thread. Each progress percentage sets the bar; the final result is stored and handed to finish,
 * which joins the worker, emits exported and closes the dialog. Cancel only requests a stop and
 * leaves the dialog open until the result arrives. The destructor also requests a stop and joins,
 * so no queued lambda capturing this runs once the worker is gone.
 */
#include "ui/ReadAlongExportDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ReadAlongExportDialog::ReadAlongExportDialog(ReadAlongParams params, QWidget* parent)
    : QDialog(parent)
    , m_params(std::move(params))
{
    setObjectName(u"ReadAlongExport"_s);
    setWindowTitle(tr("Export Read-Along Book"));
    setModal(true);
    m_label = new QLabel(tr("Creating %1").arg(QFileInfo(m_params.outFile).fileName()), this);
    m_bar = new QProgressBar(this);
    m_bar->setAccessibleName(tr("Export progress"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_cancel = new QPushButton(tr("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &ReadAlongExportDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    resize(420, 120);
}

ReadAlongExportDialog::~ReadAlongExportDialog()
{
    // Stopping first lets the join return once the exporter honours the token instead of finishing
    // the whole book.
    m_stop.request_stop();
    if (m_worker.joinable())
        m_worker.join();
}

void ReadAlongExportDialog::start()
{
    // The token goes into m_params before the thread starts, since the worker reads m_params.
    m_params.stop = m_stop.get_token();
    m_worker = std::jthread([this] {
        ReadAlongResult result = ReadAlongExporter::exportBook(m_params, [this](int percent) {
            QMetaObject::invokeMethod(
                m_bar, [this, percent] { m_bar->setValue(percent); }, Qt::QueuedConnection);
        });
        // The dialog outlives the worker: its destructor joins it.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)] {
                m_result = result;
                finish();
            },
            Qt::QueuedConnection);
    });
    // open() returns at once; progress and the result arrive through the event loop.
    open();
}

void ReadAlongExportDialog::reject()
{
    // The dialog waits for the worker, which removes what it had written.
    if (m_worker.joinable() && !m_stop.stop_requested()) {
        m_stop.request_stop();
        m_cancel->setEnabled(false);
        m_label->setText(tr("Cancelling..."));
        return;
    }
    // Reached with no joinable worker when start was never called or finish has already joined.
    if (!m_worker.joinable())
        QDialog::reject();
}

void ReadAlongExportDialog::finish()
{
    // The worker's last step was queuing this call, so the join waits only for its lambda to
    // return.
    if (m_worker.joinable())
        m_worker.join();
    emit exported(m_result);
    // Only an Exported outcome accepts; failed and cancelled exports close as rejected.
    if (m_result.outcome == ReadAlongResult::Outcome::Exported)
        accept();
    else
        QDialog::reject();
}
