/*
 * Formats a Date for the user through the default QLocale and for exchange as a GMT stamp, and
 * reads such a stamp back into a local date. The calculations rest on a Date's fields being
 * wall-clock values at its own GMT offset, so each exchange format moves to offset 0 before it
 * reads them.
 */
#include "foundation/ExtensionDate.h"

#include "platform/Convert.h"
#include "platform/NumberText.h"

#include <QLocale>
#include <QRegularExpression>

namespace ExtensionDate {

namespace {

// Field `index` (from 0) of the text split at `separator`; empty when there are fewer fields.
QString field(const QString& text, const QString& separator, int index)
{
    const QStringList fields = text.split(separator);
    return index < fields.size() ? fields.at(index) : QString();
}

qint32 intField(const QString& text, const QString& separator, int index)
{
    // The seconds field of a stamp still carries its tail when it gets here, as in "09.000Z", so
    // Val has to cope with more than digits.
    return Convert::DoubleToInt32(NumberText::Val(field(text, separator, index)));
}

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
    // Turns "2024-03-05 14:07:09" into "20240305T140709"; the Z is added last.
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
    // Takes the spaces around the zone away with it: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*"))).squeeze();
    return QLocale().toString(wallTime(date), format.trimmed());
}

QString NiceDateVBK(const Date& date, bool shortTime, bool withTime)
{
    if (!withTime)
        return AbbreviatedDate(date);
    return AbbreviatedDate(date) + ' ' + (shortTime ? ShortTime(date) : LongTime(date));
}

QString GMTTimeStampVBK(const Date& date)
{
    // The offset is in hours: 14:00 at +2 loses 7200 seconds and is written as 12:00. The
    // milliseconds are fixed text.
    const Date gmt(date.TotalSeconds() - date.GMTOffset() * 3600.0, 0);
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.000Z", gmt.Year(), gmt.Month(), gmt.Day(), gmt.Hour(),
        gmt.Minute(), gmt.Second());
}

std::optional<Date> GMTTimeStampToLocalDateVBK(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString datePart = field(text, QStringLiteral("T"), 0);
    const QString timePart = field(text, QStringLiteral("T"), 1);
    Date date(0, 0);
    date.SetFields(intField(datePart, "-", 0), intField(datePart, "-", 1), intField(datePart, "-", 2),
        intField(timePart, ":", 0), intField(timePart, ":", 1), intField(timePart, ":", 2));
    // Must follow SetFields: the fields are entered at offset 0, as GMT, and only then moved. With
    // an offset of +2, 12:00 in the stamp becomes 14:00.
    date.SetGMTOffset(Date().GMTOffset());
    return date;
}

} // namespace ExtensionDate
