#pragma once

#include "bookimport/ImportedBook.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <stop_token>

class QThread;

// What to read: a book file, or a page the import browser already holds.
struct BookReadRequest
{
    QString filePath; // a book file; empty for a page
    QByteArray pageBytes; // the page's HTML, in UTF-8, when there is no file
    QString pageTitle; // names the book when the page has no title or heading
    BookImportOptions options;
};

// Reads a book on a thread of its own, so a large one does not hold up the
// window. The request goes in by value and the outcome comes out through
// finished(), which reaches receivers on the user-interface thread queued.
// Each job has its own cancel token: a cancelled job reports nothing. Made and
// cancelled on the user-interface thread; the job deletes itself once its
// thread has ended, so the owner holds it through a QPointer.
class BookReadJob final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookReadJob)

public:
    // A job for one request; nothing is read before start(), so the owner
    // can connect to finished() first.
    static BookReadJob* create(BookReadRequest request);
    void start();

    // The reading itself, on the calling thread.
    static BookImportResult read(const BookReadRequest& request);

    void cancel();
    bool isCancelled() const;

signals:
    void finished(const BookImportResult& result);

private:
    BookReadJob() = default;
    ~BookReadJob() override = default;

    std::stop_source m_stop;
    QThread* m_thread = nullptr;
};
