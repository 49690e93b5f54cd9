// Placeholder until the window lands.
#include "display/window.h"

int WinMain(int, char **)
{
    return 0;
}
