#pragma once

#include "platform/FolderItem.h"
#include "platform/Picture.h"

#include <QString>

#include <memory>
#include <mutex>

// A reference to one file that finds it again after a rename within its folder and after a relaunch. Beside the
// file last found it keeps six locators, each a different way to the same file, and the name to show when the file
// is gone. Looking for the file tries them in a fixed order; once found, all of them are rewritten from it.
//
// A reference is shared by the intake threads and the windows: every operation is safe from any thread.
class SmartFolderItemVBK
{
public:
    // The stored locators; an empty text means the locator is absent.
    struct Locators
    {
        QString LocateRelativeData; // the file's save info (path, device, inode)
        QString LocateAbsolutePath;
        QString LocateURLPath;
        QString LocateShellPath;
        QString BackupFileName; // shown when the file cannot be found
        QString LocateMacBookmarkData; // a bookmark text
        QString LocateUNIXPath;
        bool operator==(const Locators&) const = default;
    };

    // Null for a nil or missing file.
    static std::shared_ptr<SmartFolderItemVBK> Create(const FolderItem& file);
    // From the XML form of GetXML or a bare path; null for an empty text. Any other text gives a reference, which
    // may find nothing.
    static std::shared_ptr<SmartFolderItemVBK> Create(const QString& text);

    // The XML form, after refreshing the locators from the file when it can be found.
    QString GetXML();
    // The file: the last one found while it exists, else what the locators find (the reference is then refreshed
    // from it). Nil, or an item that does not exist, when nothing finds the file.
    FolderItem GetFile();
    // Refreshes every locator from the file. A nil file changes nothing; neither does a missing one once a file is
    // known.
    void UpdateFromFile(const FolderItem& file);

    // The file's name, else the remembered name, else "unknown".
    QString GetFileDisplayName();
    // The file's icon at that size, else the default. Main thread only (off it, the default).
    PictureRef GetFileIcon(int size, const PictureRef& defaultPicture);
    std::shared_ptr<SmartFolderItemVBK> DuplicateMe() const;
    bool GetFileExists();
    // A description of the file's type ("JPEG image"), or "unknown".
    QString GetFileKind();

    Locators GetLocators() const;

    // What the last look-up found, for readers that must not touch the disk (a paint): the file then found, nil
    // when there was none, and its display name (else the remembered name, else "unknown"). Never looks itself.
    struct Found
    {
        FolderItem file;
        QString displayName;
    };
    Found GetLastFound() const;

private:
    SmartFolderItemVBK() = default;

    // A look-up: what locateLocked finds, remembered for GetLastFound.
    FolderItem getFileLocked();
    FolderItem locateLocked();
    void updateFromFileLocked(const FolderItem& file);
    void rememberFoundLocked(const FolderItem& file);

    mutable std::mutex m_mutex;
    Locators m_locators;
    FolderItem LastFile;
    // Guarded by its own lock, so that a reader of the last find never waits behind a slow look-up.
    mutable std::mutex m_foundMutex;
    Found m_found;
};
