/*
 * Checks calendar arithmetic across month, year and era boundaries, and the conversion to and from
 * the framework's Date.
 */
#include "platform/CivilDate.h"

#include <gtest/gtest.h>

TEST(CivilDate, MonthLengthsAndRollOverIncludingYearZero)
{
    EXPECT_EQ(CivilDate::DaysInMonth(2012, 2), 29);
    EXPECT_EQ(CivilDate::DaysInMonth(2013, 2), 28);
    EXPECT_EQ(CivilDate::DaysInMonth(2014, 4), 30);
    EXPECT_EQ(CivilDate::DaysInMonth(0, 2), 29); // year 0 is a leap year
    CivilDate d(2014, 1, 31);
    // One day past 31 January is 1 February; month 13 of 2014 is then January 2015.
    d.Day(32);
    EXPECT_EQ(d, CivilDate(2014, 2, 1));
    d.Month(13);
    EXPECT_EQ(d, CivilDate(2015, 1, 1));
    CivilDate zero(0, 1, 1);
    zero.Day(0);
    EXPECT_EQ(zero, CivilDate(-1, 12, 31));
    EXPECT_EQ(CivilDate(0, 3, 1).DayNumber() - CivilDate(0, 2, 28).DayNumber(), 2);
}

TEST(CivilDate, RoundTripsTheFrameworkDate)
{
    const Date origin(0, 0);
    EXPECT_EQ(CivilDate::FromDate(origin), CivilDate(1904, 1, 1));
    // 3661 seconds is 01:01:01, so hour, minute and second all have to survive the round trip.
    const CivilDate d(2014, 3, 6, 3661);
    EXPECT_EQ(CivilDate::FromDate(d.ToDate(2)), d);
    EXPECT_EQ(CivilDate::FromDate(Date(-1, 0)), CivilDate(1903, 12, 31, 86399));
}
