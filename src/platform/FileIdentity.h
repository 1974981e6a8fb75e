#pragma once

#include <QString>

#include <optional>

// What a file is on its disk: its device and inode say which file it is, its size and modification time what it
// held when it was looked at; a file written again or replaced since differs in one of them.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const FileIdentity&) const = default;

    struct Look
    {
        bool throughLink = true; // at a link, the file it leads to; else the link itself
        bool regularOnly = false; // nothing for a folder, a link, a device...
    };
    // The file at `path` as it is now; nothing when it cannot be looked at.
    static std::optional<FileIdentity> Of(const QString& path, Look look);
    static std::optional<FileIdentity> Of(const QString& path) { return Of(path, Look {}); }
};
