#include "platform/FileSizeSignal.h"

#include <csignal>
#include <mutex>

namespace FileSizeSignal {

void Ignore()
{
    // A signal's disposition belongs to the whole process: set once, never given back.
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGXFSZ, &action, nullptr);
    });
}

} // namespace FileSizeSignal
