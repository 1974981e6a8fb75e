// Where a batch run writes each image: the output name, and what happens when that name is taken.
#include "engine/ThreadProcessImage.h"

#include "engine/OutputNaming.h"
#include "files/OutputRecord.h"
#include "platform/FileIdentity.h"

#include <QDateTime>

#include <optional>

namespace {

// Which file it is: its device and inode.
std::optional<std::pair<quint64, quint64>> fileIdentity(const FolderItem& file)
{
    const std::optional<FileIdentity> identity = FileIdentity::Of(file.NativePath());
    if (!identity)
        return std::nullopt;
    return std::pair(identity->device, identity->inode);
}

} // namespace

FolderItem ThreadProcessImage::PrepareToSave(
    const FolderItem& source, qint32 kind, int index, int lastIndex, bool& cancelled, bool& replacing)
{
    replacing = false;
    const QString name
        = OutputNaming::OutputFileName(Settings, source.Name(), kind, index, lastIndex, QDateTime::currentDateTime());
    const FolderItem destination = DestinationFolder.Child(name);
    if (!destination) {
        ErrorMessages.append(QStringLiteral("Failed to specify new destination for image: ") + source.Name());
        return {};
    }
    if (!destination.Exists())
        return destination;

    // Return replaces for an earlier output of this same source only: any other file may be a person's original, or
    // the output of another photo of the same name.
    const TakenKind takenKind = KindOfTaken(destination, source);
    const qint32 answer = HasRememberedReplaceDecision[takenKind] ? RememberedReplaceDecisionResponse[takenKind]
                                                                  : AskAboutTakenName(destination, takenKind);
    const QString quotedSource = u'"' + source.DisplayName() + u'"';
    switch (answer) {
    case NewName:
        return FreeNameBeside(destination);
    case Replace:
        // Replacing a source the run has yet to read would lose that image: the output goes beside it instead.
        if (IsWaitingSource(destination, index)) {
            const FolderItem renamed = FreeNameBeside(destination);
            ErrorMessages.append(QStringLiteral("Saved ") + quotedSource + QStringLiteral(" as \"")
                + renamed.DisplayName() + QStringLiteral("\" instead of replacing \"") + destination.DisplayName()
                + QStringLiteral("\", which is a source image still waiting to be processed."));
            return renamed;
        }
        // The old file is not deleted here: the finished output replaces it in one rename, so a failed write leaves
        // it whole. A folder is never replaced.
        if (destination.Directory()) {
            ErrorMessages.append(QStringLiteral("Skipped ") + quotedSource
                + QStringLiteral(" as it the existing item could not be deleted."));
            return {};
        }
        replacing = true;
        return destination;
    case Stop:
        cancelled = true;
        ErrorMessages.append(
            QStringLiteral("Halted as file ") + quotedSource + QStringLiteral(" as it exists at destination."));
        return {};
    default: // Skip, and any answer the dialog does not give: nothing is written over
        ErrorMessages.append(
            QStringLiteral("Skipped ") + quotedSource + QStringLiteral(" as it exists at destination."));
        return {};
    }
}

FolderItem ThreadProcessImage::FreeNameBeside(const FolderItem& taken)
{
    for (int n = 1;; ++n) {
        const FolderItem candidate = taken.Parent().Child(OutputNaming::NewNameCandidate(taken.Name(), n));
        if (candidate && !candidate.Exists())
            return candidate;
        CheckPoint();
    }
}

bool ThreadProcessImage::IsWaitingSource(const FolderItem& taken, int index)
{
    return SourceIndexOf(taken) > index;
}

int ThreadProcessImage::SourceIndexOf(const FolderItem& taken)
{
    if (!SourceIndexByFileMade) {
        SourceIndexByFileMade = true;
        for (int i = 0; i < int(SourceItem.size()); ++i) {
            if (const auto identity = fileIdentity(SourceItem[size_t(i)]))
                SourceIndexByFile[*identity] = i;
            CheckPoint();
        }
    }
    const auto identity = fileIdentity(taken);
    if (!identity)
        return -1;
    const auto found = SourceIndexByFile.find(*identity);
    return found != SourceIndexByFile.end() ? found->second : -1;
}

ThreadProcessImage::TakenKind ThreadProcessImage::KindOfTaken(const FolderItem& taken, const FolderItem& source)
{
    // One of this run's sources is a person's photo, even where an earlier run wrote it.
    if (SourceIndexOf(taken) >= 0)
        return OtherTakenFile;
    if (m_outputsPlaced.count(taken.NativePath()) > 0)
        return OutputOfThisRun;
    return IsEarlierOutputOf(taken, source) ? EarlierOutputOfSource : OtherTakenFile;
}

bool ThreadProcessImage::IsEarlierOutputOf(const FolderItem& taken, const FolderItem& source)
{
    if (!m_record)
        m_record.emplace();
    return m_record->Of(taken, OutputRecord::SourceKeyOf(source)) == OutputRecord::Written::FromThisSource;
}

qint32 ThreadProcessImage::AskAboutTakenName(const FolderItem& taken, TakenKind kind)
{
    SleepMessage = QStringLiteral("It appears the file \"") + taken.DisplayName()
        + QStringLiteral("\" already exists at the destination. What would you like to do?");
    SleepTakenIsEarlierOutput = kind == EarlierOutputOfSource;
    SuspendForReason(2);
    if (SleepAskedToRemember)
        RememberAnswer(kind, SleepResponse);
    return SleepResponse;
}

void ThreadProcessImage::RememberAnswer(TakenKind kind, qint32 answer)
{
    HasRememberedReplaceDecision[kind] = true;
    RememberedReplaceDecisionResponse[kind] = answer;
}
