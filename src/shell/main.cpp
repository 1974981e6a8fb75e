#include "shell/ProgramSeams.h"
#include "shell/ProgramMain.h"

int main(int argc, char** argv)
{
    InstallProgramSeams();
    return ProgramMain(argc, argv);
}
