#pragma once

#include "engine/ThreadProcessImage.h"
#include "foundation/ThreadPoller.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"

#include <QTest>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

// The owner's side of a processing run, as the progress sheet and the main window drive it: a poller on the test's
// thread that records every hand-over, answers taken names from a script and takes a preview's picture. The clock is
// the owner's: it stands still while the worker runs and moves on by `stepSeconds` at each hand-over, so the times
// that the run publishes are exact.
class ProcessRunOwner
{
public:
    struct HandOver
    {
        int reason = 0;
        QString major;
        QString minor;
        int maximum = 0;
        int value = 0;
        bool showRemaining = false;
        QString remaining;
        QString elapsed;
    };
    struct Answer
    {
        qint32 choice = 0;
        bool remember = false;
    };

    std::vector<HandOver> handOvers;
    QStringList questions;
    std::deque<Answer> answers; // one per question, in order
    std::vector<PictureRef> pictures; // what previews handed over
    // Runs at each hand-over, after it is recorded (a Cancel button, for instance).
    std::function<void(ThreadProcessImage&, const HandOver&)> onHandOver;
    double stepSeconds = 10.0;

    ProcessRunOwner()
        : m_clock([this] { return m_now.load(); })
    {
    }

    // Starts the worker and polls it until it has ended; false when it did not end in time.
    bool Run(const std::shared_ptr<ThreadProcessImage>& worker)
    {
        ThreadPoller poller(1);
        poller.Reason = [&](ThreadVBK&) {
            record(*worker);
            return true;
        };
        worker->Run();
        poller.Track(worker);
        return QTest::qWaitFor([&] { return poller.Count() == 0; }, TestSupport::kHangGuardMs);
    }

    // The hand-overs of one reason.
    std::vector<HandOver> Of(int reason) const
    {
        std::vector<HandOver> found;
        for (const HandOver& h : handOvers) {
            if (h.reason == reason)
                found.push_back(h);
        }
        return found;
    }

    // A batch run or a preview of the worker class `T` (a test's subclass of ThreadProcessImage, for instance).
    template <class T = ThreadProcessImage>
    static std::shared_ptr<T> Batch(
        const TWSettings& settings, const std::vector<FolderItem>& sources, const QString& destination)
    {
        auto worker = std::make_shared<T>();
        worker->Settings = settings;
        worker->SourceItem = sources;
        worker->DestinationFolder = FolderItem(destination);
        worker->DestinationIsFolder = true;
        worker->UseSettings = true;
        return worker;
    }

    template <class T = ThreadProcessImage>
    static std::shared_ptr<T> Preview(const TWSettings& settings, const FolderItem& source, bool use)
    {
        auto worker = std::make_shared<T>();
        worker->Settings = settings;
        worker->SourceItem = { source };
        worker->UseSettings = use;
        return worker;
    }

private:
    void record(ThreadProcessImage& worker)
    {
        const RunStatus& status = worker.Status;
        const HandOver h { worker.SuspendReason(), status.LastMajorStatus, status.LastMinorStatus,
            status.ProgressMaximum, status.ProgressValue, status.ProgressShowRemaining, status.ProgressTimeRemaining,
            status.ProgressTimeElapsed };
        handOvers.push_back(h);
        if (h.reason == 1)
            pictures.push_back(worker.DestinationImage);
        if (h.reason == 2) {
            questions.append(worker.SleepMessage);
            const Answer answer = answers.empty() ? Answer { 2, false } : answers.front();
            EXPECT_FALSE(answers.empty()) << "unexpected question: " << qPrintable(worker.SleepMessage);
            if (!answers.empty())
                answers.pop_front();
            worker.SleepResponse = answer.choice;
            worker.SleepAskedToRemember = answer.remember;
        }
        if (onHandOver)
            onHandOver(worker, h);
        m_now = m_now.load() + stepSeconds * 1e6;
    }

    std::atomic<double> m_now { 1000e6 };
    ScopedClock m_clock;
};
