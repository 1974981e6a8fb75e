#include "foundation/StatusThreadVBK.h"
#include "foundation/ThreadPoller.h"
#include "foundation/ThreadVBK.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "support/Waiting.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

class Worker : public StatusThreadVBK<WorkerStatus>
{
public:
    explicit Worker(std::function<void(Worker&)> body = {})
        : m_body(std::move(body))
    {
    }

protected:
    void RunBody() override
    {
        if (m_body)
            m_body(*this);
    }

private:
    std::function<void(Worker&)> m_body;
};

[[nodiscard]] bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, TestSupport::kHangGuardMs);
}

// Answers every suspension from this (the main) thread until the worker ends; returns the number answered. A worker
// that does not end within the hang guard fails the test.
int answerUntilEnded(ThreadVBK& worker, const std::function<void(ThreadVBK&)>& onReason = {})
{
    int answered = 0;
    for (const QDeadlineTimer guard(TestSupport::kHangGuardMs);;) {
        if (guard.hasExpired()) {
            ADD_FAILURE() << "the worker did not end within " << TestSupport::kHangGuardMs / 1000 << " s; " << answered
                          << " suspensions answered";
            return answered;
        }
        if (worker.WaitsForOwner()) {
            if (onReason)
                onReason(worker);
            ThreadPoller::Answer(worker);
            ++answered;
        } else if (worker.State() == ThreadVBK::NotRunning) {
            return answered;
        }
        std::this_thread::yield();
    }
}

} // namespace

TEST(ThreadVBK, ThrottleLetsAnUpdateThroughOnlyWhenStrictlyMoreThanAQuarterSecondHasPassed)
{
    struct Step
    {
        double clock;
        bool force;
        bool suspends;
        double lastAfter;
    };
    // The first unforced request suspends once the clock reads above 250,000 (the stored reading starts at 0).
    const std::vector<Step> steps = {
        { 250000, false, false, 0 },
        { 250001, false, true, 250001 },
        { 500001, false, false, 250001 }, // exactly 250,000 later
        { 500002, false, true, 500002 },
        { 500003, true, true, 500003 }, // forced: always
        { 500004, true, true, 500004 },
    };
    std::atomic<double> now { 0 };
    const ScopedClock clock([&] { return now.load(); });
    std::vector<double> lastAfter;
    auto worker = std::make_shared<Worker>([&](Worker& self) {
        for (const Step& step : steps) {
            now = step.clock;
            self.RequestGUIUpdate(step.force);
            lastAfter.push_back(self.GUILastUpdateMicroseconds());
        }
    });
    worker->Run();
    const int answered = answerUntilEnded(*worker);

    int expected = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        expected += steps[i].suspends;
        EXPECT_EQ(lastAfter.at(i), steps[i].lastAfter) << "step " << i;
    }
    EXPECT_EQ(answered, expected);
    EXPECT_TRUE(worker->Finished());
}

// A burst of unforced updates within one period: the first is handed over and the throttle drops the rest, but
// each is posted; the worker then waits. The owner's pace shows the newest posted status once the period has passed,
// once, and nothing while the period lasts (the clock is the test's).
TEST(ThreadVBK, UpdatesTheThrottleDropsArePostedAndShownAtItsPace)
{
    std::atomic<double> now { 1000e6 };
    const ScopedClock clock([&] { return now.load(); });
    std::atomic<bool> waiting { false };
    std::atomic<bool> open { false };
    auto worker = std::make_shared<Worker>([&](Worker& self) {
        for (int i = 1; i <= 5; ++i) {
            self.Status.LastMajorStatus = QString::number(i);
            self.Status.ProgressValue = i;
            self.RequestGUIUpdate(false);
        }
        waiting = true;
        while (!open)
            self.Sleep(1);
        self.Status.LastMajorStatus = QStringLiteral("end");
        self.RequestGUIUpdate(true);
    });
    const auto cleanUp = qScopeGuard([&] {
        open = true;
        worker->Kill();
        worker->WaitUntilEnded();
    });
    EXPECT_EQ(worker->PostedStatus(), nullptr);
    worker->Run();
    PostedStatusPace pace;
    ASSERT_TRUE(waitFor([&] { return worker->WaitsForOwner(); }));
    EXPECT_EQ(worker->Status.LastMajorStatus, "1");
    pace.HandedOver(*worker);
    ThreadPoller::Answer(*worker);
    ASSERT_TRUE(waitFor([&] { return waiting.load(); }));
    EXPECT_FALSE(worker->WaitsForOwner()); // one hand-over for the burst: the throttle keeps its rate

    quint64 number = 0;
    const std::shared_ptr<const WorkerStatus> newest = worker->PostedStatus(&number);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(number, 5u);
    EXPECT_EQ(newest->LastMajorStatus, "5");
    EXPECT_EQ(newest->ProgressValue, 5);
    EXPECT_EQ(pace.Due(*worker), nullptr); // the clock has not moved since the hand-over
    now = now + ThreadVBK::kGUIUpdateMicroseconds;
    EXPECT_EQ(pace.Due(*worker), nullptr); // exactly one period after it: not yet
    now = now + 1;
    const std::shared_ptr<const WorkerStatus> due = pace.Due(*worker);
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->LastMajorStatus, "5");
    now = now + 1e6;
    EXPECT_EQ(pace.Due(*worker), nullptr); // shown once; nothing newer since

    // A forced update is posted and handed over as ever.
    open = true;
    ASSERT_TRUE(waitFor([&] { return worker->WaitsForOwner(); }));
    EXPECT_EQ(worker->PostedStatus()->LastMajorStatus, "end");
    pace.HandedOver(*worker);
    ThreadPoller::Answer(*worker);
    ASSERT_TRUE(waitFor([&] { return worker->State() == ThreadVBK::NotRunning; }));
    now = now + 1e6;
    EXPECT_EQ(pace.Due(*worker), nullptr);
}

TEST(ThreadVBK, LifecycleFlagsAndStates)
{
    auto worker = std::make_shared<Worker>();
    EXPECT_TRUE(worker->Fresh());
    EXPECT_FALSE(worker->Finished());
    EXPECT_EQ(worker->State(), ThreadVBK::NotRunning);

    worker->Run();
    ASSERT_TRUE(waitFor([&] { return worker->State() == ThreadVBK::NotRunning; }));
    EXPECT_FALSE(worker->Fresh());
    EXPECT_TRUE(worker->Finished());

    // A worker never started, or one that has ended, is left alone by either kill.
    auto idle = std::make_shared<Worker>();
    idle->Kill();
    idle->KillVBK();
    EXPECT_TRUE(idle->Fresh());
    EXPECT_FALSE(idle->Killed());
    EXPECT_FALSE(idle->AskedToStop);
    worker->KillVBK();
    EXPECT_FALSE(worker->Killed());
    EXPECT_TRUE(worker->Finished());
}

TEST(ThreadVBK, RunSetsRunningBeforeItReturnsAndStartsOnce)
{
    std::atomic<int> runs { 0 };
    auto worker = std::make_shared<Worker>([&](Worker& self) {
        ++runs;
        self.SuspendForReason(1);
    });
    worker->Run();
    EXPECT_NE(worker->State(), ThreadVBK::NotRunning);
    worker->Run();
    ASSERT_TRUE(waitFor([&] { return worker->WaitsForOwner(); }));
    EXPECT_EQ(worker->SuspendReason(), 1);
    EXPECT_EQ(worker->State(), ThreadVBK::Suspended);
    ThreadPoller::Answer(*worker);
    ASSERT_TRUE(waitFor([&] { return worker->State() == ThreadVBK::NotRunning; }));
    EXPECT_EQ(runs.load(), 1);
}

TEST(ThreadVBK, KillAndKillVBKEndASuspendedOrRunningWorkerWithoutFinishing)
{
    const std::pair<const char*, void (ThreadVBK::*)()> stops[]
        = { { "Kill", &ThreadVBK::Kill }, { "KillVBK", &ThreadVBK::KillVBK } };
    for (const auto& [stopName, stop] : stops)
        for (const bool suspended : { true, false }) {
            // Shared with the worker, which may outlive the test when the stop does not reach it.
            const auto outlived = std::make_shared<std::atomic<bool>>(false);
            auto worker = std::make_shared<Worker>([suspended, outlived](Worker& self) {
                if (suspended)
                    self.SuspendForReason(2);
                for (const QDeadlineTimer guard(TestSupport::kHangGuardMs); !guard.hasExpired();)
                    ThreadVBK::CheckPointCurrent();
                *outlived = true;
            });
            std::weak_ptr<ThreadVBK> watch = worker;
            worker->Run();
            if (suspended) {
                ASSERT_TRUE(waitFor([&] { return worker->WaitsForOwner(); }));
            }
            ((*worker).*stop)();
            EXPECT_FALSE(worker->WaitsForOwner());
            EXPECT_TRUE(worker->AskedToStop);
            // The owner drops the worker at once; the thread lets go of it when it has unwound.
            worker.reset();
            ASSERT_TRUE(waitFor([&] { return watch.expired(); })) << stopName << ", suspended " << suspended;
            EXPECT_FALSE(*outlived) << stopName << " did not stop the worker, suspended " << suspended;
        }
}

// A suspended worker stopped for good never runs past the point where it waits, whichever stop its owner uses: the
// code after a suspension may act on an answer the owner never gave. Many rounds, as the worker races the owner.
TEST(ThreadVBK, AStoppedSuspendedWorkerRunsNothingAfterItsSuspension)
{
    const std::pair<const char*, void (ThreadVBK::*)()> stops[]
        = { { "Kill", &ThreadVBK::Kill }, { "KillVBK", &ThreadVBK::KillVBK } };
    for (const auto& [stopName, stop] : stops) {
        std::atomic<int> ranOn { 0 };
        for (int round = 0; round < 100; ++round) {
            auto worker = std::make_shared<Worker>([&](Worker& self) {
                self.SuspendForReason(2);
                ++ranOn;
            });
            worker->Run();
            ASSERT_TRUE(waitFor([&] { return worker->WaitsForOwner(); }));
            ((*worker).*stop)();
            ASSERT_TRUE(waitFor([&] { return worker->State() == ThreadVBK::NotRunning; }))
                << stopName << " does not end the worker, round " << round;
            EXPECT_FALSE(worker->Finished());
        }
        EXPECT_EQ(ranOn.load(), 0) << stopName;
    }
}

TEST(ThreadVBK, SleepIsACheckPoint)
{
    auto worker = std::make_shared<Worker>([](Worker& self) { self.Sleep(60000); });
    worker->Run();
    ASSERT_TRUE(waitFor([&] { return worker->State() == ThreadVBK::Running; }));
    worker->Kill();
    ThreadVBK::JoinAll();
    EXPECT_FALSE(worker->Finished());
}

TEST(ThreadVBK, AnExceptionReachesTheMainThreadsHandler)
{
    std::thread::id handledOn;
    QString message;
    const ScopedUnhandledExceptionHandler exceptionPath([&](std::exception_ptr error) {
        handledOn = std::this_thread::get_id();
        try {
            std::rethrow_exception(error);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
    });
    auto worker = std::make_shared<Worker>([](Worker&) { throw std::runtime_error("disk on fire"); });
    worker->Run();
    ASSERT_TRUE(waitFor([&] { return !message.isEmpty(); }));
    EXPECT_EQ(message, "disk on fire");
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(worker->State(), ThreadVBK::NotRunning);
    EXPECT_FALSE(worker->Finished());
}

TEST(ThreadVBK, HandOverSurvivesManySuspensionsAndAKillWhileTheOwnerSideIsHammered)
{
    constexpr int kRounds = 3000;
    auto worker = std::make_shared<Worker>([](Worker& self) {
        for (int i = 1;; ++i) {
            self.Status.ProgressValue = i;
            self.Status.LastMajorStatus = QString::number(i);
            self.SuspendForReason(-1);
        }
    });
    // Stopped and joined as it goes, whatever the test's end.
    std::jthread hammer([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            (void)worker->State();
            (void)worker->WaitsForOwner();
            (void)worker->SuspendReason();
            (void)worker->SuspendReasonFinished();
            (void)worker->Fresh();
            (void)worker->AskedToStop.load();
        }
    });
    worker->Run();
    int seen = 0;
    bool consistent = true;
    for (const QDeadlineTimer guard(TestSupport::kHangGuardMs); seen < kRounds && !guard.hasExpired();) {
        if (worker->WaitsForOwner()) {
            ++seen;
            consistent = consistent && worker->Status.LastMajorStatus == QString::number(worker->Status.ProgressValue);
            ThreadPoller::Answer(*worker);
        }
    }
    EXPECT_EQ(seen, kRounds) << "the worker stopped handing over";
    std::thread killer([&] { worker->Kill(); });
    killer.join();
    ASSERT_TRUE(waitFor([&] { return worker->State() == ThreadVBK::NotRunning; }));
    hammer.request_stop();
    hammer.join();
    ThreadVBK::JoinAll();
    EXPECT_TRUE(consistent);
    EXPECT_FALSE(worker->Finished());
}

TEST(ThreadPoller, StartsWaitingWorkersWithinItsLimitAndDropsEndedOnes)
{
    ThreadPoller poller;
    poller.StartLimit = 2;
    std::atomic<int> alive { 0 };
    std::atomic<int> mostAlive { 0 };
    int ended = 0;
    bool allEnded = false;
    poller.Ended = [&](const std::shared_ptr<ThreadVBK>& worker) { ended += worker->Finished(); };
    poller.AllEnded = [&] { allEnded = true; };
    for (int i = 0; i < 6; ++i) {
        poller.Track(std::make_shared<Worker>([&](Worker& self) {
            const int now = ++alive;
            int most = mostAlive;
            while (now > most && !mostAlive.compare_exchange_weak(most, now)) { }
            self.RequestGUIUpdate(true);
            --alive;
        }));
    }
    ASSERT_TRUE(waitFor([&] { return allEnded; }));
    EXPECT_EQ(ended, 6);
    EXPECT_LE(mostAlive.load(), 2);
    EXPECT_FALSE(poller.IsActive());
}

TEST(ThreadPoller, AReasonLeftUnansweredKeepsTheWorkerWaitingUntilAnswered)
{
    ThreadPoller poller;
    int asked = 0;
    // Like a window opening its decision dialog: the poller stops until the dialog answers.
    poller.Reason = [&](ThreadVBK& worker) {
        ++asked;
        poller.Stop();
        return worker.SuspendReason() != 2;
    };
    std::atomic<int> answer { 0 };
    auto worker = std::make_shared<Worker>([&](Worker& self) {
        self.SuspendForReason(2);
        answer = 7;
    });
    worker->Run();
    poller.Track(worker);
    ASSERT_TRUE(waitFor([&] { return asked == 1; }));
    QCoreApplication::processEvents(); // a tick already posted
    EXPECT_FALSE(poller.IsActive());
    EXPECT_EQ(asked, 1) << "a waiting worker already asked about is asked again";
    EXPECT_TRUE(worker->WaitsForOwner());
    ThreadPoller::Answer(*worker);
    poller.Start();
    ASSERT_TRUE(waitFor([&] { return poller.Count() == 0; }));
    EXPECT_EQ(answer.load(), 7);
}

TEST(ThreadPoller, ASuspensionAlreadyDealtWithIsLeftAlone)
{
    ThreadPoller poller;
    int asked = 0;
    poller.Reason = [&](ThreadVBK&) {
        ++asked;
        return true;
    };
    auto worker = std::make_shared<Worker>([](Worker& self) { self.SuspendForReason(-1); });
    worker->Run();
    ASSERT_TRUE(waitFor([&] { return worker->WaitsForOwner(); }));
    worker->SetSuspendReasonFinished(true);
    poller.Track(worker);
    poller.Tick();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(worker->State(), ThreadVBK::Suspended);
    worker->Resume();
    ASSERT_TRUE(waitFor([&] { return poller.Count() == 0; }));
}

TEST(ThreadPoller, KillAllFromAHandlerCallsEndedForNoWorker)
{
    ThreadPoller poller;
    int ended = 0;
    // Like a window whose dialog was cancelled: the owner closes and kills its workers from inside the tick.
    poller.Reason = [&](ThreadVBK&) {
        poller.KillAll();
        return true;
    };
    poller.Ended = [&](const std::shared_ptr<ThreadVBK>&) { ++ended; };
    QList<std::shared_ptr<ThreadVBK>> workers;
    for (int i = 0; i < 2; ++i) {
        auto worker = std::make_shared<Worker>([](Worker& self) { self.SuspendForReason(1); });
        worker->Run();
        ASSERT_TRUE(waitFor([&] { return worker->WaitsForOwner(); }));
        workers.append(worker);
    }
    for (const auto& worker : workers)
        poller.Track(worker);
    poller.Tick();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(poller.Count(), 0u);
    for (const auto& worker : workers)
        EXPECT_TRUE(worker->Killed());
}

// A killed worker still unwinding (a destructor writing its last status) is not yet ended: Ended comes after, and
// reads what the unwinding wrote.
TEST(ThreadPoller, AKilledWorkerEndsOnlyWhenItsThreadHasLeftItsBody)
{
    // Shared with the worker, which outlives the test when the kill does not reach it.
    const auto release = std::make_shared<TestSupport::Gate>("the killed worker's last words");
    const auto inBody = std::make_shared<std::atomic<bool>>(false);
    auto worker = std::make_shared<Worker>([inBody, release](Worker& self) {
        struct LastWords
        {
            Worker& self;
            TestSupport::Gate& release;
            ~LastWords()
            {
                release.Wait();
                self.Status.LastMinorStatus = QStringLiteral("unwound");
            }
        } lastWords { self, *release };
        *inBody = true;
        for (const QDeadlineTimer guard(TestSupport::kHangGuardMs); !guard.hasExpired();)
            self.CheckPoint();
    });
    const TestSupport::OpenAtEnd released(*release);
    ThreadPoller poller;
    QString seen;
    poller.Ended = [&](const std::shared_ptr<ThreadVBK>& ended) {
        if (ended == worker)
            seen = worker->Status.LastMinorStatus;
    };
    worker->Run();
    poller.Track(worker);
    ASSERT_TRUE(waitFor([&] { return inBody->load(); }));
    worker->Kill();
    for (int i = 0; i < 20; ++i)
        poller.Tick();
    EXPECT_NE(worker->State(), ThreadVBK::NotRunning);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(poller.Count(), 1u);
    release->Open();
    ASSERT_TRUE(waitFor([&] { return poller.Count() == 0; }));
    EXPECT_EQ(seen, "unwound");
}

// Workers queued behind the start limit start in the order tracked, one after another.
TEST(ThreadPoller, QueuedWorkersStartInTheOrderTracked)
{
    ThreadPoller poller;
    poller.StartLimit = 1;
    std::mutex mutex;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        poller.Track(std::make_shared<Worker>([&, i](Worker&) {
            std::lock_guard lock(mutex);
            order.push_back(i);
        }));
    }
    ASSERT_TRUE(waitFor([&] { return poller.Count() == 0; }));
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2, 3, 4 }));
}

// A worker that waits for its owner, or ends, brings on a tick at once: with a timer that would not fire for an
// hour, every reason is still answered and the end reported.
TEST(ThreadPoller, AWaitingOrEndingWorkerIsDealtWithBeforeTheNextTimerTick)
{
    ThreadPoller poller(3600 * 1000);
    std::vector<int> reasons;
    bool allEnded = false;
    poller.Reason = [&](ThreadVBK& worker) {
        reasons.push_back(worker.SuspendReason());
        return true;
    };
    poller.AllEnded = [&] { allEnded = true; };
    auto worker = std::make_shared<Worker>([](Worker& w) {
        for (int reason : { 1, 2, 3 })
            w.SuspendForReason(reason);
    });
    worker->Run();
    poller.Track(worker);
    ASSERT_TRUE(waitFor([&] { return allEnded; }));
    EXPECT_EQ(reasons, std::vector<int>({ 1, 2, 3 }));
}
