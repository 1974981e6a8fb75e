#pragma once

#include <QTimer>

// The repeating news-notice timer; each time it fires it asks for the latest notice.
class TimerWebNoticeCheck : public QTimer
{
    Q_OBJECT

public:
    explicit TimerWebNoticeCheck(QObject* parent = nullptr);
    static constexpr int kPeriodMilliseconds = 21600000;
};
