// Programs that the program starts: the desktop's opener of addresses, behind every link.
#include "ProgramEndToEnd.h"

#include <csignal>

using namespace E2E;

// The program lets a write past the file-size limit fail instead of ending it; the opener it starts for a link is a
// program of its own and meets that limit as any program does (the signal at its default, not ignored).
TEST_F(ProgramEndToEnd, AProgramStartedForALinkGetsTheFileSizeSignalAtItsDefault)
{
    const QString bin = m_account.file(QStringLiteral("opener"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString ignored = m_account.file(QStringLiteral("ignored-signals.txt"));
    QFile opener(bin + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(
        "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > '" + QFile::encodeName(ignored) + "'\n");
    opener.close();
    opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ProgramSearchPath = bin + QLatin1Char(':') + qEnvironmentVariable("PATH");

    Start({});
    const QString setup = desk().WaitWindow(kSetup);
    ASSERT_FALSE(setup.isEmpty()) << "no setup assistant";
    desk().Click(setup, kSupportLink[0], kSupportLink[1]);
    QByteArray mask;
    ASSERT_TRUE(Desktop::WaitFor([&] {
        QFile file(ignored);
        mask = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        return !mask.isEmpty();
    })) << "the link starts no opener";
    bool ok = false;
    const qulonglong set = mask.toULongLong(&ok, 16);
    ASSERT_TRUE(ok) << mask.constData();
    EXPECT_EQ(set & (1ULL << (SIGXFSZ - 1)), 0U)
        << "the opener starts with the file-size signal ignored: " << mask.constData();
}
