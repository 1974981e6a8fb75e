#include "foundation/ExtensionDate.h"

#include <QLocale>
#include <QRegularExpression>

namespace ExtensionDate {

namespace {

QTime wallTime(const Date& date)
{
    return QTime(date.Hour(), date.Minute(), date.Second());
}

} // namespace

QString ToISO8601VBK(const Date& date)
{
    Date gmt = date;
    gmt.SetGMTOffset(0);
    QString text = gmt.SQLDateTime();
    text.replace(' ', 'T').remove(':').remove('-');
    return text + 'Z';
}

QString AbbreviatedDate(const Date& date)
{
    return QLocale().toString(QDate(date.Year(), date.Month(), date.Day()), QLocale::ShortFormat);
}

QString ShortTime(const Date& date)
{
    return QLocale().toString(wallTime(date), QLocale::ShortFormat);
}

QString LongTime(const Date& date)
{
    // The long format may name a time zone ("t"), which a wall-clock time without a zone does not have.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*"))).squeeze();
    return QLocale().toString(wallTime(date), format.trimmed());
}

QString NiceDateVBK(const Date& date, bool shortTime, bool withTime)
{
    if (!withTime)
        return AbbreviatedDate(date);
    return AbbreviatedDate(date) + ' ' + (shortTime ? ShortTime(date) : LongTime(date));
}

} // namespace ExtensionDate
