// The program's entry point: everything else starts in WinMain.
#include "app/win_main.h"

int main(int argc, char **argv)
{
    return WinMain(argc, argv);
}
