/*
 * Beep() copies the current handler out of one function-local seam, which ScopedBeep also fills,
 * and calls it if set.
 */
#include "platform/SystemBeep.h"

namespace SystemBeep {

namespace {

Seam<Handler>& beepSeam()
{
    static Seam<Handler> seam;
    return seam;
}

} // namespace

void Beep()
{
    if (const Handler handler = beepSeam().Get())
        handler();
}

} // namespace SystemBeep

ScopedBeep::ScopedBeep(SystemBeep::Handler handler)
    : Scoped(SystemBeep::beepSeam(), std::move(handler))
{
}
