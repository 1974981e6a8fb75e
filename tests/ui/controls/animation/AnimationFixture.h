#pragma once

#include "platform/Clock.h"
#include "ui/controls/animation/AKCore.h"
#include "ui/controls/animation/AKTask.h"

#include <QObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A microsecond clock that moves only when told to, starting at 1e9, and a kit left idle after each test.
class AnimationFixture : public ::testing::Test
{
protected:
    double now = 1e9;
    ScopedClock m_clock { [this] { return now; } };

    void TearDown() override
    {
        // Whatever a test left pending completes: its items are gone or its time has run out.
        for (int i = 0; i < 100 && !AKCore::Tasks().empty(); ++i)
            tickAfter(1e6);
        EXPECT_TRUE(AKCore::Tasks().empty());
        AKCore::Stop();
        AKCore::FPS = 32;
    }

    void advance(double milliseconds) { now += milliseconds * 1000; }
    void tickAfter(double milliseconds)
    {
        advance(milliseconds);
        AKCore::Tick();
    }
};

// A task that writes what the scheduler asks of it into a shared log ("A frame@40", "A last") and completes once
// it has run for its length.
class LoggingTask : public AKTask
{
public:
    LoggingTask(QObject* item, std::string name, double lengthMs, std::vector<std::string>& log)
        : m_name(std::move(name))
        , m_lengthUs(lengthMs * 1000)
        , m_log(log)
    {
        Item(item);
    }

    void Perform(bool isLast) override
    {
        m_log.push_back(m_name + (isLast ? " last" : " frame@" + std::to_string(int(RunTime() / 1000))));
    }
    bool HasCompleted() override { return !(RunTime() < m_lengthUs); }

protected:
    void Started() override { m_log.push_back(m_name + " start"); }

private:
    std::string m_name;
    double m_lengthUs;
    std::vector<std::string>& m_log;
};
