#include <cstdio>

// The application shell arrives with the window work; until then the program only says so.
int main()
{
    std::puts("Tarnwick 2: the engine libraries are built; the program's window is not built yet.");
    return 0;
}
