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

QMutex g_mutex;
QHash<QString, QHash<QString, QString>> g_translations; // language -> key -> text

} // namespace

QString LocalizedConstant(
    const QString& className, const QString& constantName, const QString& english, const QString& language)
{
    const QString lang = language.isEmpty() ? QLocale().name().section('_', 0, 0) : language;
    QMutexLocker lock(&g_mutex);
    const auto table = g_translations.constFind(lang);
    if (table == g_translations.constEnd())
        return english;
    return table->value(className + '.' + constantName, english);
}

void SetTranslations(const QString& language, const QHash<QString, QString>& texts)
{
    QMutexLocker lock(&g_mutex);
    if (texts.isEmpty())
        g_translations.remove(language);
    else
        g_translations.insert(language, texts);
}

} // namespace GlobalLocalization
