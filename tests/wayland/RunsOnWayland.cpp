// Every case of this executable shows its windows on a compositor, run by CTest or whole: the test main starts a
// headless weston for the process when its platform is Wayland, and this sets the platform before the main runs.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kOnWayland = [] { return ::setenv("QT_QPA_PLATFORM", "wayland", 1) == 0; }();

} // namespace
