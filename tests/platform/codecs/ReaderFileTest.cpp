// A whole-file read never takes more than its limit, whatever size the file reports, and a kill stops it.
#include "platform/codecs/ReaderFile.h"
#include "platform/Interruption.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kLimit = 1 << 20;

// /proc/<pid>/pagemap reports a size of 0 and reads on for as long as the address space is: hundreds of gigabytes.
const QString kNeverEnding = QStringLiteral("/proc/self/pagemap");

} // namespace

TEST(ReaderFile, ReadsNoMoreThanItsLimitWhateverTheFileReports)
{
    TestSupport::TempDir dir;
    ImageFixtures::WriteBytes(dir.file("limit"), QByteArray(kLimit, 'a'));
    ImageFixtures::WriteBytes(dir.file("over"), QByteArray(kLimit + 1, 'b'));
    struct Case
    {
        QString path;
        bool read;
    };
    for (const Case& c :
        { Case { dir.file("limit"), true }, Case { dir.file("over"), false }, Case { kNeverEnding, false } }) {
        QByteArray bytes;
        QString reason;
        EXPECT_EQ(ReaderFile::ReadAll(c.path, bytes, reason, kLimit), c.read) << c.path.toStdString();
        EXPECT_EQ(bytes.size(), c.read ? kLimit : 0) << c.path.toStdString();
        EXPECT_EQ(reason, c.read ? QString() : QStringLiteral("The file is larger than 1 MB")) << c.path.toStdString();
    }
}

TEST(ReaderFile, AKilledReadStopsAtOnce)
{
    const Interruption::Scope killed([] { return true; });
    QByteArray bytes;
    QString reason;
    EXPECT_THROW(ReaderFile::ReadAll(kNeverEnding, bytes, reason, qint64(1) << 40), Interruption::Interrupted);
}
