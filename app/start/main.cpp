// The program's entry point: the command line, then everything else starts
// in WinMain.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "app/start/command_line.h"
#include "app/start/data_folder.h"
#include "app/start/win_main.h"

int main(int argc, char **argv)
{
    int exitCode = ParseCommandLine(argc, argv, stdout, stderr);
    // The answer of --help or --version that did not arrive whole (a full
    // disk) is a failure, not a silent success.
    if (exitCode == CommandLineExitOk && (fflush(stdout) != 0 || ferror(stdout))) {
        fprintf(stderr, "vorl: standard output: %s\n", strerror(errno));
        return 1;
    }
    if (exitCode != CommandLineRun)
        return exitCode;
    // WinMain and the choice of the scene file see the program and the
    // file name alone: ChooseSceneFile takes a single one as the scene file.
    const char *fileName = ApplyDesktopStart();
    char *fileArgs[2] = {argv[0], const_cast<char *>(fileName)};
    return WinMain(fileName != nullptr ? 2 : 1, fileArgs);
}
