// The program's entry point. Stands in until the scenes that start-up
// loads are on main; the window layer itself is in place.
#include "display/window.h"

int WinMain(int argc, char **argv)
{
    ProgramArgCount = argc;
    ProgramArgs = argv;
    return 0;
}
