#pragma once

#include "foundation/ThreadVBK.h"

#include <QString>

#include <mutex>

// Gathers the system profile of a bug report off the main thread: the program, its build date, the system, the
// processor, memory and the free space of the home folder. Nothing is read that names the user.
class ThreadSystemReport : public ThreadVBK
{
public:
    // The build date line, given by the owner (the worker does not reach the application object).
    explicit ThreadSystemReport(QString buildDate);

    // The profile; empty until the worker has finished.
    QString Report() const;

    // The profile text itself (what RunBody stores).
    static QString GatherProfile(const QString& buildDate);

protected:
    void RunBody() override;

private:
    const QString m_buildDate;
    mutable std::mutex m_mutex;
    QString m_report; // guarded by m_mutex
};
