#include "foundation/GlobalLocalization.h"

namespace GlobalLocalization {

QString LocalizeVBK(const QString& templateText, const QStringList& values)
{
    QString text = templateText;
    for (qsizetype i = 0; i < values.size(); ++i)
        text.replace('^' + QString::number(i), values[i]);
    return text;
}

} // namespace GlobalLocalization
