#include "bookimport/BookReadJob.h"

#include "bookimport/CBookImporter.h"
#include "bookimport/CHtmlBookReader.h"
#include "bookimport/CHtmlTextExtractor.h"
#include "bookimport/CXmlDocument.h"

#include <QCoreApplication>
#include <QThread>

BookReadJob* BookReadJob::start(BookReadRequest request)
{
    auto* job = new BookReadJob;
    // The worker touches nothing but its own copy of the request and the
    // token; the job outlives it, as it is deleted only after the thread ends.
    QThread* thread = QThread::create([job, request = std::move(request), token = job->m_stop.get_token()] {
        CBookImportResult result = read(request);
        if (!token.stop_requested())
            emit job->finished(result);
    });
    thread->setParent(job);
    connect(thread, &QThread::finished, job, &QObject::deleteLater);
    // A book still being read when the program quits is waited for, so no
    // thread outlives the application object.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, job, [job, thread] {
            job->cancel();
            thread->wait();
        });
    }
    thread->start();
    return job;
}

void BookReadJob::cancel()
{
    m_stop.request_stop();
}

bool BookReadJob::isCancelled() const
{
    return m_stop.stop_requested();
}

CBookImportResult BookReadJob::read(const BookReadRequest& request)
{
    if (!request.filePath.isEmpty())
        return CBookImporter::ImportFile(request.filePath, request.options);
    // The browser hands the page over as UTF-8 whatever its <meta charset>
    // said, so the charset it names must not be believed.
    const CXmlDocument page = CXmlDocument::ParseHtml(request.pageBytes, "UTF-8");
    return CHtmlBookReader::FromText(CHtmlTextExtractor::Extract(page), request.pageTitle, request.options);
}
