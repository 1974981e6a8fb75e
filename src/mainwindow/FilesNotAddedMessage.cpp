#include "mainwindow/FilesNotAddedMessage.h"

#include "shell/CoreApplication_MsgBox.h"

namespace FilesNotAddedMessage {
namespace {

const QString kPictures
    = QStringLiteral("These files are damaged, not in a format that can be read, or larger than 50 MB");
const QString kUnreadable
    = QStringLiteral("Names that are not valid UTF-8 cannot be opened. Rename these files, then add them again");

// "3 files were already in the list.", "1 other file was..." beside files that could not be added.
QString alreadyListed(int count, bool others)
{
    const QString other = others ? QStringLiteral("other ") : QString();
    return count == 1 ? QStringLiteral("1 %1file was already in the list.").arg(other)
                      : QStringLiteral("%1 %2files were already in the list.").arg(count).arg(other);
}

} // namespace

Text Compose(const ImageIntake::NotAdded& notAdded)
{
    const QStringList& pictures = notAdded.pictures;
    const QStringList& unreadableNames = notAdded.unreadableNames;
    const qsizetype count = pictures.size() + unreadableNames.size();
    if (count == 0) {
        if (notAdded.alreadyListed <= 0)
            return {};
        return { alreadyListed(notAdded.alreadyListed, false)
                + QStringLiteral("\n\nA file is listed only once, however often it is added."),
            QString() };
    }
    const QString header = count == 1 ? QStringLiteral("1 file could not be added.")
                                      : QStringLiteral("%1 files could not be added.").arg(count);
    QStringList paragraphs;
    if (notAdded.alreadyListed > 0)
        paragraphs << alreadyListed(notAdded.alreadyListed, true);
    if (pictures.isEmpty())
        paragraphs << kUnreadable + u':';
    else if (unreadableNames.isEmpty())
        paragraphs << kPictures + u':';
    else
        paragraphs << kPictures + QStringLiteral(": the first %1 below.").arg(pictures.size())
                   << kUnreadable + QStringLiteral(": the last %1 below.").arg(unreadableNames.size());
    QStringList names = pictures;
    if (!pictures.isEmpty() && !unreadableNames.isEmpty())
        names << QString(); // a blank line between the two kinds
    names << unreadableNames;
    return { header + QStringLiteral("\n\n") + paragraphs.join(QStringLiteral("\n\n")), names.join(u'\n') };
}

void Show(const ImageIntake::NotAdded& notAdded, QWidget* window)
{
    const Text text = Compose(notAdded);
    if (!text.Message.isEmpty())
        CoreApplication::MsgBoxWithDetailsVBK(text.Message, text.Details, window);
}

} // namespace FilesNotAddedMessage
