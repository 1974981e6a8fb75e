#pragma once

// Installs the program's real part into every seam the windows and services go through (panels, message boxes,
// beep, keyboard access, file icons, update and notice windows) and fills the shell's entry points with the windows
// built above it. Called by main before the program runs, and by tests that need the program's own wiring: they
// replace parts after it.
void InstallProgramSeams();
