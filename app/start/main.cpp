// The program's entry point: the command line, then everything else starts
// in WinMain.
#include "app/start/command_line.h"
#include "app/start/data_folder.h"
#include "app/start/win_main.h"

int main(int argc, char **argv)
{
    int exitCode = ParseCommandLine(argc, argv, stdout, stderr);
    if (exitCode != CommandLineRun)
        return exitCode;
    // WinMain and the choice of the scene file see the program and the
    // file name alone: ChooseSceneFile takes a single one as the scene file.
    const char *fileName = ApplyDesktopStart();
    char *fileArgs[2] = {argv[0], const_cast<char *>(fileName)};
    return WinMain(fileName != nullptr ? 2 : 1, fileArgs);
}
