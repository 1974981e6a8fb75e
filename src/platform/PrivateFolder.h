#pragma once

#include <QString>

// Whether a folder may hold the user's private files (the single-instance lock and socket, temporary files): a real
// folder, not a link, owned by the user the program runs as, and closed to everyone else (mode 0700), as the XDG
// base-directory rules ask of $XDG_RUNTIME_DIR. In any other folder another user could take the files' names.
enum class FolderPrivacy {
    NotUsable, // missing, not a folder, a link, or someone else's
    OpenToOthers, // the user's own, but others may read or write it
    Private,
};

FolderPrivacy PrivacyOf(const QString& folder);
