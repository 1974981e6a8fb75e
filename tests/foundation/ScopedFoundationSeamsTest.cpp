/*
 * Checks that scoped replacements of the web site address and the unhandled-exception handler give
 * back what they replaced. Each case pairs a probe, which reports the tag now in force, with a
 * factory that installs a replacement carrying a given tag.
 */
#include "foundation/ThreadVBK.h"
#include "foundation/WebSite.h"
#include "platform/SystemLog.h"
#include "support/ScopedSeamCheck.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// The tag of the path an unhandled exception last took.
QString g_exceptionPathTaken;

// The tag starts as "log" and stays so unless a replacement handler overwrites it while the queued
// hand-over is processed.
QString exceptionPath()
{
    g_exceptionPathTaken = QStringLiteral("log");
    const ScopedSystemLog quiet([](const QString&) {});
    ThreadVBK::HandOverUnhandledException(std::make_exception_ptr(std::runtime_error("probe")));
    QCoreApplication::processEvents(); // the hand-over is queued to the main thread's loop
    return g_exceptionPathTaken;
}

} // namespace

TEST(ScopedSeams, EachFoundationSeamGivesBackWhatItReplaced)
{
    const ScopedSeamCase cases[] = {
        { "web site", [] { return WebSite::Address().section(QLatin1Char('/'), -1); },
            [](const QString& tag) { return std::make_shared<ScopedWebSite>("https://" + tag); } },
        { "unhandled exceptions", exceptionPath,
            [](const QString& tag) {
                // The tag is captured by value because the handler outlives this call.
                return std::make_shared<ScopedUnhandledExceptionHandler>(
                    [tag](std::exception_ptr) { g_exceptionPathTaken = tag; });
            } },
    };
    for (const ScopedSeamCase& seam : cases)
        ExpectScopedSeam(seam);
}
