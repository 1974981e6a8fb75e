/*
 * Keeps several descriptions of one file and turns them back into that file. A look-up runs under
 * m_mutex through getFileLocked: locateLocked tries the last file and then each locator,
 * updateFromFileLocked rewrites the locators from the result, and rememberFoundLocked publishes it
 * under m_foundMutex. Methods ending in Locked expect m_mutex to be held already; since it is not
 * recursive, they must not call the public methods that take it. Where both locks are needed,
 * m_mutex comes first.
 */
#include "files/SmartFolderItemVBK.h"

#include "files/FileIcons.h"
#include "files/FolderItemExtension.h"
#include "files/SandboxVBK.h"
#include "foundation/CorePreferences.h"
#include "foundation/GlobalMethods.h"
#include "foundation/XMLExtension.h"
#include "platform/SystemLog.h"

#include <QDomDocument>

namespace {

const QString kUnknown = QStringLiteral("unknown");

// The element names of the XML form, in the order they are written.
struct Element
{
    const char* name;
    QString SmartFolderItemVBK::Locators::*field;
};
// GetXML writes and Create reads through this one table, so a changed element name makes texts
// stored earlier lose that locator.
const Element kElements[] = {
    { "rel_data", &SmartFolderItemVBK::Locators::LocateRelativeData },
    { "abs_path", &SmartFolderItemVBK::Locators::LocateAbsolutePath },
    { "url_path", &SmartFolderItemVBK::Locators::LocateURLPath },
    { "shell_path", &SmartFolderItemVBK::Locators::LocateShellPath },
    { "unix_path", &SmartFolderItemVBK::Locators::LocateUNIXPath },
    { "backup_file_name", &SmartFolderItemVBK::Locators::BackupFileName },
    { "mac_bookmark_data", &SmartFolderItemVBK::Locators::LocateMacBookmarkData },
};

// The locators a bare path stands in for while the file is looked for.
QString SmartFolderItemVBK::Locators::*const kBarePathFields[] = {
    &SmartFolderItemVBK::Locators::LocateRelativeData,
    &SmartFolderItemVBK::Locators::LocateAbsolutePath,
    &SmartFolderItemVBK::Locators::LocateURLPath,
    &SmartFolderItemVBK::Locators::LocateShellPath,
    &SmartFolderItemVBK::Locators::LocateUNIXPath,
};

void locateLog(const char* line)
{
    if (GlobalMethods::DebuggingEnabledVBK())
        SystemLog::Log(QString::fromLatin1(line));
}

FolderItem fromAbsolutePath(const QString& path)
{
    return path.startsWith(u'/') ? FolderItem(path) : FolderItem();
}

} // namespace

std::shared_ptr<SmartFolderItemVBK> SmartFolderItemVBK::Create(const FolderItem& file)
{
    if (!file || !file.Exists())
        return nullptr;
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    std::shared_ptr<SmartFolderItemVBK> ref(new SmartFolderItemVBK);
    std::lock_guard lock(ref->m_mutex);
    ref->updateFromFileLocked(file);
    ref->rememberFoundLocked(file);
    return ref;
}

std::shared_ptr<SmartFolderItemVBK> SmartFolderItemVBK::Create(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    std::shared_ptr<SmartFolderItemVBK> ref(new SmartFolderItemVBK);
    std::lock_guard lock(ref->m_mutex);
    Locators& locators = ref->m_locators;
    // A text that does not begin with "<" cannot be XML: it is taken as a path without a parse attempt.
    const XMLData xml
        = text.trimmed().startsWith(u'<') ? XMLExtension::AsXMLDataFromXMLStringVBK(text, false) : XMLData();
    const bool barePath = !xml.Exists();
    // The form of a bare path is unknown, so the same text goes to each resolver in turn:
    // "/a/b.jpg" passes the absolute path step, while a URL is refused there and left to the URL
    // step.
    if (barePath) {
        for (auto field : kBarePathFields)
            locators.*field = text;
    } else {
        for (const Element& e : kElements)
            locators.*e.field = xml.GetURLDecodedString(e.name, {}, e.field == &Locators::LocateRelativeData);
    }
    const FolderItem file = ref->getFileLocked();
    // The raw text was only a guess and must not stay behind as a locator. An existing file fills
    // all the fields again just below. For text that gave no item they stay empty.
    if (barePath) {
        for (auto field : kBarePathFields)
            (locators.*field).clear();
    }
    ref->updateFromFileLocked(file);
    // A bare path's name is known only now.
    ref->rememberFoundLocked(file && file.Exists() ? file : FolderItem());
    return ref;
}

QString SmartFolderItemVBK::GetXML()
{
    std::lock_guard lock(m_mutex);
    // A look-up that ends at a still existing LastFile skips the refresh, so the locators are
    // rewritten here before they are stored.
    updateFromFileLocked(getFileLocked());
    QDomDocument doc;
    QDomNode root = doc.appendChild(doc.createElement(QStringLiteral("root")));
    for (const Element& e : kElements)
        XMLExtension::SetString(root, e.name, m_locators.*e.field, true);
    // An indent of -1 adds no whitespace between the elements.
    return doc.toString(-1);
}

FolderItem SmartFolderItemVBK::GetFile()
{
    std::lock_guard lock(m_mutex);
    return getFileLocked();
}

void SmartFolderItemVBK::UpdateFromFile(const FolderItem& file)
{
    std::lock_guard lock(m_mutex);
    updateFromFileLocked(file);
}

FolderItem SmartFolderItemVBK::getFileLocked()
{
    const FolderItem file = locateLocked();
    // The caller may receive an item that does not exist, but GetLastFound then reports a nil file
    // with the remembered name.
    rememberFoundLocked(file && file.Exists() ? file : FolderItem());
    return file;
}

void SmartFolderItemVBK::rememberFoundLocked(const FolderItem& file)
{
    Found found { file, file ? file.DisplayName() : m_locators.BackupFileName };
    if (found.displayName.isEmpty())
        found.displayName = kUnknown;
    // The name is worked out before this lock is taken, so a reader waits only for the move.
    std::lock_guard lock(m_foundMutex);
    m_found = std::move(found);
}

// A step runs only while there is no existing candidate. If no step finds an existing file, the
// result can still be an item for a missing one, so callers have to test Exists as well as nil.
FolderItem SmartFolderItemVBK::locateLocked()
{
    if (LastFile && LastFile.Exists())
        return LastFile;
    FolderItem candidate;
    const auto notFound = [&candidate] { return !candidate || !candidate.Exists(); };
    const Locators& l = m_locators;

    if (!l.LocateMacBookmarkData.isEmpty()) {
        locateLog("Restoring file from Mac Bookmark Data");
        candidate = SandboxVBK::RestoreFileFromBookmarkData(l.LocateMacBookmarkData);
    }
    if (notFound() && !l.LocateRelativeData.isEmpty()) {
        locateLog("Restoring file from relative data");
        // Unlike the path steps below, this one replaces an earlier candidate even when its own
        // result is nil.
        if (CorePreferences::GetPrefsBoolValue(QStringLiteral("ResolveFileLocationsExtensively")))
            candidate = FolderItem::GetRelative(l.LocateRelativeData.toUtf8());
    }
    // The steps refer directly to the texts in m_locators, so the locators may be rewritten only
    // after the loop.
    const struct
    {
        const QString& path;
        const char* line;
        FolderItem (*resolve)(const QString&);
    } pathSteps[] = {
        { l.LocateAbsolutePath, "Restoring file from absolute path", fromAbsolutePath },
        { l.LocateURLPath, "Restoring file from URL path", FolderItem::FromURLPath },
        { l.LocateShellPath, "Restoring file from shell path", FolderItem::FromShellPath },
        { l.LocateUNIXPath, "Restoring file from UNIX path", FolderItemExtension::PathToFolderItemVBK },
    };
    for (const auto& step : pathSteps) {
        if (!notFound() || step.path.isEmpty() || step.path.contains(QChar(0)))
            continue;
        locateLog(step.line);
        // A nil result keeps the earlier candidate, so a missing file named by the bookmark
        // survives a path that resolves to nothing.
        if (FolderItem item = step.resolve(step.path))
            candidate = item;
    }
    updateFromFileLocked(candidate);
    return candidate;
}

void SmartFolderItemVBK::updateFromFileLocked(const FolderItem& file)
{
    // A missing file is accepted only while no file is known; it then supplies the first locators
    // and the backup name.
    if (!file || (LastFile && !file.Exists()))
        return;
    // The bookmark takes save info of its own a moment later and ends with its Base64. Equal
    // endings show that both readings saw the same path, device and inode.
    const QByteArray saveInfo = file.GetSaveInfo();
    const QString bookmark = SandboxVBK::CreateBookmarkDataVBK(file);
    // A file renamed away while it is being described gets save info without its device and inode. Keeping the
    // older locators, which still carry them, lets the next look-up find the file by its inode.
    const bool identified = !saveInfo.startsWith("0 0 ") && bookmark.endsWith(QLatin1String(saveInfo.toBase64()));
    // With no earlier file there are no better locators to protect, so an incomplete description
    // is still taken.
    if (LastFile && !identified)
        return;
    LastFile = file;
    m_locators.LocateRelativeData = QString::fromUtf8(saveInfo);
    m_locators.LocateAbsolutePath = file.AbsolutePath();
    m_locators.LocateShellPath = file.ShellPath();
    m_locators.LocateURLPath = file.URLPath();
    m_locators.LocateUNIXPath = FolderItemExtension::UnixPathVBK(file, false);
    m_locators.BackupFileName = file.Name();
    m_locators.LocateMacBookmarkData = bookmark;
}

QString SmartFolderItemVBK::GetFileDisplayName()
{
    // Called for its effect on m_found. A look-up by another thread between the two calls only
    // makes the name newer.
    GetFile();
    return GetLastFound().displayName;
}

SmartFolderItemVBK::Found SmartFolderItemVBK::GetLastFound() const
{
    std::lock_guard lock(m_foundMutex);
    return m_found;
}

PictureRef SmartFolderItemVBK::GetFileIcon(int size, const PictureRef& defaultPicture)
{
    const FolderItem file = GetFile();
    if (!file || !file.Exists())
        return defaultPicture;
    // The lock was released when GetFile returned, so loading an icon does not hold up other users
    // of the reference.
    PictureRef icon = FolderItemExtension::IconVBK(file, size, false, -1);
    return icon ? icon : defaultPicture;
}

std::shared_ptr<SmartFolderItemVBK> SmartFolderItemVBK::DuplicateMe() const
{
    // The mutexes rule out a member-wise copy. Nobody else has the new object yet, so only this
    // one is locked.
    std::shared_ptr<SmartFolderItemVBK> copy(new SmartFolderItemVBK);
    std::lock_guard lock(m_mutex);
    copy->m_locators = m_locators;
    copy->LastFile = LastFile;
    copy->m_found = GetLastFound();
    return copy;
}

bool SmartFolderItemVBK::GetFileExists()
{
    const FolderItem file = GetFile();
    return file && file.Exists();
}

QString SmartFolderItemVBK::GetFileKind()
{
    const FolderItem file = GetFile();
    if (!file)
        return kUnknown;
    const QString kind = FolderItemExtension::KindMBS(file);
    return kind.isEmpty() ? kUnknown : kind;
}

SmartFolderItemVBK::Locators SmartFolderItemVBK::GetLocators() const
{
    // Returns the locators as they stand, without a look-up, so they may describe a place the file
    // has since left.
    std::lock_guard lock(m_mutex);
    return m_locators;
}
