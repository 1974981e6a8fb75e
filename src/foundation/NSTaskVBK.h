#pragma once

#include "platform/TaggedText.h"

#include <QString>
#include <QStringList>

// Runs a command-line tool to its end and hands back what it printed. The tool is started directly (no shell, the
// arguments passed one by one, unchanged) with its standard output and error read to their ends while the caller's
// thread waits; the wait keeps that thread's events going. A run that outlasts the time limit is killed.
//
// One runner serves one run on one thread.
class NSTaskVBK
{
public:
    // Five minutes: a tool that never ends must not hold its caller for ever.
    static constexpr int kDefaultTimeLimitMs = 5 * 60 * 1000;

    // Runs the tool and hands back the runner's Result. Returns the runner's ErrorCode.
    static int Run(const QString& toolPath, const QStringList& args, TaggedText& result, bool convertText);
    static int Run(const QString& toolPath, const QStringList& args, bool convertText);

    // The run itself (the instance form of Run; C++ cannot overload it with the shared form of the same arguments).
    // With convertText the output is taken as UTF-8 and its line endings made the platform's.
    void RunTool(const QString& toolPath, const QStringList& args, bool convertText);

    // The standard output; when the tool failed (a non-zero code) without printing any, its error output. A run
    // that could not start or was stopped holds the reason instead.
    TaggedText Result;
    // True when the tool could not be started or had to be stopped.
    bool HadError = false;
    // The tool's exit status; 128 + the signal for a tool that died of a signal; -1 when the run failed.
    int ErrorCode = 0;
    // How long the run may take, in milliseconds.
    int TimeLimitMs = kDefaultTimeLimitMs;

private:
    void fail(const QString& reason);
};
