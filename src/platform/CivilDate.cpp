/*
 * Converts between calendar dates and day numbers by integer arithmetic, and uses that to
 * normalise dates. The constructors and field setters go through set(), which turns the fields
 * into a day number and back, so the stored date is a real one. FromDate() and ToDate() meet the
 * framework's Date at the day number of its 1904 origin.
 */
#include "platform/CivilDate.h"

#include <QDateTime>

#include <cmath>

// Howard Hinnant's days-from-civil and civil-from-days, counted from 0000-03-01 so that year 0 is in range.
static qint64 daysFromCivil(qint64 y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // Years start in March here, which puts the leap day last. For 1 April the month index is 1,
    // and (153 + 2) / 5 gives 31, the days of March.
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

static void civilFromDays(qint64 z, int& year, int& month, int& day)
{
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

// 1904-01-01, the framework Date's origin, as a day number.
static const qint64 kDay1904 = daysFromCivil(1904, 1, 1);

CivilDate::CivilDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_second = now.time().msecsSinceStartOfDay() / 1000;
    set(now.date().year(), now.date().month(), now.date().day());
}

CivilDate::CivilDate(int year, int month, int day, int secondOfDay)
    : m_second(secondOfDay)
{
    set(year, month, day);
}

CivilDate CivilDate::FromDate(const Date& date)
{
    // The wall clock of the date's offset, split into whole days and the second of the day.
    const qint64 whole = qint64(std::floor(date.TotalSeconds()));
    // Floor, not truncation, keeps the second of the day positive before 1904: -1 second gives day
    // -1 and second 86399.
    const qint64 days = qint64(std::floor(double(whole) / 86400.0));
    CivilDate result;
    civilFromDays(kDay1904 + days, result.m_year, result.m_month, result.m_day);
    result.m_second = int(whole - days * 86400);
    return result;
}

Date CivilDate::ToDate(double gmtOffsetHours) const
{
    return Date(double((DayNumber() - kDay1904) * 86400 + m_second), gmtOffsetHours);
}

qint64 CivilDate::DayNumber() const
{
    return daysFromCivil(m_year, m_month, m_day);
}

int CivilDate::DaysInMonth(int year, int month)
{
    return int(
        daysFromCivil(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1) - daysFromCivil(year, month, 1));
}

void CivilDate::set(int year, int month, int day)
{
    const int monthIndex = month - 1;
    // Division truncates toward zero, hence the -11 for negative indexes: month 0 has index -1 and
    // carry -1, which gives December of the year before.
    const int yearCarry = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const qint64 first = daysFromCivil(qint64(year) + yearCarry, monthIndex - yearCarry * 12 + 1, 1);
    // Surplus days run on into later months: setting month 2 on 31 January 2023 gives 3 March.
    civilFromDays(first + day - 1, m_year, m_month, m_day);
}
