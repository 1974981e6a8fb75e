#include "engine/ThreadProcessImage.h"

void ThreadProcessImage::RunBody() { }
