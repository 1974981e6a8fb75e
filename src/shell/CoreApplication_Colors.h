#pragma once

#include "platform/Color.h"

// The system's selection colours, read once at start-up: the secondary (inactive) and alternate (dark) selected
// control colours, which list rows are drawn with.
namespace CoreApplication {

extern Color InactiveHighlightColor;
extern Color DarkHighlightColor;

} // namespace CoreApplication
