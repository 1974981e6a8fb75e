#pragma once

#include <QString>

namespace Codecs {

// The outcome of a write or an encoding step, with the reason of a failure taken at the call that failed: the
// library's, or the system's where the file could not be written.
struct WriteResult
{
    bool ok = true;
    QString reason;

    static WriteResult Failed(const QString& reason) { return { false, reason }; }
    // So that steps read as a chain: `png.WriteInfo() && png.WriteRows()`.
    explicit operator bool() const { return ok; }
};

} // namespace Codecs
