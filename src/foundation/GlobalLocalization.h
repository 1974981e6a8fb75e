#pragma once

#include <QString>
#include <QStringList>

// Message templates: "^0", "^1"... mark where the values go.
namespace GlobalLocalization {

// For each index from 0 up, every "^index" in the text so far becomes that value; placeholders without a value
// stay as written. Each pass works on the result of the passes before it.
QString LocalizeVBK(const QString& templateText, const QStringList& values);

template <typename... Values> QString LocalizeVBK(const QString& templateText, const Values&... values)
{
    return LocalizeVBK(templateText, QStringList { QString(values)... });
}

} // namespace GlobalLocalization
