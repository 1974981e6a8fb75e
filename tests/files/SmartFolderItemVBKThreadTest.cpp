#include "files/FileIcons.h"
#include "files/SmartFolderItemVBK.h"
#include "foundation/CorePreferences.h"

#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Intake threads make and read references while the window reads the same ones and the file is renamed under them.
TEST(SmartFolderItemVBKThreads, ASharedReferenceIsSafeFromSeveralThreads)
{
    TestSupport::TempDir prefs;
    qputenv("TARNWICK_PREFS_DIR", prefs.path().toUtf8());
    CorePreferences::ResetForTests();
    CorePreferences::Load(); // the searches read the preference store from every thread
    TestSupport::TempDir dir;
    {
        QFile f(dir.file("shared.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const std::shared_ptr<SmartFolderItemVBK> ref = SmartFolderItemVBK::Create(FolderItem(dir.file("shared.jpg")));
    ASSERT_NE(ref, nullptr);

    std::vector<std::jthread> workers; // joined as they go, also after a failed assertion
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&ref, t] {
            for (int i = 0; i < 200; ++i) {
                switch ((i + t) % 6) {
                case 0:
                    ref->GetFile();
                    break;
                case 1:
                    ref->GetFileDisplayName();
                    break;
                case 2:
                    SmartFolderItemVBK::Create(ref->GetXML());
                    break;
                case 3:
                    ref->DuplicateMe()->GetFileExists();
                    break;
                case 4:
                    ref->GetLocators();
                    break;
                case 5:
                    ref->GetFileKind();
                    break;
                }
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        const QString from = dir.file(i % 2 ? "renamed.jpg" : "shared.jpg");
        const QString to = dir.file(i % 2 ? "shared.jpg" : "renamed.jpg");
        ASSERT_TRUE(QFile::rename(from, to));
    }
    for (std::jthread& w : workers)
        w.join();

    // The file is back at its first name after an even number of renames.
    EXPECT_EQ(ref->GetFile(), FolderItem(dir.file("shared.jpg")));
    EXPECT_EQ(ref->GetLocators().LocateUNIXPath, dir.file("shared.jpg"));
    CorePreferences::ResetForTests();
}

TEST(SmartFolderItemVBKThreads, IconsAreDrawnOnlyOnTheMainThread)
{
    TestSupport::TempDir dir;
    const FolderItem folder(dir.path());
    const PictureRef fallback = Picture::New(2, 2);
    const std::shared_ptr<SmartFolderItemVBK> ref = SmartFolderItemVBK::Create(folder);
    PictureRef offThread;
    PictureRef refIcon;
    std::thread worker([&] {
        offThread = FolderItemExtension::IconVBK(folder, 16, false, -1);
        refIcon = ref->GetFileIcon(16, fallback);
    });
    worker.join();
    EXPECT_EQ(offThread, nullptr);
    EXPECT_EQ(refIcon, fallback);
    EXPECT_NE(ref->GetFileIcon(16, fallback), fallback);
}

} // namespace
