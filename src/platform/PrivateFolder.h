#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Whether a folder may hold the user's private files (the single-instance lock and socket, temporary files): a real
// folder, not a link, owned by the user the program runs as, and closed to everyone else (mode 0700), as the XDG
// base-directory rules ask of $XDG_RUNTIME_DIR. In any other folder another user could take the files' names.
enum class FolderPrivacy {
    NotUsable, // missing, not a folder, a link, or someone else's
    OpenToOthers, // the user's own, but others may read or write it
    Private,
};

// A folder opened once and judged through that descriptor. Where another user may rename the entries of its parent,
// a path checked and then used again could name another folder by the second use; files made through this
// descriptor (openat, or a path through /proc/self/fd for a call that takes none) land in the folder that was checked.
class OpenedFolder
{
public:
    OpenedFolder() = default;
    explicit OpenedFolder(const QString& folder);
    ~OpenedFolder();
    OpenedFolder(OpenedFolder&& other) noexcept;
    OpenedFolder& operator=(OpenedFolder&& other) noexcept;
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;

    // The folder of the user's own at `folder`, made (mode 0700, with `parents` its missing parents too) when it is
    // missing, and closed to others when it is not yet. For a place whose name no other user can take first (the
    // user's home), or one whose taker is then refused (NotUsable).
    static OpenedFolder Own(const QString& folder, bool parents = false);

    FolderPrivacy Privacy() const { return m_privacy; }
    bool IsPrivate() const { return m_privacy == FolderPrivacy::Private; }
    // -1 when the folder could not be opened as a folder of its own (a link, missing, not a folder).
    int Descriptor() const { return m_fd; }
    // Why the folder cannot hold private files ("a link", "another user's", the system's reason it could not be
    // made or opened), for the log; empty when it is private.
    QString Refusal() const;
    // The path it was opened at, for messages and for callers that can take a path only; it may name another folder
    // by now.
    const QString& Path() const { return m_path; }
    // Closes the folder to everyone else when it is the user's own; whether it is private now.
    bool MakePrivate();
    // A path that names `name` inside this very folder, whatever its own path now names, for calls that take a path
    // only (binding a socket): short enough for a socket address. Valid while this object lives, in this process.
    QByteArray EntryPath(const QByteArray& name) const;

private:
    int m_fd = -1;
    int m_error = 0; // why it could not be made or opened
    FolderPrivacy m_privacy = FolderPrivacy::NotUsable;
    QString m_path;
};

// Why an entry of a folder could not be opened, from the errno value of the opening: "a link", "a folder", "not a
// folder", else the system's own text.
QString DescribeOpenFailure(int error);

// A private folder shared by the objects that use it (the single-instance lock and the hand-over socket), open for as
// long as any of them needs it.
using SharedFolder = std::shared_ptr<const OpenedFolder>;
