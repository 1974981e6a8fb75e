#pragma once

#include <QHash>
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

// A localizable class constant: the text installed for the key "Class.Constant" in the language (empty: the
// running one), else its English text.
QString LocalizedConstant(
    const QString& className, const QString& constantName, const QString& english, const QString& language = {});
// Installs the texts of one language ("de", "fr"...), keyed "Class.Constant"; an empty table removes them.
void SetTranslations(const QString& language, const QHash<QString, QString>& texts);

} // namespace GlobalLocalization
