#pragma once

#include "platform/Seam.h"

#include <functional>

class QObject;

// A developer's aid: with the debug flag on, a control whose height differs from the standard height of its kind
// is logged as its window or pane opens ("Invalid Control Height (is: …; should be: …) on <path>"), and with the
// Option (Alt) key down also a width that differs. Only logs; never changes a control.
//
// A control's font is read from its dynamic properties "TextFont" ("System" when absent, "SmallSystem" for the
// small system font) and "TextSize" (0 when absent), as the forms set them.
namespace ControlHeightChecks {

void DebugCheckControlHeightsMacVBK(QObject* control);
// Kept for the call order of opening; there is nothing to adjust on this desktop.
inline void AdjustControlHeightForWin32VBK(QObject* control)
{
    (void)control;
}

// Whether the Option key is down; tests put in their own answer for the life of a ScopedOptionKeyProbe. An empty
// one is the keyboard's.
using OptionKeyProbe = std::function<bool()>;
class ScopedOptionKeyProbe : Seam<OptionKeyProbe>::Scoped
{
public:
    explicit ScopedOptionKeyProbe(OptionKeyProbe probe);
};

} // namespace ControlHeightChecks
