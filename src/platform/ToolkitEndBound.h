#pragma once

#include <chrono>

// The toolkit's end, bounded. Qt 6.4's Wayland connection can hang as the application ends: its event thread waits in
// wl_display_read_events for a read that never comes, and the display's destructor waits for that thread for ever, a
// process without windows left running. Made right after the application object, so that it goes just before it: by
// then the program's own end is done (windows closed, every worker ended, preferences written, the instance lock left),
// and what is left of the process holds nothing of the user's. From then on the process is given the bound to end; past
// it, it ends at once with the program's exit code.
class ToolkitEndBound
{
public:
    static constexpr std::chrono::seconds kBound { 10 };

    explicit ToolkitEndBound(bool armed, std::chrono::milliseconds bound = kBound);
    ~ToolkitEndBound();
    ToolkitEndBound(const ToolkitEndBound&) = delete;
    ToolkitEndBound& operator=(const ToolkitEndBound&) = delete;

    void SetExitCode(int code) { m_code = code; }

private:
    bool m_armed;
    std::chrono::milliseconds m_bound;
    int m_code = 1;
};
