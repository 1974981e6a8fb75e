#pragma once

#include "platform/Interruption.h"

#include <QString>

namespace MagickCore {
struct _Image;
struct _ImageInfo;
} // namespace MagickCore

// ImageMagick is started once for the whole program with the program's own policy (Resources/magick/policy.xml
// beside the executable), whose limits match the pixel budget; the system policy would refuse large photos.
namespace MagickSetup {

// Initialises ImageMagick the first time; later calls (from any thread) return at once. MAGICK_CONFIGURE_PATH is
// already set to the policy folder when the program starts.
void Initialize();

// The folder holding the program's policy.xml.
QString PolicyFolder();

// Makes ImageMagick abandon a read through info, or a write of image, once check says stop; the coder then returns
// early and the caller throws Interruption::Interrupted when it sees Interruption::Requested(). ImageMagick may ask
// on threads of its own, so the check is passed by address and must outlive the work.
void AbandonReadWhen(MagickCore::_ImageInfo* info, const Interruption::Check* check);
void AbandonWriteWhen(MagickCore::_Image* image, const Interruption::Check* check);

// ImageMagick's message as a reason a person reads: without the program's name before it, and without the file's
// name and the place in ImageMagick's sources after it ("improper image header" of "tarnwick: improper image header
// `image.bmp' @ error/bmp.c/ReadBMPImage/637").
QString Reason(const char* message);

} // namespace MagickSetup
