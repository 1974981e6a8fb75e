/*
 * Runs ProgramMain while the seams object lives, and returns its result.
 */
#include "shell/ProgramMain.h"
#include "shell/ProgramSeams.h"

int main(int argc, char** argv)
{
    const ProgramSeams seams;
    return ProgramMain(argc, argv);
}
