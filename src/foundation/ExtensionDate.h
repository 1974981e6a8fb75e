#pragma once

#include "platform/Date.h"

#include <QString>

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

} // namespace ExtensionDate
