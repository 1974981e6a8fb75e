#pragma once

#include "platform/Date.h"

#include <QString>

#include <optional>

// Texts made from a Date.
namespace ExtensionDate {

// The instant in UTC, compact ISO 8601: "20150304T040607Z".
QString ToISO8601VBK(const Date& date);

// The date for display in the user's locale: the short date, and with withTime one blank and the short (shortTime)
// or long time.
QString NiceDateVBK(const Date& date, bool shortTime, bool withTime);

// The locale's texts of the date's wall clock: short date, short time, long time (without a zone name).
QString AbbreviatedDate(const Date& date);
QString ShortTime(const Date& date);
QString LongTime(const Date& date);

// The instant in GMT as "2013-07-04T09:05:00.000Z" (milliseconds always zero).
QString GMTTimeStampVBK(const Date& date);
// The instant of such a stamp, taken at GMT, as a date in the local zone's present offset (the offset of now, not
// the one in force at the stamp's date). Missing fields read as 0: "2013-07-04" is midnight GMT. Nil for "".
std::optional<Date> GMTTimeStampToLocalDateVBK(const QString& text);

} // namespace ExtensionDate
