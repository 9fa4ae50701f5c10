#include "bookimport/BookReadJob.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

BookReadRequest pageRequest()
{
    BookReadRequest request;
    request.pageBytes = "<html><head><title>Page</title></head><body><h1>One</h1><p>Text.</p></body></html>";
    request.pageTitle = u"Page"_s;
    return request;
}

TEST(BookReadJobTest, AReadBookReachesTheOwner)
{
    QPointer<BookReadJob> job = BookReadJob::create(pageRequest());
    QSignalSpy finished(job.data(), &BookReadJob::finished);
    job->start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(QTest::qWaitFor([&job] { return job.isNull(); }, 10000)); // it deletes itself
}

// The reading is done and its result on its way when the user cancels: the
// cancel still holds.
TEST(BookReadJobTest, ACancelAfterTheReadingButBeforeTheDeliveryHolds)
{
    QPointer<BookReadJob> job = BookReadJob::create(pageRequest());
    QSignalSpy finished(job.data(), &BookReadJob::finished);
    job->start();
    // No events are handled meanwhile, so whatever the worker sends waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    job->cancel();
    EXPECT_TRUE(QTest::qWaitFor([&job] { return job.isNull(); }, 10000));
    EXPECT_EQ(finished.count(), 0);
}

} // namespace
