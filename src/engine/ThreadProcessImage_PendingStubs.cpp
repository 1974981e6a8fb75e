// TEMPORARY: stand-ins for the GIF builders that land from their own branch. Deleted once main has them.
#include "engine/ThreadProcessImage.h"

GIFRef ThreadProcessImage::GIFMakeNew(const PictureRef&)
{
    return nullptr;
}

GIFRef ThreadProcessImage::GIFMakeNew_PreserveAnimation(const GIFRef&)
{
    return nullptr;
}
