/*
 * Works out the part order, separator and leading zeros of a numeric date. System asks an
 * installed source, or else gives the system locale's short pattern to FromPattern. That reads the
 * pattern as runs of equal characters and returns a default value, with ok false, when it finds
 * something it cannot use.
 */
#include "platform/ShortDateFormat.h"

#include <QLocale>

namespace {

Seam<ShortDateFormat::Source>& sourceSeam()
{
    static Seam<ShortDateFormat::Source> seam;
    return seam;
}

} // namespace

ShortDateFormat ShortDateFormat::FromPattern(const QString& pattern)
{
    ShortDateFormat f;
    QString separator;
    bool separatorSeen = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        // "dd.MM.yyyy" splits into runs of 2, 1, 2, 1 and 4, giving the order "dmy", the separator
        // "." and both leading zeros.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            if (run > 2 && c != QLatin1Char('y'))
                return {}; // a name, not a number
            if (c == QLatin1Char('d'))
                f.ShowLeadingZeroForDay = run == 2;
            else if (c == QLatin1Char('M'))
                f.ShowLeadingZeroForMonth = run == 2;
            f.DateOrder += c.toLower();
            if (f.DateOrder.size() >= 2)
                separatorSeen = true;
        } else if (c.isLetter()) {
            return {};
        } else if (f.DateOrder.size() == 1) {
            // Collected only between the first and second part, so text before the first part
            // stays out.
            separator += pattern.mid(i, run);
        }
        i += run;
    }
    if (f.DateOrder.size() != 3 || !separatorSeen || separator.isEmpty())
        return {};
    // Quotes around a literal separator are pattern syntax, not text.
    separator.remove(QLatin1Char('\''));
    f.DateSeparator = separator;
    // Tested after the removal, since a separator made of nothing but quotes is empty by now.
    f.ok = !separator.isEmpty();
    return f;
}

ShortDateFormat ShortDateFormat::System()
{
    if (const Source source = sourceSeam().Get())
        return source();
    return FromPattern(QLocale::system().dateFormat(QLocale::ShortFormat));
}

ShortDateFormat::ScopedSource::ScopedSource(Source source)
    : Scoped(sourceSeam(), std::move(source))
{
}
