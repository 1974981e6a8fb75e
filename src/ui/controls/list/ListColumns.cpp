/*
 * Works out pixel widths for a list's columns from their width texts. GiveWidths only stores the
 * texts, so Layout has to run before ActualWidths or widthActual shows the change. Layout goes
 * over the columns twice, because shares can be dealt out only once the fixed and percentage
 * widths are summed.
 */
#include "ui/controls/list/ListColumns.h"

#include "platform/Exceptions.h"

#include <QStringList>

#include <algorithm>

ListColumns::Column& ListColumns::At(int column)
{
    return const_cast<Column&>(std::as_const(*this).At(column));
}

const ListColumns::Column& ListColumns::At(int column) const
{
    if (column < 0 || column >= Count())
        throw OutOfBoundsException(QStringLiteral("Column %1 is outside the list.").arg(column));
    return m_columns[std::size_t(column)];
}

QString ListColumns::ActualWidths() const
{
    QStringList parts;
    for (const Column& c : m_columns)
        parts << QString::number(c.widthActual);
    return parts.join(',');
}

void ListColumns::GiveWidths(const QString& widths)
{
    const QStringList parts = widths.split(',');
    // Surplus parts are dropped; a missing part becomes an empty text, which Layout counts as one
    // share.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].widthSpec = int(i) < parts.size() ? parts[int(i)].trimmed() : QString();
}

void ListColumns::Layout(int total)
{
    int used = 0;
    double shares = 0;
    std::vector<double> share(m_columns.size(), 0);
    std::vector<bool> computed(m_columns.size(), true);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        const QString& spec = c.widthSpec;
        if (spec.endsWith('%')) {
            c.widthActual = int(total * spec.chopped(1).toDouble() / 100);
        } else if (spec.isEmpty() || spec.endsWith('*')) {
            share[i] = spec.size() > 1 ? spec.chopped(1).toDouble() : 1;
            shares += share[i];
            continue;
        } else {
            c.widthActual = spec.toInt();
            computed[i] = false;
        }
        used += c.widthActual;
    }
    // With a total of 400, "100,30%,*,2*" uses 100 + 120, and the 180 left split into 60 and 120.
    // Clamping comes after that sum, so room it frees is not dealt out again.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        if (share[i] > 0)
            c.widthActual = int(std::max(0, total - used) * share[i] / shares);
        if (!computed[i])
            continue;
        if (c.maxWidth != -1)
            c.widthActual = std::min(c.widthActual, c.maxWidth);
        // The minimum is applied last, so it wins over a smaller maximum.
        if (c.minWidth != -1)
            c.widthActual = std::max(c.widthActual, c.minWidth);
    }
}
