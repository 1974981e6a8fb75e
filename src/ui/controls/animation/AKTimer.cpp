/*
 * Runs AKCore's tick on each timeout, using Qt's millisecond-accurate timer type.
 */
#include "ui/controls/animation/AKTimer.h"

#include "ui/controls/animation/AKCore.h"

AKTimer::AKTimer(QObject* parent)
    : QTimer(parent)
{
    setTimerType(Qt::PreciseTimer);
    connect(this, &QTimer::timeout, this, &AKCore::Tick);
}
