/*
 * Keeps a date as wall-clock seconds plus an offset and derives everything else from the two. The
 * calendar fields and SQL texts read the wall clock through a UTC QDateTime, so no daylight-saving
 * rule can shift them. UnixSeconds() removes the offset to get the instant, the reverse of what
 * FromQDateTime() does.
 */
#include "platform/Date.h"

#include <QTimeZone>

#include <cmath>

Date::Date()
{
    *this = FromQDateTime(QDateTime::currentDateTime());
}

Date Date::FromQDateTime(const QDateTime& dt)
{
    const double offset = dt.offsetFromUtc() / 3600.0;
    const double unix = double(dt.toMSecsSinceEpoch()) / 1000.0;
    return Date(unix + offset * 3600.0 + kEpochDelta, offset);
}

void Date::SetGMTOffset(double hours)
{
    // Going from offset 0 to 2 adds 7200 seconds, which UnixSeconds() takes off again.
    m_totalSeconds += (hours - m_gmtOffset) * 3600.0;
    m_gmtOffset = hours;
}

double Date::UnixSeconds() const
{
    return m_totalSeconds - kEpochDelta - m_gmtOffset * 3600.0;
}

QDateTime Date::wallClock() const
{
    const double wall = m_totalSeconds - kEpochDelta;
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(wall)), QTimeZone::utc());
}

QDateTime Date::ToQDateTime() const
{
    // Rounded to milliseconds, whereas the calendar fields round down to whole seconds.
    const auto ms = qint64(std::llround(UnixSeconds() * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone(int(std::lround(m_gmtOffset * 3600.0))));
}

int Date::Year() const
{
    return wallClock().date().year();
}
int Date::Month() const
{
    return wallClock().date().month();
}
int Date::Day() const
{
    return wallClock().date().day();
}
int Date::Hour() const
{
    return wallClock().time().hour();
}
int Date::Minute() const
{
    return wallClock().time().minute();
}
int Date::Second() const
{
    return wallClock().time().second();
}

void Date::SetFields(int year, int month, int day, int hour, int minute, int second)
{
    // Normalise month first, then let the day and time roll over by plain arithmetic.
    int m0 = month - 1;
    // Month 0 gives m0 = -1, so the year drops by one and the next line makes it December. The GMT
    // offset is left alone throughout.
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    const QDate first(year, m0 + 1, 1);
    const double days = double(first.toJulianDay() - QDate(1904, 1, 1).toJulianDay()) + (day - 1);
    m_totalSeconds = days * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
}

QString Date::SQLDateTime() const
{
    return wallClock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Date::SQLDate() const
{
    return wallClock().toString(QStringLiteral("yyyy-MM-dd"));
}
