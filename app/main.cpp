// The program's entry point: everything else starts in WinMain.
#include "display/window.h"

int main(int argc, char **argv)
{
    return WinMain(argc, argv);
}
