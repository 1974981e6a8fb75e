/*
 * Builds and takes apart output names purely as text and never looks at the disk. OutputFileName
 * chooses the rename pattern or the source's own name, FitName makes room for the extension, and
 * FixFileName then removes separators and cuts again if URL encoding made the name longer.
 * NewNameCandidate and NewNameOrigin are counterparts: the second accepts a name only if the first
 * would build it again, so a change to one must be matched in the other.
 */
#include "engine/OutputNaming.h"

#include "files/FolderItemExtension.h"
#include "job/CoreEngine.h"
#include "platform/Convert.h"

#include <QLocale>
#include <QUrl>

namespace OutputNaming {

using FolderItemExtension::CutToUTF8Bytes;
using FolderItemExtension::FileExtension;
using FolderItemExtension::FileNameWithoutExtension;

QString FitName(const QString& base, const QString& suffix)
{
    // The suffix is kept whole and the base gives way: ".jpg" takes 4 bytes, which leaves 251 of
    // the 255 for the base.
    return CutToUTF8Bytes(base, kMaxNameBytes - int(suffix.toUtf8().size())) + suffix;
}

QString FixFileName(const QString& name, bool webSafe)
{
    QString base = FileNameWithoutExtension(name);
    QString extension = FileExtension(name);
    for (QChar unsafe : { QChar(u':'), QChar(u'/'), QChar(u'\0') })
        base.replace(unsafe, u'.');
    // The extension comes from the format table; a separator in it would still leave the folder.
    for (QChar unsafe : { QChar(u'/'), QChar(u'\0') })
        extension.replace(unsafe, u'.');

    QString fixed = base + extension;
    if (webSafe) {
        base = QString::fromLatin1(QUrl::toPercentEncoding(base));
        fixed = base + extension;
        // Encoding can lengthen a name that fitted before: "ä" is two bytes in UTF-8 but six as
        // "%C3%A4".
        if (fixed.toUtf8().size() > kMaxNameBytes) {
            base = CutToUTF8Bytes(base, kMaxNameBytes - int(extension.toUtf8().size()));
            const qsizetype escape = base.lastIndexOf(u'%');
            // A whole escape starts three characters from the end or earlier. In a base of 10
            // characters, a "%" at 8 has lost a digit and is dropped, while one at 7 is complete
            // and stays.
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
        // This text and the date below may hold ":" or "/", depending on the locale;
        // OutputFileName passes them through FixFileName, which turns them into dots.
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
    // Part seconds are dropped, so 59 ticks still show 00:00:00; 219600 ticks are 3660 seconds and
    // show 01:01:00.
    const qint32 seconds = Convert::DoubleToInt32(ticks) / 60;
    const qint32 minutes = seconds / 60;
    const qint32 hours = minutes / 60;
    return QString::asprintf("%02d:%02d:%02d", hours, minutes % 60, seconds % 60);
}

QString OutputFileName(
    const TWSettings& settings, const QString& sourceName, qint32 kind, int index, int lastIndex, const QDateTime& now)
{
    const QString extension = CoreEngine::FileType2Extension(kind);
    QString base;
    if (settings.RenameEnabled) {
        base = GetExtraFileNameVariable(settings.RenamePrependage, index, lastIndex, now) + settings.RenameFileName
            + GetExtraFileNameVariable(settings.RenameAppendage, index, lastIndex, now);
    } else {
        base = FileNameWithoutExtension(sourceName);
    }
    return FixFileName(FitName(base, extension), settings.UseWebSafeFileNames);
}

QString NewNameCandidate(const QString& takenName, int n)
{
    return FitName(FileNameWithoutExtension(takenName), u'.' + QString::number(n) + FileExtension(takenName));
}

std::optional<std::pair<QString, int>> NewNameOrigin(const QString& name)
{
    // The number stands before the extension, or last when the taken name had none.
    const QString extension = FileExtension(name);
    // Both readings are tried because the number itself can look like an extension: "photo.3" has
    // no numbered part before ".3", so only the second reading gives "photo" and 3.
    for (const auto& [numbered, kept] :
        { std::pair { FileNameWithoutExtension(name), extension }, std::pair { name, QString() } }) {
        const qsizetype dot = numbered.lastIndexOf(u'.');
        if (dot <= 0)
            continue;
        bool isNumber = false;
        const int n = numbered.mid(dot + 1).toInt(&isNumber);
        const QString taken = numbered.left(dot) + kept;
        // Rebuilding the name rejects numbers written another way: "photo.03.png" parses as 3, but
        // its candidate would be "photo.3.png".
        if (isNumber && n > 0 && NewNameCandidate(taken, n) == name)
            return std::pair { taken, n };
    }
    return std::nullopt;
}

} // namespace OutputNaming
