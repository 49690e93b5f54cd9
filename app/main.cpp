// The program's entry point: everything else starts in WinMain.
#include "app/data_folder.h"
#include "app/win_main.h"

int main(int argc, char **argv)
{
    UseDesktopStart(&argc, argv);
    return WinMain(argc, argv);
}
