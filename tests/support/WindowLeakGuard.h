#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QPointer>
#include <QWidget>

// Fails the test that leaves a window of its own on screen (a dialog never answered, a modal session never ended)
// or a quit pending, and undoes it, so the fault shows in the test that made it and the tests after it start as they
// would alone.
class WindowLeakGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    QList<QPointer<QWidget>> m_shownBefore;
};
