#pragma once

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
// Replaces the backend; returns the previous one. An empty function removes it.
Backend SetBackend(Backend backend);

} // namespace Speech
