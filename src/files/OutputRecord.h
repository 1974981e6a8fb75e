#pragma once

#include "platform/FileIdentity.h"
#include "platform/FolderItem.h"

#include <QString>

#include <optional>
#include <unordered_map>

// The outputs this program has written, so that a later run tells its own earlier output of a photo from a person's
// photo of the same name, and from its output of another photo of that name. One line per output in a record under
// $XDG_STATE_HOME/com.velbrooksw.Tarnwick/ (~/.local/state when unset): the finished file's device, inode, size and
// modification time, and the source it was made from. A file whose size or time differs from its line was changed by
// another program since, and is no longer ours. The record keeps about the last 40,000 outputs. Nothing here fails a
// write or reports anything: a record that cannot be read or written means "not ours". Any thread.
namespace OutputRecord {

// The record's file.
QString RecordPath();

// The source an output is made from: a digest of the source file's path with its size and modification time at that
// moment, so that the same path holding another photo, or the photo edited since, is another source. Nullopt for a
// file that cannot be looked at. An output recorded without a source (so, or on a line of an earlier version, which
// names none) is of no source a later run has.
using SourceKey = std::optional<quint64>;
SourceKey SourceKeyOf(const FolderItem& source);

// While it lives, the outputs this thread puts in place are recorded as made from `source`; the one it hid comes back
// at its end. Outputs put in place without one are recorded as made from no source.
class MadeFrom
{
public:
    explicit MadeFrom(const SourceKey& source);
    ~MadeFrom();
    MadeFrom(const MadeFrom&) = delete;
    MadeFrom& operator=(const MadeFrom&) = delete;

private:
    SourceKey m_hidden;
};

// Puts a finished temporary file at `destination` (FolderItemExtension::PlaceTempFileVBK) and, once it is there,
// records it with the source of this thread's MadeFrom. The rename keeps the file's inode and times, so the line
// taken before the move names the output.
bool PlaceOutput(FolderItem& temporary, const FolderItem& destination, bool replace);

// What a file is to the record.
enum class Written { NotOurs, FromAnotherSource, FromThisSource };

// The record as it stood when it was read: one read answers for every taken name of a run, however many.
class Snapshot
{
public:
    Snapshot();

    // Whether `file` is a regular file that the record names with its present device, inode, size and time, and
    // whether that line names `source`.
    Written Of(const FolderItem& file, const SourceKey& source) const;

private:
    struct IdentityHash
    {
        size_t operator()(const FileIdentity& id) const;
    };
    // The source of each output, from its newest line.
    std::unordered_map<FileIdentity, SourceKey, IdentityHash> m_sources;
};

} // namespace OutputRecord
