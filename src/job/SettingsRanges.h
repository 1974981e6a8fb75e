#pragma once

#include "job/TWSettings.h"

// The range each number of a preset is used within: the range of the control that edits it. A preset keeps any
// number it was given (a hand-edited or damaged preference file may hold any Int32), and writes it back unchanged;
// where a number is used, it is taken within its range: the controls show it there, and the adjustments compute
// with it there, so that what the controls show is what a run does and no arithmetic overflows. The pop-up menus'
// codes are not numbers: each keeps its own rule for a code it does not know.
namespace SettingsRanges {

// The record with every ranged number brought into its range; the other fields as they are.
TWSettings Bounded(const TWSettings& settings);

} // namespace SettingsRanges
