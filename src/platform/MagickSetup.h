#pragma once

#include <QString>

// ImageMagick is started once for the whole program with the program's own policy (Resources/magick/policy.xml
// beside the executable), whose limits match the pixel budget; the system policy would refuse large photos.
namespace MagickSetup {

// Sets MAGICK_CONFIGURE_PATH and initialises ImageMagick the first time; later calls (from any thread) return at
// once. Call it early on the main thread, before other threads read the environment.
void Initialize();

// The folder holding the program's policy.xml.
QString PolicyFolder();

} // namespace MagickSetup
