#include "mainwindow/FilesNotAddedMessage.h"

#include "shell/CoreApplication_MsgBox.h"

namespace FilesNotAddedMessage {
namespace {

const QString kPictures
    = QStringLiteral("These files are damaged, not in a format that can be read, or larger than 50 MB");
const QString kUnreadable
    = QStringLiteral("Names that are not valid UTF-8 cannot be opened. Rename these files, then add them again");

} // namespace

Text Compose(const QStringList& notAddedPictures, const QStringList& unreadableNames)
{
    const qsizetype count = notAddedPictures.size() + unreadableNames.size();
    if (count == 0)
        return {};
    const QString header = count == 1 ? QStringLiteral("1 file could not be added.")
                                      : QStringLiteral("%1 files could not be added.").arg(count);
    QStringList reasons;
    if (notAddedPictures.isEmpty())
        reasons << kUnreadable + u':';
    else if (unreadableNames.isEmpty())
        reasons << kPictures + u':';
    else
        reasons << kPictures + QStringLiteral(": the first %1 below.").arg(notAddedPictures.size())
                << kUnreadable + QStringLiteral(": the last %1 below.").arg(unreadableNames.size());
    QStringList names = notAddedPictures;
    if (!notAddedPictures.isEmpty() && !unreadableNames.isEmpty())
        names << QString(); // a blank line between the two kinds
    names << unreadableNames;
    return { header + QStringLiteral("\n\n") + reasons.join(QStringLiteral("\n\n")), names.join(u'\n') };
}

void Show(const QStringList& notAddedPictures, const QStringList& unreadableNames, QWidget* window)
{
    const Text text = Compose(notAddedPictures, unreadableNames);
    if (!text.Message.isEmpty())
        CoreApplication::MsgBoxWithDetailsVBK(text.Message, text.Details, window);
}

} // namespace FilesNotAddedMessage
