// The program's entry point: the command line, then everything else starts
// in WinMain.
#include "app/command_line.h"
#include "display/window.h"

int main(int argc, char **argv)
{
    int exitCode = ParseCommandLine(argc, argv, stdout, stderr);
    if (exitCode != CommandLineRun)
        return exitCode;
    // WinMain and the choice of the scene file see the program and the
    // file names alone: exactly one names the scene file, as before.
    char *fileArgs[2] = {argv[0], const_cast<char *>(CommandLine.fileName)};
    return WinMain(CommandLine.fileCount == 1 ? 2 : 1, fileArgs);
}
