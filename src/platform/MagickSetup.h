#pragma once

#include <QString>

// ImageMagick is started once for the whole program with the program's own policy (Resources/magick/policy.xml
// beside the executable), whose limits match the pixel budget; the system policy would refuse large photos.
namespace MagickSetup {

// Initialises ImageMagick the first time; later calls (from any thread) return at once. MAGICK_CONFIGURE_PATH is
// already set to the policy folder when the program starts.
void Initialize();

// The folder holding the program's policy.xml.
QString PolicyFolder();

} // namespace MagickSetup
