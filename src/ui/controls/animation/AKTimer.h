#pragma once

#include <QTimer>

// The animation kit's frame timer: every 10 ms, while started, it runs AKCore's tick.
class AKTimer : public QTimer
{
public:
    explicit AKTimer(QObject* parent = nullptr);
};
