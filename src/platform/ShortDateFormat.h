#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>

// The system's short-date settings as a date field lays out its three parts: the separator, leading zeros for
// day and month, and the order of the parts, one letter each ("d", "m", "y"). `ok` is false when the settings
// cannot be read as three numeric parts with one separator.
struct ShortDateFormat
{
    bool ok = false;
    QString DateSeparator;
    bool ShowLeadingZeroForDay = false;
    bool ShowLeadingZeroForMonth = false;
    QString DateOrder;

    // Reads a Qt date pattern ("dd.MM.yyyy", "M/d/yy"). Names of months or week days make it not ok.
    static ShortDateFormat FromPattern(const QString& pattern);
    // The settings as they are now (read afresh each call).
    static ShortDateFormat System();

    // Tests answer for the system locale for the life of a ScopedSource.
    using Source = std::function<ShortDateFormat()>;
    class ScopedSource : Seam<Source>::Scoped
    {
    public:
        explicit ScopedSource(Source source);
    };
};
