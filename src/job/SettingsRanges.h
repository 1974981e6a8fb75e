#pragma once

#include "job/TWSettings.h"

// The range each number of a preset is used within: the range of the control that edits it. A preset keeps any
// number it was given (a hand-edited or damaged preference file may hold any Int32), and writes it back unchanged;
// where a number is used, it is taken within its range: the controls show it there, and the adjustments compute
// with it there, so that what the controls show is what a run does and no arithmetic overflows. A value the settings
// give a meaning of its own is read as that meaning first: a scale side of -1 is "not given" and stays -1 (the scale
// step leaves that side alone); an angle of 360 or more is 0, as the angle field takes it, and an angle below 0 is
// the same turn within 0..359. The pop-up menus' codes are not numbers: each keeps its own rule for a code it does
// not know.
namespace SettingsRanges {

// The record with every ranged number read for its own meaning, then brought into its range; the other fields as
// they are. Every value a control can give stays as it is.
TWSettings Bounded(const TWSettings& settings);

} // namespace SettingsRanges
