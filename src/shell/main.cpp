#include "shell/ProgramMain.h"
#include "shell/ProgramSeams.h"

int main(int argc, char** argv)
{
    InstallProgramSeams();
    return ProgramMain(argc, argv);
}
