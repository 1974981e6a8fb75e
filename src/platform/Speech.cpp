#include "platform/Speech.h"

namespace Speech {

static Backend& backend()
{
    static Backend b;
    return b;
}

bool Available()
{
    return bool(backend());
}

void Speak(const QString& text, bool interrupt)
{
    if (backend())
        backend()(text, interrupt);
}

Backend SetBackend(Backend b)
{
    std::swap(backend(), b);
    return b;
}

} // namespace Speech
