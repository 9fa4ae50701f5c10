#include "render/BatchRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A step whose job ends a little later through the event loop, as a chapter's
// job does; it records the chapter and the depth of event loops it ran in.
struct FakeJobs
{
    explicit FakeJobs(BatchRunner& batch)
        : runner(batch)
    {
    }

    BatchRunner& runner;
    std::vector<int> chapters;
    std::vector<int> loopLevels;
    int cancelAt = -1; // the job of this chapter does not complete
    int noJobAt = -1; // this chapter's step starts no job

    BatchRunner::Step step()
    {
        return [this](int index) {
            chapters.push_back(index);
            loopLevels.push_back(QThread::currentThread()->loopLevel());
            if (index == noJobAt)
                return false;
            QTimer::singleShot(5, &runner, [this, index] { runner.stepFinished(index != cancelAt); });
            return true;
        };
    }
};

TEST(BatchRunnerTest, RunsEachChapterInOrderThroughSignalsWithoutALoopOfItsOwn)
{
    BatchRunner runner;
    runner.setPause(10);
    FakeJobs jobs(runner);
    QSignalSpy running(&runner, &BatchRunner::runningChanged);
    QSignalSpy finished(&runner, &BatchRunner::finished);

    ASSERT_TRUE(runner.start(4, jobs.step()));
    // start() returns before any chapter's step: the batch runs from the event loop.
    EXPECT_TRUE(runner.isRunning());
    EXPECT_TRUE(jobs.chapters.empty());
    EXPECT_FALSE(runner.start(4, jobs.step())); // one batch at a time

    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(jobs.chapters, (std::vector<int> {0, 1, 2, 3}));
    // Every step ran in the loop QSignalSpy::wait runs, never in one nested inside it.
    EXPECT_EQ(jobs.loopLevels, (std::vector<int>(4, 1)));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 4);
    EXPECT_FALSE(finished.at(0).at(1).toBool());
    EXPECT_FALSE(runner.isRunning());
    ASSERT_EQ(running.size(), 2);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    EXPECT_FALSE(running.at(1).at(0).toBool());
    EXPECT_EQ(runner.currentIndex(), 3);
}

TEST(BatchRunnerTest, ACancelledJobEndsTheBatchBeforeTheNextChapter)
{
    BatchRunner runner;
    runner.setPause(0);
    FakeJobs jobs(runner);
    jobs.cancelAt = 1;
    QSignalSpy finished(&runner, &BatchRunner::finished);
    ASSERT_TRUE(runner.start(5, jobs.step()));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(jobs.chapters, (std::vector<int> {0, 1}));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(finished.at(0).at(1).toBool());
    EXPECT_TRUE(runner.wasCancelled());
    EXPECT_EQ(runner.currentIndex(), 1); // where it stopped

    // The next batch starts afresh.
    jobs.chapters.clear();
    jobs.cancelAt = -1;
    finished.clear();
    ASSERT_TRUE(runner.start(2, jobs.step()));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(jobs.chapters, (std::vector<int> {0, 1}));
    EXPECT_FALSE(runner.wasCancelled());
}

TEST(BatchRunnerTest, CancelDuringThePauseOrAJobStopsBeforeTheNextChapter)
{
    BatchRunner runner;
    runner.setPause(10000);
    FakeJobs jobs(runner);
    QSignalSpy finished(&runner, &BatchRunner::finished);
    ASSERT_TRUE(runner.start(3, jobs.step()));
    // In the pause: the batch ends at once, and no step runs.
    runner.cancel();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished.at(0).at(1).toBool());
    EXPECT_FALSE(runner.isRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(jobs.chapters.empty());

    // While a job runs: the batch ends when that job ends, even though it completed.
    runner.setPause(0);
    finished.clear();
    ASSERT_TRUE(runner.start(3, [&](int index) {
        jobs.chapters.push_back(index);
        QTimer::singleShot(20, &runner, [&] { runner.stepFinished(true); });
        runner.cancel();
        return true;
    }));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(jobs.chapters, std::vector<int> {0});
    EXPECT_TRUE(runner.wasCancelled());
    // A job that reports after the end changes nothing.
    runner.stepFinished(false);
    EXPECT_EQ(finished.size(), 1);
}

TEST(BatchRunnerTest, TheFilterChoosesTheChaptersAndAStepWithoutAJobGoesOn)
{
    BatchRunner runner;
    runner.setPause(0);
    FakeJobs jobs(runner);
    jobs.noJobAt = 2;
    QSignalSpy finished(&runner, &BatchRunner::finished);
    ASSERT_TRUE(runner.start(6, jobs.step(), [](int index) { return index != 1 && index != 4; }));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(jobs.chapters, (std::vector<int> {0, 2, 3, 5}));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 4);

    // Nothing accepted, no chapters, no step: no batch at all.
    QSignalSpy running(&runner, &BatchRunner::runningChanged);
    EXPECT_FALSE(runner.start(3, jobs.step(), [](int) { return false; }));
    EXPECT_FALSE(runner.start(0, jobs.step()));
    EXPECT_FALSE(runner.start(3, {}));
    EXPECT_TRUE(running.isEmpty());
    EXPECT_FALSE(runner.isRunning());
}

TEST(BatchRunnerTest, WaitsThePauseBeforeEachChapter)
{
    BatchRunner runner;
    runner.setPause(60);
    FakeJobs jobs(runner);
    QSignalSpy finished(&runner, &BatchRunner::finished);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runner.start(3, jobs.step()));
    ASSERT_TRUE(finished.wait(5000));
    // Three pauses (timers never fire early); no upper bound, as the machine may be busy.
    EXPECT_GE(clock.elapsed(), 3 * 60 * 95 / 100); // a coarse timer may fire 5 % early
}

} // namespace
