#pragma once

#include "platform/FolderItem.h"
#include "platform/Seam.h"

#include <QString>

// The application's "bundle": the folder that holds the executable, with the shipped support files in its
// Resources/ folder (ResourceInventory.txt, HTML/releasenotes.html, the pictures). The build tree and the install
// tree are laid out alike. A Linux bundle has no Contents level: its Resources/ sits directly in it.
class AppBundle
{
public:
    explicit AppBundle(const FolderItem& folder)
        : m_folder(folder)
    {
    }

    // The running program's bundle folder (the folder of its executable), or the one a test put in its place.
    static FolderItem BundleFolder();

    const FolderItem& Folder() const { return m_folder; }
    FolderItem ResourcesFolder() const;
    // The bundle's information: "CFBundleName" ("Tarnwick 2"), "CFBundleIdentifier", "CFBundleShortVersionString";
    // empty for any other key.
    QString InfoValue(const QString& key) const;

    static QString Name() { return QStringLiteral("Tarnwick 2"); }
    static QString Identifier() { return QStringLiteral("com.velbrooksw.Tarnwick"); }
    static QString ShortVersion();

private:
    friend class ScopedBundleFolder;
    static Seam<FolderItem>& overrideSeam();

    FolderItem m_folder;
};

// Puts another folder in place of the executable's for the life of this object (tests).
class ScopedBundleFolder : Seam<FolderItem>::Scoped
{
public:
    explicit ScopedBundleFolder(const FolderItem& folder);
};
