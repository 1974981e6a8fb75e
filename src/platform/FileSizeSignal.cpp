#include "platform/FileSizeSignal.h"

#include <csignal>
#include <mutex>

namespace FileSizeSignal {

namespace {

void ignoreSignal(int)
{
}

} // namespace

void Ignore()
{
    // A signal's disposition belongs to the whole process: set once, never given back.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_handler = ignoreSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGXFSZ, &action, nullptr);
    });
}

} // namespace FileSizeSignal
