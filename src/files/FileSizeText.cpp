#include "files/FileSizeText.h"

#include <QStringList>

#include <cmath>

namespace FolderItemExtension {

namespace {

struct Unit
{
    double divisor;
    int decimals;
    const char* text;
};

// Indexed by unit code 1..9.
constexpr Unit kUnits[] = {
    { 1, 0, " byte" },
    { 1e3, 0, " KB" },
    { 1024.0, 0, " KiB" },
    { 1e6, 1, " MB" },
    { 1024.0 * 1024, 1, " MiB" },
    { 1e9, 1, " GB" },
    { 1024.0 * 1024 * 1024, 1, " GiB" },
    { 1e12, 1, " TB" },
    { 1024.0 * 1024 * 1024 * 1024, 1, " TiB" },
};

// The unit of the automatic modes: the band whose upper limit the count is below, the last band having none.
int automaticUnit(double v, bool binary)
{
    static constexpr int kDecimalBands[] = { 1, 2, 4, 6, 8 };
    static constexpr int kBinaryBands[] = { 1, 3, 5, 7, 9 };
    const double step = binary ? 1024.0 : 1000.0;
    int band = 0;
    for (double limit = step; band < 4 && v >= limit; limit *= step)
        ++band;
    return binary ? kBinaryBands[band] : kDecimalBands[band];
}

// The number with "," between groups of three digits and "." before the decimals (the C locale).
QString grouped(double value, int decimals)
{
    QString digits = QString::number(value, 'f', decimals);
    const qsizetype point = digits.indexOf(u'.');
    for (qsizetype i = (point < 0 ? digits.size() : point) - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

} // namespace

QString FormatFileSize(double bytes, int unit, bool keepDecimals)
{
    if (bytes == -1)
        return QStringLiteral("--");
    const double v = std::fabs(bytes);
    if (unit == 0 || unit == -1)
        unit = automaticUnit(v, unit == -1);
    if (unit < 1 || unit > 9)
        return {};
    const Unit& u = kUnits[unit - 1];
    QString text = grouped(v / u.divisor, u.decimals) + QLatin1String(u.text);
    if (unit == 1 && v != 1)
        text += u's';
    if (text.contains(u'.')) {
        const qsizetype zeroDecimal = text.indexOf(QLatin1String(".0 "));
        if (keepDecimals && zeroDecimal >= 0)
            text.replace(zeroDecimal, 3, u' ');
        else if (!keepDecimals)
            text = text.section(u'.', 0, 0) + u' ' + text.section(u' ', 1, 1);
    }
    return text;
}

} // namespace FolderItemExtension
