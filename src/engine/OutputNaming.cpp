#include "engine/OutputNaming.h"

#include "platform/Convert.h"

#include <QLocale>
#include <QUrl>

namespace OutputNaming {

namespace {

// Index where a name's extension starts (its last "."), or -1 when it has none (no "." or only a leading one).
qsizetype extensionStart(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? dot : -1;
}

// The longest prefix of `text` that fits `maxBytes` UTF-8 bytes without splitting a character.
QString cutUtf8(const QString& text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : text.at(i).unicode();
        const int width = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += c >= 0x10000 ? 2 : 1;
    }
    return text.left(i);
}

} // namespace

QString FitName(const QString& base, const QString& suffix)
{
    const qsizetype room = kMaxNameBytes - suffix.toUtf8().size();
    return cutUtf8(base, room) + suffix;
}

QString FixFileName(const QString& name, bool webSafe)
{
    const qsizetype dot = extensionStart(name);
    QString base = dot < 0 ? name : name.left(dot);
    QString extension = dot < 0 ? QString() : name.mid(dot);
    for (QChar unsafe : { QChar(u':'), QChar(u'/'), QChar(u'\0') })
        base.replace(unsafe, u'.');
    // The extension comes from the format table; a separator in it would still leave the folder.
    for (QChar unsafe : { QChar(u'/'), QChar(u'\0') })
        extension.replace(unsafe, u'.');

    QString fixed = base + extension;
    if (webSafe) {
        base = QString::fromLatin1(QUrl::toPercentEncoding(base));
        fixed = base + extension;
        if (fixed.toUtf8().size() > kMaxNameBytes) {
            base = cutUtf8(base, kMaxNameBytes - extension.toUtf8().size());
            const qsizetype escape = base.lastIndexOf(u'%');
            if (escape >= 0 && escape > base.size() - 3)
                base.truncate(escape);
            fixed = base + extension;
        }
    }
    if (fixed.isEmpty() || fixed == u"." || fixed == u"..")
        fixed = fixed.isEmpty() ? QStringLiteral("_") : QString(fixed.size(), u'_');
    return fixed;
}

QString GetExtraFileNameVariable(int kind, int index, int lastIndex, const QDateTime& now)
{
    const QLocale locale; // the desktop's locale unless the program sets another
    switch (kind) {
    case 1:
        return QString::number(index + 1) + QStringLiteral(" of ") + QString::number(lastIndex + 1);
    case 2:
        return QString::number(index);
    case 3:
        return QString::asprintf("%02d", now.time().hour());
    case 4:
        return QString::asprintf("%02d", now.time().minute());
    case 5:
        return QString::asprintf("%02d", now.time().second());
    case 6:
        return locale.toString(now.time(), QLocale::LongFormat);
    case 7:
        return locale.toString(now.date(), QLocale::ShortFormat);
    case 8:
        return QString::number(now.date().day());
    case 9:
        return QString::number(now.date().month());
    case 10:
        return QString::number(now.date().year());
    default:
        return {};
    }
}

QString GetDuration(double ticks)
{
    const qint32 seconds = Convert::DoubleToInt32(ticks) / 60;
    const qint32 minutes = seconds / 60;
    const qint32 hours = minutes / 60;
    return QString::asprintf("%02d:%02d:%02d", hours, minutes % 60, seconds % 60);
}

QString NewNameCandidate(const QString& takenName, int n)
{
    const qsizetype dot = extensionStart(takenName);
    const QString base = dot < 0 ? takenName : takenName.left(dot);
    const QString extension = dot < 0 ? QString() : takenName.mid(dot);
    return FitName(base, u'.' + QString::number(n) + extension);
}

} // namespace OutputNaming
