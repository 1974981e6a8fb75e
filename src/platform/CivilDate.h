#pragma once

#include "platform/Date.h"

#include <QtGlobal>

// A calendar date with a time of day, in the proleptic Gregorian calendar from year 0 on (the framework's Date
// reaches year 0, which QDate cannot hold). Setting a field past its range rolls into the next one: day 32 of
// January is 1 February, month 13 is January of the next year.
class CivilDate
{
public:
    // The current local date and time.
    CivilDate();
    CivilDate(int year, int month, int day, int secondOfDay = 0);
    // The wall-clock date of a framework Date, and back with a given offset.
    static CivilDate FromDate(const Date& date);
    Date ToDate(double gmtOffsetHours) const;

    int Year() const { return m_year; }
    int Month() const { return m_month; }
    int Day() const { return m_day; }
    int SecondOfDay() const { return m_second; }
    void Year(int year) { set(year, m_month, m_day); }
    void Month(int month) { set(m_year, month, m_day); }
    void Day(int day) { set(m_year, m_month, day); }

    // Days from 0000-03-01 (any fixed origin serves: only differences are used).
    qint64 DayNumber() const;
    static int DaysInMonth(int year, int month);

    bool operator==(const CivilDate& o) const = default;

private:
    void set(int year, int month, int day);

    int m_year = 2000;
    int m_month = 1;
    int m_day = 1;
    int m_second = 0;
};
