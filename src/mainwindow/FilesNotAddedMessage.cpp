#include "mainwindow/FilesNotAddedMessage.h"

#include "engine/ErrorReason.h"
#include "shell/CoreApplication_MsgBox.h"
#include "shell/MsgBoxWindow.h"

#include <QSet>

namespace FilesNotAddedMessage {
namespace {

const QString kPictures
    = QStringLiteral("These files are damaged, not in a format that can be read, or larger than 50 MB");
const QString kUnreadable
    = QStringLiteral("Names that are not valid UTF-8 cannot be opened. Rename these files, then add them again");
const QString kUnreached = QStringLiteral("These files and folders could not be opened, for the reason after each");

// "3 files were already in the list.", "1 other file was..." beside files that could not be added.
QString alreadyListed(int count, bool others)
{
    const QString other = others ? QStringLiteral("other ") : QString();
    return count == 1 ? QStringLiteral("1 %1file was already in the list.").arg(other)
                      : QStringLiteral("%1 %2files were already in the list.").arg(count).arg(other);
}

// Appends to `into` the items whose paths `told` does not hold yet, and adds those paths to it: a look-up an item,
// however many were told before.
template <typename Item, typename PathOf>
void joinNew(QList<Item>& into, const QList<Item>& items, QSet<QString>& told, PathOf pathOf)
{
    for (const Item& item : items) {
        const qsizetype before = told.size();
        told.insert(pathOf(item));
        if (told.size() > before)
            into.append(item);
    }
}

} // namespace

Text Compose(const ImageIntake::NotAdded& notAdded)
{
    QStringList unreached;
    for (const ThreadAddItem::Unreachable& item : notAdded.unreached)
        unreached << ErrorReason::Appended(item.Path, item.Reason);
    struct Kind
    {
        const QString& text;
        const QStringList& names;
    };
    QList<Kind> kinds;
    for (const Kind& kind : { Kind { kPictures, notAdded.pictures }, Kind { kUnreadable, notAdded.unreadableNames },
             Kind { kUnreached, unreached } })
        if (!kind.names.isEmpty())
            kinds << kind;
    if (kinds.isEmpty()) {
        if (notAdded.alreadyListed.isEmpty())
            return {};
        return { alreadyListed(int(notAdded.alreadyListed.size()), false)
                + QStringLiteral("\n\nA file is listed only once, however often it is added."),
            QString() };
    }
    qsizetype count = 0;
    for (const Kind& kind : kinds)
        count += kind.names.size();
    const QString header = count == 1 ? QStringLiteral("1 file could not be added.")
                                      : QStringLiteral("%1 files could not be added.").arg(count);
    QStringList paragraphs;
    if (!notAdded.alreadyListed.isEmpty())
        paragraphs << alreadyListed(int(notAdded.alreadyListed.size()), true);
    QStringList names;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const Kind& kind = kinds[i];
        if (kinds.size() == 1) {
            paragraphs << kind.text + u':';
        } else {
            const QString which = i == 0 ? QStringLiteral("first")
                : i == kinds.size() - 1  ? QStringLiteral("last")
                                         : QStringLiteral("next");
            paragraphs << kind.text + QStringLiteral(": the %1 %2 below.").arg(which).arg(kind.names.size());
        }
        if (i > 0)
            names << QString(); // a blank line between two kinds
        names << kind.names;
    }
    return { header + QStringLiteral("\n\n") + paragraphs.join(QStringLiteral("\n\n")), names.join(u'\n') };
}

void Shown::Tell(const ImageIntake::NotAdded& notAdded, QWidget* window)
{
    // A box dismissed goes a moment later: its counts are not told again, nor what comes now hidden in it.
    const bool open = m_box && m_box->isVisible();
    if (!open) {
        m_told = {};
        m_toldPaths.clear();
    }
    const qsizetype toldBefore = m_toldPaths.size() + m_told.alreadyListed.size();
    const auto path = [](const QString& name) { return name; };
    joinNew(m_told.pictures, notAdded.pictures, m_toldPaths, path);
    joinNew(m_told.unreadableNames, notAdded.unreadableNames, m_toldPaths, path);
    joinNew(m_told.unreached, notAdded.unreached, m_toldPaths,
        [](const ThreadAddItem::Unreachable& item) { return item.Path; });
    // A listed file counts once while the box is open, however many intakes met it and however they were batched.
    m_told.alreadyListed.unite(notAdded.alreadyListed);
    const bool more = m_toldPaths.size() + m_told.alreadyListed.size() > toldBefore;
    if (!more)
        return;
    const Text text = Compose(m_told);
    if (open)
        CoreApplication::ChangeMsgBoxWithDetailsVBK(m_box, text.Message, text.Details);
    else
        m_box = CoreApplication::MsgBoxWithDetailsVBK(text.Message, text.Details, window);
}

} // namespace FilesNotAddedMessage
