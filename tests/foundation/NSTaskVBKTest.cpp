/*
 * Runs real command-line tools through NSTaskVBK and checks the output, exit code and error flag
 * it reports. Most tests go through a helper that returns the runner after the call, so its fields
 * can be read together. HadError is expected only when the tool could not start or ran out of
 * time; a tool that ran and failed shows it in ErrorCode alone.
 */
#include "foundation/NSTaskVBK.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kSh = QStringLiteral("/bin/sh");

// A limitMs of 0 leaves the runner's own TimeLimitMs in force.
NSTaskVBK run(const QString& tool, const QStringList& args, bool convertText = false, int limitMs = 0)
{
    NSTaskVBK runner;
    if (limitMs > 0)
        runner.TimeLimitMs = limitMs;
    runner.RunTool(tool, args, convertText);
    return runner;
}

} // namespace

TEST(NSTaskVBK, OutputErrorOutputAndStatus)
{
    const struct
    {
        const char* script;
        const char* result;
        int code;
    } cases[] = {
        { "exit 0", "", 0 },
        { "echo err >&2; exit 2", "err\n", 2 }, // failed without output: the error text
        { "echo out; echo err >&2", "out\n", 0 }, // the error text is dropped
        { "echo out; echo err >&2; exit 3", "out\n", 3 },
        { "echo err >&2", "", 0 },
    };
    for (const auto& c : cases) {
        const NSTaskVBK r = run(kSh, { "-c", c.script });
        EXPECT_EQ(r.Result.Bytes(), QByteArray(c.result)) << c.script;
        EXPECT_EQ(r.ErrorCode, c.code) << c.script;
        EXPECT_FALSE(r.HadError) << c.script;
    }
}

TEST(NSTaskVBK, ArgumentsReachTheToolUnchangedWithoutAShell)
{
    // printf repeats its format for each argument, so every one ends in a bar and the empty last
    // one shows as the second of the two closing bars. A shell would have expanded $HOME and * and
    // removed the quotes.
    const NSTaskVBK r = run("/usr/bin/printf", { "%s|", "a b", "$HOME", "*", "'q'", "" });
    EXPECT_EQ(r.Result.Bytes(), QByteArray("a b|$HOME|*|'q'||"));
}

TEST(NSTaskVBK, ConvertTextMarksUTF8AndMakesLineEndingsThePlatforms)
{
    // The doubled backslashes leave the escapes to the shell's printf; octal 303 274 are the two
    // UTF-8 bytes of ü.
    const QStringList args = { "-c", "printf 'a\\r\\nb\\rc\\n\\303\\274'" };
    const NSTaskVBK converted = run(kSh, args, true);
    EXPECT_EQ(converted.Result.GetEncoding(), TaggedText::Encoding::UTF8);
    EXPECT_EQ(converted.Result.ToString(), QString::fromUtf8("a\nb\nc\nü"));

    const NSTaskVBK raw = run(kSh, args, false);
    EXPECT_EQ(raw.Result.GetEncoding(), TaggedText::Encoding::None);
    EXPECT_EQ(raw.Result.Bytes(), QByteArray("a\r\nb\rc\n\xc3\xbc"));
}

TEST(NSTaskVBK, MissingToolGivesTheNotFoundText)
{
    // The bare name "sh" counts as missing too: it is not looked up on the search path.
    for (const QString& path : { QString("/no/such/tool"), QString("sh"), QString() }) {
        TaggedText result;
        EXPECT_EQ(NSTaskVBK::Run(path, {}, result, true), -1);
        EXPECT_EQ(result.ToString(), "Failed to execute the command was the tool was not found: " + path);
        const NSTaskVBK r = run(path, {});
        EXPECT_TRUE(r.HadError);
        EXPECT_EQ(r.ErrorCode, -1);
    }
}

TEST(NSTaskVBK, ToolThatCannotStartGivesTheReason)
{
    TestSupport::TempDir dir;
    QFile file(dir.file("not-executable"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hi\n");
    file.close();
    // The file exists but was created without execute permission, so the failure comes from the
    // start itself and not from the check for a missing tool.
    const NSTaskVBK r = run(dir.file("not-executable"), {});
    EXPECT_TRUE(r.HadError);
    EXPECT_EQ(r.ErrorCode, -1);
    EXPECT_TRUE(r.Result.ToString().endsWith("\n\nProcessFailedToStart")) << r.Result.ToString().toStdString();
}

TEST(NSTaskVBK, ToolKilledByASignalIsAFailure)
{
    // $$ is the shell's own process id, so the tool itself dies by the signal. With SIGSEGV as 11
    // the code is 139.
    const NSTaskVBK r = run(kSh, { "-c", "echo dying >&2; kill -SEGV $$" });
    EXPECT_EQ(r.ErrorCode, 128 + SIGSEGV);
    EXPECT_EQ(r.Result.Bytes(), QByteArray("dying\n"));
    EXPECT_FALSE(r.HadError);
}

TEST(NSTaskVBK, HungToolIsKilledAtTheTimeLimit)
{
    TestSupport::TempDir dir;
    const QString pidFile = dir.file("pid");
    // The first argument after the script becomes $0, here the pid file. exec keeps the process
    // id, so the number written is that of the sleep which the 300 ms limit must end.
    const NSTaskVBK r = run(kSh, { "-c", "echo $$ > \"$0\"; exec sleep 60", pidFile }, false, 300);
    EXPECT_TRUE(r.HadError);
    EXPECT_EQ(r.ErrorCode, -1);
    EXPECT_EQ(r.Result.ToString(), "The tool did not finish in time and was stopped: /bin/sh");

    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t pid = f.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only asks whether the process exists. A killed child not yet
    // reaped would still count as existing.
    EXPECT_NE(::kill(pid, 0), 0) << "the tool is gone";
}

TEST(NSTaskVBK, MuchOutputOnBothStreamsDoesNotBlock)
{
    // Each stream carries more than a pipe usually holds, so a tool whose error output nobody
    // drained would stall in its second half.
    const NSTaskVBK r
        = run(kSh, { "-c", "head -c 300000 /dev/zero | tr '\\0' a; head -c 300000 /dev/zero | tr '\\0' b >&2" });
    EXPECT_EQ(r.ErrorCode, 0);
    EXPECT_EQ(r.Result.Bytes(), QByteArray(300000, 'a'));
}
