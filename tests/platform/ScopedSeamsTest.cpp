/*
 * Puts the platform's replaceable seams through one shared check, ExpectScopedSeam. Each row of
 * the table pairs a probe, which calls the seam and returns the tag of whoever answered, with a
 * maker that installs a scoped fake under a given tag. Seams that answer with a number are told
 * apart through seamCode and seamTag, those that return nothing through g_seamReached, and the
 * rest carry the tag in their own text.
 */
#include "platform/AppBundle.h"
#include "platform/Clock.h"
#include "platform/FolderItemFaults.h"
#include "platform/Presenter.h"
#include "platform/ShortDateFormat.h"
#include "platform/Speech.h"
#include "platform/SystemBeep.h"
#include "platform/SystemLog.h"
#include "support/ScopedSeamCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A fake's answer that names it: 1 for "outer", 2 for "inner".
int seamCode(const QString& tag)
{
    return tag == QLatin1String("outer") ? 1 : 2;
}

// Takes a double so that the clock's reading and the int answers both fit. Whatever is neither 1
// nor 2 counts as the real seam's answer, 0 included.
QString seamTag(double answer)
{
    return answer == 1 ? QStringLiteral("outer") : answer == 2 ? QStringLiteral("inner") : QStringLiteral("real");
}

// The tag of the fake a beep or a log line last reached.
QString g_seamReached;

} // namespace

TEST(ScopedSeams, EachPlatformSeamGivesBackWhatItReplaced)
{
    const ScopedSeamCase cases[] = {
        { "clock", [] { return seamTag(Clock::Microseconds()); },
            [](const QString& tag) {
                return std::make_shared<ScopedClock>([n = seamCode(tag)] { return double(n); });
            } },
        { "presenter",
            [] {
                // Keeps log lines written during the probe out of the test's output; it ends with
                // the probe.
                const ScopedSystemLog quiet([](const QString&) {});
                return seamTag(Presenter::ShowMessage(QStringLiteral("probe")));
            },
            [](const QString& tag) {
                return std::make_shared<ScopedPresenter>(
                    [n = seamCode(tag)](const Presenter::MessageRequest&) { return n; });
            } },
        { "beep",
            [] {
                // Set before each call because the real beep leaves the variable alone: without
                // this the tag of an earlier fake would still stand there and pass for an answer.
                g_seamReached = QStringLiteral("real");
                SystemBeep::Beep();
                return g_seamReached;
            },
            [](const QString& tag) { return std::make_shared<ScopedBeep>([tag] { g_seamReached = tag; }); } },
        { "file faults", [] { return seamTag(FolderItemFaults::Check(FolderItemFaults::Step::Write, "/probe")); },
            [](const QString& tag) {
                return std::make_shared<ScopedFolderItemFaults>(
                    [n = seamCode(tag)](FolderItemFaults::Step, const QString&) { return n; });
            } },
        { "bundle folder", [] { return AppBundle::BundleFolder().NativePath().section(QLatin1Char('/'), -1); },
            [](const QString& tag) {
                // The folder need not exist, since the probe reads only the last part of its path:
                // "/nonexistent/outer" gives "outer".
                return std::make_shared<ScopedBundleFolder>(FolderItem("/nonexistent/" + tag));
            } },
        { "speech",
            [] {
                g_seamReached = QStringLiteral("real");
                Speech::Speak(QStringLiteral("probe"), false);
                return g_seamReached;
            },
            [](const QString& tag) {
                return std::make_shared<ScopedSpeech>([tag](const QString&, bool) { g_seamReached = tag; });
            } },
        { "short date format", [] { return ShortDateFormat::System().DateOrder; },
            [](const QString& tag) {
                ShortDateFormat format;
                // The order of the date's parts is free text here, so it can carry the tag; the
                // probe reads no other field.
                format.DateOrder = tag;
                return std::make_shared<ShortDateFormat::ScopedSource>([format] { return format; });
            } },
        { "system log",
            [] {
                g_seamReached = QStringLiteral("real");
                SystemLog::Log(QStringLiteral("A line the seams' test writes."));
                return g_seamReached;
            },
            [](const QString& tag) {
                return std::make_shared<ScopedSystemLog>([tag](const QString&) { g_seamReached = tag; });
            } },
    };
    for (const ScopedSeamCase& seam : cases)
        ExpectScopedSeam(seam);
}
