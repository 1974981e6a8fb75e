#pragma once

#include "platform/Seam.h"

#include <QString>

#include <functional>

// The framework's speech output. The machine may have no speech engine: then nothing is spoken and the Speech menu
// items stay disabled. An engine (or a test's recorder) is put in as a backend.
namespace Speech {

// True while a backend is installed.
bool Available();
// Speaks the text; with `interrupt` the speech in progress ends first. Without a backend nothing happens.
void Speak(const QString& text, bool interrupt);

using Backend = std::function<void(const QString& text, bool interrupt)>;

} // namespace Speech

// Puts a backend in for the life of this object (an engine, or a test's recorder).
class ScopedSpeech : Seam<Speech::Backend>::Scoped
{
public:
    explicit ScopedSpeech(Speech::Backend backend);
};
