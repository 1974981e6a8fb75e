#pragma once

#include <QString>

// The system's reason for an errno value, in English whatever the user's locale ("No space left on device"), as
// the program's own sentences are English. Safe on any thread.
namespace SystemError {

// Empty for 0; "Error <n>" for a value the system has no text for.
QString Text(int errorNumber);

} // namespace SystemError
