/*
 * Checks a reference that finds its file again through stored locators: a bookmark, save info and
 * four spellings of the path, with the file name kept for display. It is made from an existing
 * file, from its own XML or from a bare path. A lookup first asks the file last found, then goes
 * through the locators; finding the file under a new name rewrites them, and finding nothing
 * leaves them alone. Two settings, extensive resolving and debug logging, come from shared
 * preferences, so the tests that change them use a fixture with its own preference folder.
 */
#include "files/SmartFolderItemVBK.h"

#include "foundation/CorePreferences.h"
#include "foundation/XMLExtension.h"
#include "platform/Exceptions.h"
#include "platform/SystemLog.h"
#include "platform/URLCoding.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Ref = std::shared_ptr<SmartFolderItemVBK>;

// Three bytes are enough, as these tests never decode the picture. The QFile closes itself on
// return, so the data are written out before a caller uses the item.
FolderItem makeJpegStub(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8\xFF");
    return FolderItem(path);
}

// Compares against the file as it is now, so locators left half updated after a rename would fail.
void expectDescribes(const SmartFolderItemVBK::Locators& l, const FolderItem& file)
{
    EXPECT_EQ(l.LocateUNIXPath, file.NativePath());
    EXPECT_EQ(l.LocateAbsolutePath, file.AbsolutePath());
    EXPECT_EQ(l.LocateURLPath, file.URLPath());
    EXPECT_EQ(l.LocateShellPath, file.ShellPath());
    EXPECT_EQ(l.BackupFileName, file.Name());
    // Locators hold text, so the save info bytes go through the same UTF-8 conversion before
    // comparing.
    EXPECT_EQ(l.LocateRelativeData, QString::fromUtf8(file.GetSaveInfo()));
    EXPECT_TRUE(l.LocateMacBookmarkData.startsWith(file.URLPath() + "_bookmark:02"));
}

TEST(SmartFolderItemVBK, IsMadeOnlyFromAnExistingFileOrANonEmptyText)
{
    TestSupport::TempDir dir;
    // A nil item, a missing file and an empty text give no reference at all. A non-empty text
    // gives one even if it finds nothing, as later tests show.
    EXPECT_EQ(SmartFolderItemVBK::Create(FolderItem()), nullptr);
    EXPECT_EQ(SmartFolderItemVBK::Create(FolderItem(dir.file("missing.jpg"))), nullptr);
    EXPECT_EQ(SmartFolderItemVBK::Create(QString()), nullptr);

    // The quote, blank and brackets make the shell, URL and native spellings differ, so mixed-up
    // locators would show.
    const FolderItem file = makeJpegStub(dir.file("it's a (photo).jpg"));
    const Ref ref = SmartFolderItemVBK::Create(file);
    ASSERT_NE(ref, nullptr);
    expectDescribes(ref->GetLocators(), file);
    EXPECT_EQ(ref->GetFile(), file);
    EXPECT_TRUE(ref->GetFileExists());
    EXPECT_EQ(ref->GetFileDisplayName(), "it's a (photo).jpg");
    EXPECT_EQ(ref->GetFileKind(), "JPEG image");
}

TEST(SmartFolderItemVBK, FindsTheFileAfterARelaunchAndAfterARenameWithinItsFolder)
{
    TestSupport::TempDir dir;
    const FolderItem file = makeJpegStub(dir.file("holiday 1.jpg"));
    // Taken before the rename, this text later plays the part of what an earlier run had saved.
    const QString xml = SmartFolderItemVBK::Create(file)->GetXML();

    const XMLData stored = XMLExtension::AsXMLDataFromXMLStringVBK(xml, false);
    EXPECT_EQ(stored.GetElementName(), "root");
    // One element for each of the seven locators that expectDescribes compares.
    EXPECT_EQ(stored.GetRawStrings("*").size(), 7);
    EXPECT_FALSE(xml.contains("holiday 1")) << "values are stored percent-encoded";

    const Ref relaunched = SmartFolderItemVBK::Create(xml);
    ASSERT_NE(relaunched, nullptr);
    EXPECT_EQ(relaunched->GetFile(), file);
    EXPECT_EQ(relaunched->GetLocators(), SmartFolderItemVBK::Create(file)->GetLocators());

    // Renamed while the program runs, and renamed between two runs.
    const Ref live = SmartFolderItemVBK::Create(file);
    ASSERT_TRUE(QFile::rename(file.NativePath(), dir.file("renamed.jpg")));
    const FolderItem renamed(dir.file("renamed.jpg"));
    // The file last found is gone, so the search falls to the bookmark, whose save info follows a
    // rename inside the folder.
    EXPECT_EQ(live->GetFile(), renamed);
    // The lookup just before has already rewritten the locators to the new name.
    expectDescribes(live->GetLocators(), renamed);
    const Ref later = SmartFolderItemVBK::Create(xml);
    EXPECT_EQ(later->GetFile(), renamed);
    EXPECT_EQ(later->GetFileDisplayName(), "renamed.jpg");
    expectDescribes(later->GetLocators(), renamed);
}

TEST(SmartFolderItemVBK, AFileMovedAwayOrDeletedGivesTheFallbacks)
{
    TestSupport::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("other"));
    const FolderItem moved = makeJpegStub(dir.file("moved.jpg"));
    const FolderItem deleted = makeJpegStub(dir.file("deleted.jpg"));
    const Ref movedRef = SmartFolderItemVBK::Create(moved);
    const Ref deletedRef = SmartFolderItemVBK::Create(deleted);
    const QString deletedXML = deletedRef->GetXML();
    // A snapshot from before the move, to prove later that failed lookups change nothing.
    const SmartFolderItemVBK::Locators before = movedRef->GetLocators();
    // Save info follows a rename within one folder, so moving the file into a subfolder is enough
    // to lose it.
    ASSERT_TRUE(QFile::rename(moved.NativePath(), dir.file("other/moved.jpg")));
    ASSERT_TRUE(QFile::remove(deleted.NativePath()));

    const PictureRef fallback = Picture::New(4, 4);
    // Covers two references that were alive when the file went and one read afterwards from saved
    // XML.
    for (const Ref& ref : { movedRef, deletedRef, SmartFolderItemVBK::Create(deletedXML) }) {
        const FolderItem found = ref->GetFile();
        // A failed lookup may give nil or an item for the old place, so callers have to test for
        // both.
        EXPECT_TRUE(found.IsNil() || !found.Exists());
        EXPECT_FALSE(ref->GetFileExists());
        EXPECT_EQ(ref->GetFileIcon(32, fallback), fallback);
    }
    // The missing file never replaces the one last known, and keeps its name.
    EXPECT_EQ(movedRef->GetLocators(), before);
    EXPECT_EQ(movedRef->GetFileDisplayName(), "moved.jpg");
}

TEST(SmartFolderItemVBK, ATextThatFindsNothingShowsTheRememberedNameOrUnknown)
{
    const PictureRef fallback = Picture::New(2, 2);
    // Well-formed but without a known locator; the text is not empty, so a reference is still
    // made.
    const Ref empty = SmartFolderItemVBK::Create("<root><other>x</other></root>");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetFile().IsNil());
    EXPECT_EQ(empty->GetFileDisplayName(), "unknown");
    EXPECT_EQ(empty->GetFileKind(), "unknown");
    EXPECT_FALSE(empty->GetFileExists());
    EXPECT_EQ(empty->GetFileIcon(16, fallback), fallback);

    const Ref named = SmartFolderItemVBK::Create("<root><backup_file_name>pic%20one.jpg</backup_file_name></root>");
    // The stored name is percent-decoded, so "%20" comes out as a blank.
    EXPECT_EQ(named->GetFileDisplayName(), "pic one.jpg");
    // The kind is not guessed from the remembered name, although it ends in ".jpg".
    EXPECT_EQ(named->GetFileKind(), "unknown");

    // Save info alone is tried only when the user asked for extensive resolving (off by default).
    TestSupport::TempDir dir;
    const FolderItem file = makeJpegStub(dir.file("a.jpg"));
    const QString relOnly = "<root><rel_data>" + URLCoding::EncodingToURLMBS(QString::fromUtf8(file.GetSaveInfo()))
        + "</rel_data></root>";
    // The file has not moved and its save info is valid, so the nil comes from the setting alone.
    EXPECT_TRUE(SmartFolderItemVBK::Create(relOnly)->GetFile().IsNil());
}

TEST(SmartFolderItemVBK, ABarePathStandsInForTheLocatorsOnlyWhileTheFileIsLookedFor)
{
    TestSupport::TempDir dir;
    const FolderItem file = makeJpegStub(dir.file("bare.jpg"));
    // A path is accepted in place of XML; once the file is found, the full set of locators is
    // filled in from it.
    const Ref ref = SmartFolderItemVBK::Create(file.NativePath());
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetFile(), file);
    expectDescribes(ref->GetLocators(), file);

    const Ref missing = SmartFolderItemVBK::Create(dir.file("gone.jpg"));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->GetFileExists());
    // The path that was tried is not kept as a locator, yet its last part still serves as the
    // display name.
    EXPECT_EQ(missing->GetLocators().LocateAbsolutePath, "");
    EXPECT_EQ(missing->GetFileDisplayName(), "gone.jpg");

    // Neither XML nor a usable path, but not empty either, so there is a reference whose lookup
    // gives nil.
    const Ref garbage = SmartFolderItemVBK::Create("not a path <at all>");
    ASSERT_NE(garbage, nullptr);
    EXPECT_TRUE(garbage->GetFile().IsNil());
}

TEST(SmartFolderItemVBK, ADuplicateSharesTheFileAndTheLocators)
{
    TestSupport::TempDir dir;
    const FolderItem file = makeJpegStub(dir.file("d.jpg"));
    const Ref ref = SmartFolderItemVBK::Create(file);
    const Ref copy = ref->DuplicateMe();
    // A separate object, though both hold equal locators and find the same file.
    EXPECT_NE(copy, ref);
    EXPECT_EQ(copy->GetLocators(), ref->GetLocators());
    EXPECT_EQ(copy->GetFile(), ref->GetFile());
    ref->UpdateFromFile(FolderItem()); // a nil file changes nothing
    EXPECT_EQ(copy->GetLocators(), ref->GetLocators());
}

// With the user's preferences in a folder of the test's own.
class SmartFolderItemVBKPrefs : public ::testing::Test
{
protected:
    // The folder must be set before Load, and the reset comes first to drop values an earlier test
    // had loaded. The log sink starts last, so lines written while loading are not collected.
    void SetUp() override
    {
        qputenv("TARNWICK_PREFS_DIR", m_prefs.path().toUtf8());
        CorePreferences::ResetForTests();
        CorePreferences::Load();
        m_logSink.emplace([this](const QString& line) { m_log << line; });
    }
    void TearDown() override
    {
        // Stopped first, because the sink's function writes to this fixture's log.
        m_logSink.reset();
        CorePreferences::ResetForTests();
    }

    TestSupport::TempDir m_prefs;
    QStringList m_log;
    // Optional so that logging can start in SetUp and end in TearDown; declared after m_log, it
    // would also be destroyed before it.
    std::optional<ScopedSystemLog> m_logSink;
};

TEST_F(SmartFolderItemVBKPrefs, TriesSaveInfoOnlyWhenAskedToResolveExtensively)
{
    TestSupport::TempDir dir;
    const FolderItem file = makeJpegStub(dir.file("a.jpg"));
    const QString relOnly = "<root><rel_data>" + URLCoding::EncodingToURLMBS(QString::fromUtf8(file.GetSaveInfo()))
        + "</rel_data></root>";
    // After the rename no stored path could match; only the save info can name the new file.
    ASSERT_TRUE(QFile::rename(file.NativePath(), dir.file("b.jpg")));
    EXPECT_TRUE(SmartFolderItemVBK::Create(relOnly)->GetFile().IsNil());
    CorePreferences::SetPrefsValue("ResolveFileLocationsExtensively", true);
    // The same text that gave nil a moment ago now finds the file, so the setting takes effect
    // without a reload.
    EXPECT_EQ(SmartFolderItemVBK::Create(relOnly)->GetFile(), FolderItem(dir.file("b.jpg")));
}

TEST_F(SmartFolderItemVBKPrefs, LogsEachLocatorItTriesWhileDebugging)
{
    TestSupport::TempDir dir;
    const Ref ref = SmartFolderItemVBK::Create(makeJpegStub(dir.file("a.jpg")));
    ASSERT_TRUE(QFile::rename(dir.file("a.jpg"), dir.file("b.jpg")));
    EXPECT_EQ(ref->GetFile(), FolderItem(dir.file("b.jpg")));
    EXPECT_TRUE(m_log.isEmpty()) << "silent while the debug flag is off";

    CorePreferences::SetPrefsValue("ShowDebugMenu", true);
    ASSERT_TRUE(QFile::rename(dir.file("b.jpg"), dir.file("c.jpg")));
    EXPECT_EQ(ref->GetFile(), FolderItem(dir.file("c.jpg")));
    // Only one line, since the search ends at the first locator that works.
    EXPECT_EQ(m_log, QStringList({ "Restoring file from Mac Bookmark Data" }));

    m_log.clear();
    ASSERT_TRUE(QFile::remove(dir.file("c.jpg")));
    ref->GetFile();
    // With the file deleted nothing answers, so the whole search order appears. The stored file
    // name is not in it, being kept for display only.
    EXPECT_EQ(m_log,
        QStringList({ "Restoring file from Mac Bookmark Data", "Restoring file from relative data",
            "Restoring file from absolute path", "Restoring file from URL path", "Restoring file from shell path",
            "Restoring file from UNIX path" }));

    m_log.clear();
    // A file is back at the place last found, so the lookup ends before it reaches a locator and
    // writes no line.
    makeJpegStub(dir.file("c.jpg"));
    ref->GetFile();
    EXPECT_TRUE(m_log.isEmpty()) << "the last file found answers at once";
}

TEST(XMLDataFiles, ReadReferencesStoredInsideOtherXML)
{
    TestSupport::TempDir dir;
    const FolderItem file = makeJpegStub(dir.file("stored.jpg"));
    const FolderItem fallbackFile(dir.file("default.jpg"));
    // Encoded as a whole, so the tags of the inner XML are plain text to the outer document.
    const QString stored = URLCoding::EncodingToURLMBS(SmartFolderItemVBK::Create(file)->GetXML());
    const XMLData xml = XMLExtension::AsXMLDataFromXMLStringVBK(
        "<d><ref>" + stored + "</ref><none><inner/></none><empty/></d>", false);

    EXPECT_EQ(xml.GetFile("ref", fallbackFile), file);
    EXPECT_EQ(xml.GetFile("missing", fallbackFile), fallbackFile);
    EXPECT_EQ(xml.GetFile("empty", fallbackFile), fallbackFile);
    EXPECT_TRUE(xml.GetFile("none", fallbackFile).IsNil()); // found, but no reference: nil, not the default

    // The default file does not exist, but a bare path still makes a non-null reference, which
    // lets the checks below tell the default from nullptr.
    const Ref defaultRef = SmartFolderItemVBK::Create(fallbackFile.NativePath());
    const Ref read = xml.GetSmartFile("ref", defaultRef);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFile(), file);
    // An absent element hands back the very reference passed in, while one that is present but
    // holds no reference gives nullptr.
    EXPECT_EQ(xml.GetSmartFile("missing", defaultRef), defaultRef);
    EXPECT_EQ(xml.GetSmartFile("none", defaultRef), nullptr);
}

} // namespace
