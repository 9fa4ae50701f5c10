#include "bookimport/BookReadJob.h"

#include "bookimport/BookImporter.h"
#include "bookimport/HtmlBookReader.h"
#include "bookimport/HtmlTextExtractor.h"
#include "bookimport/XmlDocument.h"

#include <QCoreApplication>
#include <QThread>

BookReadJob* BookReadJob::create(BookReadRequest request)
{
    auto* job = new BookReadJob;
    // The worker touches nothing but its own copy of the request and the
    // token; the job outlives it, as it is deleted only after the thread ends.
    job->m_thread = QThread::create([job, request = std::move(request), token = job->m_stop.get_token()] {
        BookImportResult result = read(request);
        if (token.stop_requested())
            return;
        // Delivered on the job's own thread, where cancel() is called: a cancel
        // that comes after the reading but before the delivery still holds.
        QMetaObject::invokeMethod(
            job,
            [job, result = std::move(result)] {
                if (!job->isCancelled())
                    emit job->finished(result);
            },
            Qt::QueuedConnection);
    });
    job->m_thread->setParent(job);
    connect(job->m_thread, &QThread::finished, job, &QObject::deleteLater);
    return job;
}

void BookReadJob::start()
{
    QThread* thread = m_thread;
    // A book still being read when the program quits is waited for, so no
    // thread outlives the application object.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this, thread] {
            cancel();
            thread->wait();
        });
    }
    thread->start();
}

void BookReadJob::cancel()
{
    m_stop.request_stop();
}

bool BookReadJob::isCancelled() const
{
    return m_stop.stop_requested();
}

BookImportResult BookReadJob::read(const BookReadRequest& request)
{
    if (!request.filePath.isEmpty())
        return BookImporter::importFile(request.filePath, request.options);
    // The browser hands the page over as UTF-8 whatever its <meta charset>
    // said, so the charset it names must not be believed.
    const XmlDocument page = XmlDocument::parseHtml(request.pageBytes, "UTF-8");
    return HtmlBookReader::fromText(HtmlTextExtractor::extract(page), request.pageTitle, request.options);
}
