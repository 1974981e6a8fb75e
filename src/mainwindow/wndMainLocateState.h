#pragma once

#include <memory>
#include <vector>

class SmartFolderItemVBK;
class ThreadPoller;

// The main window's look-ups of painted rows' files (wndMain_Rows.cpp), done on a worker after the paint.
class wndMainLocateState
{
protected:
    // Painted rows' files waiting for the next look-up worker; at most one runs, tracked by the poller.
    std::vector<std::shared_ptr<SmartFolderItemVBK>> m_filesToLocate;
    ThreadPoller* m_locatePoller = nullptr;
    bool m_locateScheduled = false;
};
