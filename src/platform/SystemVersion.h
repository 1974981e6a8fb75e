#pragma once

// The system version code the program sees: a fixed 10.7 (0x1070). It is supported, the 10.7 paths are on, and the
// security-scoped bookmark gate (0x1073) stays off.
namespace SystemVersion {

constexpr int kCode = 0x1070;

} // namespace SystemVersion
