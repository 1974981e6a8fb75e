#pragma once

#include "foundation/ThreadVBK.h"

#include <QApplication>

#include <exception>

// The program's QApplication: an exception that leaves an event handler, one that leaves a worker's run body and
// one that reaches std::terminate all end in the application object's unhandled-exception path (report, exit 1).
class ShellApplication : public QApplication
{
    Q_OBJECT
public:
    ShellApplication(int& argc, char** argv);
    ~ShellApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Hands an exception to the application object (or, without one, logs it and exits with code 1).
    static void Crash(std::exception_ptr error);

private:
    std::terminate_handler m_previousTerminate;
    ScopedUnhandledExceptionHandler m_crashPath { &ShellApplication::Crash };
};
