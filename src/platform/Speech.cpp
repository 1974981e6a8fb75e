/*
 * Passes text to the installed speech backend and drops it when there is none.
 */
#include "platform/Speech.h"

namespace Speech {

namespace {

Seam<Backend>& backendSeam()
{
    static Seam<Backend> seam;
    return seam;
}

} // namespace

bool Available()
{
    return bool(backendSeam().Get());
}

void Speak(const QString& text, bool interrupt)
{
    // Fetched anew here, since the backend may have gone since Available was asked.
    if (const Backend backend = backendSeam().Get())
        backend(text, interrupt);
}

} // namespace Speech

ScopedSpeech::ScopedSpeech(Speech::Backend backend)
    : Scoped(Speech::backendSeam(), std::move(backend))
{
}
