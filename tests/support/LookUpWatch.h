#pragma once

#include "foundation/CorePreferences.h"
#include "platform/SystemLog.h"

#include <QStringList>

#include <thread>

// What the calling thread looked for while the watch lasts: the debugging log's lines of a file reference that
// searches for a file no longer where it was (turned on here, for the watch's time). A paint or a hand-over on the
// main thread must make none, since such a search can take a whole folder to go through.
class LookUpWatch
{
public:
    LookUpWatch() { CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), true); }
    ~LookUpWatch() { CorePreferences::SetPrefsValue(QStringLiteral("ShowDebugMenu"), false); }
    LookUpWatch(const LookUpWatch&) = delete;
    LookUpWatch& operator=(const LookUpWatch&) = delete;

    const QStringList& Lines() const { return m_lines; }

private:
    const std::thread::id m_thread = std::this_thread::get_id();
    QStringList m_lines;
    ScopedSystemLog m_sink { [this](const QString& line) {
        if (std::this_thread::get_id() != m_thread || !line.startsWith(QLatin1String("Restoring file from")))
            return;
        m_lines << line; // only this thread writes and reads them
    } };
};
