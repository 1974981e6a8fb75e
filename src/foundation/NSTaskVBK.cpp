#include "foundation/NSTaskVBK.h"

#include "files/FolderItemExtension.h"
#include "platform/LineEndings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

namespace {

// One wait step: short enough that the caller's events keep flowing.
constexpr int kStepMs = 10;

TaggedText treated(const QByteArray& bytes, bool convertText)
{
    if (!convertText)
        return TaggedText(bytes);
    const QString text = TaggedText(bytes, TaggedText::Encoding::UTF8).ToString();
    return TaggedText::FromString(LineEndings::ReplaceLineEndings(text));
}

} // namespace

int NSTaskVBK::Run(const QString& toolPath, const QStringList& args, TaggedText& result, bool convertText)
{
    NSTaskVBK runner;
    runner.RunTool(toolPath, args, convertText);
    result = runner.Result;
    return runner.ErrorCode;
}

int NSTaskVBK::Run(const QString& toolPath, const QStringList& args, bool convertText)
{
    TaggedText ignored;
    return Run(toolPath, args, ignored, convertText);
}

void NSTaskVBK::fail(const QString& reason)
{
    Result = TaggedText::FromString(reason);
    HadError = true;
    ErrorCode = -1;
}

void NSTaskVBK::RunTool(const QString& toolPath, const QStringList& args, bool convertText)
{
    HadError = false;
    Result = TaggedText();
    const FolderItem tool = FolderItemExtension::PathToFolderItemVBK(toolPath);
    if (tool.IsNil() || !tool.Exists()) {
        fail(QStringLiteral("Failed to execute the command was the tool was not found: ") + toolPath);
        return;
    }

    QProcess process;
    process.setProgram(tool.NativePath());
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(-1)) {
        const QString& eol = LineEndings::EndOfLine();
        fail(process.errorString() + eol + eol + QStringLiteral("ProcessFailedToStart"));
        return;
    }
    // The tool gets an empty standard input, so that one that reads it cannot wait for us.
    process.closeWriteChannel();

    // Both streams are read into the process's buffers while it runs, so a tool that writes much to both never
    // blocks on a full pipe.
    const QDeadlineTimer deadline(TimeLimitMs);
    while (!process.waitForFinished(kStepMs)) {
        QCoreApplication::processEvents();
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished(-1);
            fail(QStringLiteral("The tool did not finish in time and was stopped: ") + toolPath);
            return;
        }
    }

    Result = treated(process.readAllStandardOutput(), convertText);
    const TaggedText errorText = treated(process.readAllStandardError(), convertText);
    // A tool killed by a signal has no exit status of its own; the shell's 128 + signal keeps it a failure.
    ErrorCode = process.exitStatus() == QProcess::CrashExit ? 128 + process.exitCode() : process.exitCode();
    if (ErrorCode != 0 && Result.IsEmpty())
        Result = errorText;
}
