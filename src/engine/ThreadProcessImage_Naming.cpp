// Where a batch run writes each image: the output name, and what happens when that name is taken.
#include "engine/ThreadProcessImage.h"

#include "engine/OutputNaming.h"

#include <QDateTime>

FolderItem ThreadProcessImage::PrepareToSave(
    const FolderItem& source, qint32 kind, int index, int lastIndex, bool& cancelled, bool& replacing)
{
    replacing = false;
    const QString name = OutputNaming::OutputFileName(
        Settings, source.Name(), kind, index, lastIndex, QDateTime::currentDateTime());
    const FolderItem destination = DestinationFolder.Child(name);
    if (!destination) {
        ErrorMessages.append(QStringLiteral("Failed to specify new destination for image: ") + source.Name());
        return {};
    }
    if (!destination.Exists())
        return destination;

    const qint32 answer
        = HasRememberedReplaceDecision ? RememberedReplaceDecisionResponse : AskAboutTakenName(destination);
    const QString quotedSource = u'"' + source.DisplayName() + u'"';
    switch (answer) {
    case NewName:
        for (int n = 1;; ++n) {
            const FolderItem candidate
                = destination.Parent().Child(OutputNaming::NewNameCandidate(destination.Name(), n));
            if (candidate && !candidate.Exists())
                return candidate;
            CheckPoint();
        }
    case Replace:
        // The old file is not deleted here: the finished output replaces it in one rename, so a failed write leaves
        // it whole. A folder is never replaced.
        if (destination.Directory()) {
            ErrorMessages.append(
                QStringLiteral("Skipped ") + quotedSource + QStringLiteral(" as it the existing item could not be deleted."));
            return {};
        }
        replacing = true;
        return destination;
    case Stop:
        cancelled = true;
        ErrorMessages.append(QStringLiteral("Halted as file ") + quotedSource + QStringLiteral(" as it exists at destination."));
        return {};
    default: // Skip, and any answer the dialog does not give: nothing is written over
        ErrorMessages.append(QStringLiteral("Skipped ") + quotedSource + QStringLiteral(" as it exists at destination."));
        return {};
    }
}

qint32 ThreadProcessImage::AskAboutTakenName(const FolderItem& taken)
{
    SleepMessage = QStringLiteral("It appears the file \"") + taken.DisplayName()
        + QStringLiteral("\" already exists at the destination. What would you like to do?");
    SuspendForReason(2);
    if (SleepAskedToRemember) {
        HasRememberedReplaceDecision = true;
        RememberedReplaceDecisionResponse = SleepResponse;
    }
    return SleepResponse;
}
