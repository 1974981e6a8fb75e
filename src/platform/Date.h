#pragma once

#include <QDateTime>
#include <QMetaType>

// The framework's Date: `TotalSeconds` counts seconds from 1904-01-01 00:00:00 on the wall clock of the date's own
// `GMTOffset` (hours, fractions allowed). The calendar fields read that wall clock.
class Date
{
public:
    // The current date and time, in the local zone's present offset.
    Date();
    Date(double totalSeconds, double gmtOffsetHours)
        : m_totalSeconds(totalSeconds)
        , m_gmtOffset(gmtOffsetHours)
    {
    }
    static Date FromQDateTime(const QDateTime& dt);

    double TotalSeconds() const { return m_totalSeconds; }
    void SetTotalSeconds(double s) { m_totalSeconds = s; }
    double GMTOffset() const { return m_gmtOffset; }
    // Keeps the instant: the wall clock moves with the offset.
    void SetGMTOffset(double hours);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Sets the wall-clock fields; out-of-range values roll over (day 32 of January is 1 February).
    void SetFields(int year, int month, int day, int hour, int minute, int second);

    // "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DD" of the wall clock.
    QString SQLDateTime() const;
    QString SQLDate() const;

    // The instant as a QDateTime carrying this date's offset.
    QDateTime ToQDateTime() const;
    // Seconds since 1970-01-01 00:00:00 UTC.
    double UnixSeconds() const;

    bool operator==(const Date& o) const { return m_totalSeconds == o.m_totalSeconds && m_gmtOffset == o.m_gmtOffset; }

    // Seconds between 1904-01-01 and 1970-01-01.
    static constexpr double kEpochDelta = 2082844800.0;

private:
    QDateTime wallClock() const; // the wall clock as a UTC-specced QDateTime

    double m_totalSeconds = 0;
    double m_gmtOffset = 0;
};

Q_DECLARE_METATYPE(Date)
