/*
 * Fills numbered placeholders in message templates and looks up translated constants in one
 * process-wide table. SetTranslations swaps or removes a whole language and LocalizedConstant
 * reads it under the same mutex, so a lookup meets a language's table either before or after a
 * change.
 */
#include "foundation/GlobalLocalization.h"

#include <QLocale>
#include <QMutex>

namespace GlobalLocalization {

QString LocalizeVBK(const QString& templateText, const QStringList& values)
{
    QString text = templateText;
    for (qsizetype i = 0; i < values.size(); ++i)
        text.replace('^' + QString::number(i), values[i]);
    return text;
}

namespace {

// The program's texts in each language, loaded once and read by every window and thread.
struct Translations
{
    QMutex mutex;
    QHash<QString, QHash<QString, QString>> byLanguage; // language -> key -> text
};
Translations g_translations;

} // namespace

QString LocalizedConstant(
    const QString& className, const QString& constantName, const QString& english, const QString& language)
{
    // A locale name such as "de_AT" is cut at the underscore, so texts installed under "de" serve
    // it.
    const QString lang = language.isEmpty() ? QLocale().name().section('_', 0, 0) : language;
    QMutexLocker lock(&g_translations.mutex);
    const auto table = g_translations.byLanguage.constFind(lang);
    if (table == g_translations.byLanguage.constEnd())
        return english;
    // A key missing from an installed language falls back to English one constant at a time.
    return table->value(className + '.' + constantName, english);
}

void SetTranslations(const QString& language, const QHash<QString, QString>& texts)
{
    QMutexLocker lock(&g_translations.mutex);
    if (texts.isEmpty())
        g_translations.byLanguage.remove(language);
    else
        g_translations.byLanguage.insert(language, texts);
}

} // namespace GlobalLocalization
