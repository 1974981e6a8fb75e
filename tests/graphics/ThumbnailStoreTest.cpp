#include "graphics/ThumbnailStore.h"

#include "ThumbnailBlobs.h"

#include "support/TestSupport.h"

#include "files/FolderItemExtension.h"
#include "platform/FolderItemFaults.h"
#include "platform/SystemLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <unistd.h>

namespace {

struct Kept
{
    qint64 offset;
    QByteArray bytes;
};

void expectAllReadBack(const ThumbnailStore& store, const std::map<int, Kept>& kept, const char* when)
{
    for (const auto& [index, entry] : kept)
        ASSERT_EQ(store.Read(entry.offset, int(entry.bytes.size())), entry.bytes) << "blob " << index << " " << when;
}

} // namespace

// Released thumbnails give their space back in any order, and the file's whole blocks of them go to the file
// system (on a pool thread); what is still kept reads back whole however its neighbours went, and a later thumbnail
// takes the space of released ones before the file grows.
TEST(ThumbnailStore, ReleasedSpaceComesBackAndWhatIsKeptStaysWhole)
{
    struct Order
    {
        const char* name;
        std::function<bool(int index, int round)> releaseNow; // round 0, then round 1 releases the rest
    };
    const Order orders[] = {
        { "last first", [](int, int) { return true; } },
        { "every other, then the rest", [](int index, int round) { return round == 1 || index % 2 == 0; } },
        { "a run in the middle, then the rest",
            [](int index, int round) { return round == 1 || (index >= 50 && index < 250); } },
    };
    constexpr int kCount = 300;
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const auto shared = std::make_shared<ThumbnailStore>();
        ThumbnailStore& store = *shared;
        std::map<int, Kept> kept;
        for (int index = 0; index < kCount; ++index) {
            kept[index] = { store.Append(blob(index)), blob(index) };
            ASSERT_GE(kept[index].offset, 0);
        }
        const ThumbnailStore::Usage full = store.Measure();
        ASSERT_FALSE(full.folder.isEmpty());
        ASSERT_GT(full.allocated, 0);
        for (int round = 0; round < 2; ++round) {
            const qint64 before = store.Measure().allocated;
            qint64 released = 0;
            for (auto entry = kept.rbegin(); entry != kept.rend();) {
                if (order.releaseNow(entry->first, round)) {
                    released += entry->second.bytes.size();
                    store.Release(entry->second.offset, int(entry->second.bytes.size()));
                    entry = decltype(entry)(kept.erase(std::next(entry).base()));
                } else {
                    ++entry;
                }
            }
            expectAllReadBack(store, kept, "after a release");
            ASSERT_TRUE(givenBack(store));
            expectAllReadBack(store, kept, "after the space was given back");
            // Of each run of released bytes, all but the two blocks at its ends are given back.
            if (round == 0 && std::string(order.name).starts_with("a run")) {
                EXPECT_LE(store.Measure().allocated, before - released + 2 * 4096);
            } else if (released > 0) {
                EXPECT_LT(store.Measure().allocated, before);
            }
            if (round == 0 && !kept.empty()) {
                // New thumbnails take the space of released ones.
                const qint64 size = store.Measure().size;
                for (int index = kCount; index < kCount + 20; ++index)
                    kept[index] = { store.Append(blob(index)), blob(index) };
                EXPECT_EQ(store.Measure().size, size);
                expectAllReadBack(store, kept, "after new ones took released space");
            }
        }
        EXPECT_EQ(store.Measure().size, 0);
        EXPECT_EQ(store.Measure().allocated, 0);
    }
}

// A read that fails says why once, however often it fails; it works again once the disk does, and a later failure
// is told again.
TEST(ThumbnailStore, AFailingReadIsLoggedOnceWithItsReason)
{
    ThumbnailStore store;
    const QByteArray bytes = blob(1);
    const qint64 offset = store.Append(bytes);
    ASSERT_GE(offset, 0);
    QStringList logged;
    const ScopedSystemLog log([&](const QString& line) { logged << line; });
    bool failing = true;
    const QString folder = store.Measure().folder;
    const ScopedFolderItemFaults faults([&](FolderItemFaults::Step step, const QString& path) {
        return failing && step == FolderItemFaults::Step::Read && path == folder ? EIO : 0;
    });
    for (int attempt = 0; attempt < 50; ++attempt)
        EXPECT_TRUE(store.Read(offset, int(bytes.size())).isEmpty());
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].endsWith(QStringLiteral("Input/output error"))) << logged[0].toStdString();
    failing = false;
    EXPECT_EQ(store.Read(offset, int(bytes.size())), bytes);
    failing = true;
    EXPECT_TRUE(store.Read(offset, int(bytes.size())).isEmpty());
    EXPECT_EQ(logged.size(), 2);
}

// Where the private temporary folder cannot be used (the system's temporary folder missing, or another user's folder
// at the program's name in it), the thumbnails go to the user's own cache folder, closed to others, never into
// memory nor into the other user's folder.
TEST(ThumbnailStore, WhereTheTemporaryFolderCannotBeUsedTheThumbnailsGoToTheCacheFolder)
{
    TestSupport::TempDir dir;
    struct Case
    {
        const char* what;
        std::function<QString(const QString& base)> make;
        bool needsRoot = false;
    };
    const Case cases[] = {
        { "missing", [](const QString& base) { return base + QStringLiteral("/missing"); } },
        { "another user's folder at the program's name",
            [](const QString& base) {
                const QString taken = base + QStringLiteral("/com.velbrooksw.Tarnwick-") + QString::number(::geteuid());
                QDir().mkpath(taken);
                EXPECT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
                return base;
            },
            true },
    };
    const QByteArray before = qgetenv("TMPDIR");
    const ScopedSystemLog quiet([](const QString&) {});
    int index = 0;
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        SCOPED_TRACE(c.what);
        const QString base = dir.file(QStringLiteral("t%1").arg(index++));
        QDir().mkpath(base);
        qputenv("TMPDIR", QFile::encodeName(c.make(base)));
        ThumbnailStore store;
        const qint64 offset = store.Append(blob(2));
        EXPECT_GE(offset, 0);
        EXPECT_EQ(store.Measure().folder, FolderItemExtension::CacheFolderPath());
        EXPECT_EQ(store.Read(offset, int(blob(2).size())), blob(2));
        EXPECT_EQ(int(QFileInfo(store.Measure().folder).permissions() & 0x0077), 0) << "open to others";
    }
    qputenv("TMPDIR", before);
}
