#pragma once

#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The framework's FolderItem: a reference to a file or folder by its POSIX path, existing or not, with the file
// operations the program uses. A default-constructed item is nil; using a nil item throws NilObjectException.
// Operations that can fail set `LastErrorCode` (0 on success) from errno through one table (see ErrorCodeFromErrno).
class FolderItem
{
public:
    FolderItem() = default;
    // An absolute path; a relative one is taken against the working folder. Trailing "/" are dropped.
    explicit FolderItem(const QString& path);

    bool IsNil() const { return m_path.isEmpty(); }
    explicit operator bool() const { return !IsNil(); }
    // Paths compare exactly (Linux names are case-sensitive).
    bool operator==(const FolderItem& o) const { return m_path == o.m_path; }

    // Path forms: the POSIX path, a file:// URL and a form quoted for a shell.
    QString NativePath() const;
    QString AbsolutePath() const { return NativePath(); }
    QString URLPath() const;
    QString ShellPath() const;

    QString Name() const;
    // The name as the user sees it (Linux hides no extension).
    QString DisplayName() const { return Name(); }
    // Nil for the root folder.
    FolderItem Parent() const;
    // The item of that name inside this folder, existing or not; nil for an empty name, "." or ".." or a name with "/".
    FolderItem Child(const QString& name) const;
    // The items inside this folder, sorted by name; empty when it is not a readable folder.
    QList<FolderItem> Children() const;

    // Stat-based queries follow symbolic links; a dangling link exists but is no folder and no regular file.
    bool Exists() const;
    bool Directory() const;
    bool IsRegularFile() const;
    bool IsAlias() const; // a symbolic link
    bool IsReadable() const;
    bool IsWriteable() const { return WriteAccessError() == 0; }
    // Why this item cannot be written to, as the system's errno value (EROFS, EACCES...); 0 when it can.
    int WriteAccessError() const;
    bool Visible() const { return !Name().startsWith('.'); }
    qint64 Length() const;
    Date ModificationDate() const;

    // Mode bits (0..07777); 0 when the item cannot be read.
    int Permissions() const;
    void SetPermissions(int mode);
    // Owner and group by name; empty when unknown.
    QString Owner() const;
    void SetOwner(const QString& user);
    QString Group() const;
    void SetGroup(const QString& group);

    // A file or an empty folder; a folder with contents is refused.
    void Delete();
    void CreateAsFolder(int mode = 0777);
    // Copies a regular file. `destination` is a folder (the copy keeps this name there) or the new file's path.
    // An existing file is never overwritten (the code of EEXIST).
    void CopyFileTo(const FolderItem& destination);
    // Moves without ever overwriting (RENAME_NOREPLACE). Across file systems the file is copied to a hidden name in
    // the destination folder, which is then renamed into place, and the original is removed.
    void MoveFileTo(const FolderItem& destination);
    // Puts this complete file in place of `destination`, which may exist: the old file is replaced in one rename,
    // never deleted first. A folder at the destination is refused.
    void MoveFileOver(const FolderItem& destination);

    int LastErrorCode() const { return m_lastError; }
    // The system's text for the errno value LastErrorCode was made from (empty on success): the code alone cannot
    // tell a full disk from a full quota.
    QString LastErrorReason() const;
    // An operation on this item that another layer made (an errno value, 0 for success) sets LastErrorCode.
    void SetLastErrno(int error) { finish(error == 0, error); }

    // A record to find the item again: its path, device and inode (see GetRelative).
    QByteArray GetSaveInfo() const;
    // The item of a save record: its path when that still names the same file, else the entry of the old folder with
    // the same device and inode, else the path (which may no longer exist). Nil for a malformed record.
    static FolderItem GetRelative(const QByteArray& saveInfo);

    // The inverse of URLPath and ShellPath; nil when the text is not such a path.
    static FolderItem FromURLPath(const QString& url);
    static FolderItem FromShellPath(const QString& shellPath);

    // The framework's error codes: 0 success, 100..105 its own, negative values the system's.
    static int ErrorCodeFromErrno(int error);
    // Renames a path without ever replacing an existing name (RENAME_NOREPLACE, or a hard link where the file
    // system lacks it); 0 or an errno value (EEXIST for a taken name).
    static int RenameNoReplace(const QString& from, const QString& to);
    // The mode a new file gets from the process's umask (0666 less the umask).
    static int DefaultFileMode();
    // `count` characters of a-z0-9 from the system's random source (names of temporary and hidden files).
    static QString RandomNameCharacters(int count);

private:
    void requireItem() const;
    bool finish(bool ok, int error = 0);
    void failDestinationMissing();
    bool moveAcross(const FolderItem& destination, bool replace);

    QString m_path;
    int m_lastError = 0;
    int m_lastErrno = 0; // what m_lastError was made from
};
