#pragma once

// The program: the application, the application object and the event loop, with the entry points of
// Shell::Hooks() and the seams as the caller installed them. Answers the process's exit code.
int ProgramMain(int argc, char** argv);
