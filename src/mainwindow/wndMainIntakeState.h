#pragma once

#include <QList>
#include <QStringList>

#include <memory>

class ThreadAddItem;

// The main window's intake bookkeeping (wndMain_Intake.cpp): the threads reading dropped or chosen files, and what
// they could not add.
class wndMainIntakeState
{
public:
    // The intake threads, queued or running, in the order they were added.
    QList<std::shared_ptr<ThreadAddItem>> xThreadAddItems;

protected:
    // Files the ended intake threads could not open for their names, and files that look like pictures but could not
    // be added: told once the intake is idle.
    QStringList m_unreadableNames;
    QStringList m_notAddedPictures;
};
