// The program's command line:
// vorl [--zoom N] [--desktop] [--help] [--version] [--] [FILE]
#pragma once
#include <cstdio>

// What the command line asked for. Set once by ParseCommandLine before
// WinMain; read by ApplyDesktopStart and StartUp; lives to exit.
struct CommandLineRecord {
    int zoom;              // 1-8; 0 when not given: the largest that fits
    int desktop;           // 1: started from the desktop (app/start/data_folder.h)
    int fileCount;         // arguments that are not options
    const char *fileName;  // the first of them, null when there is none
};
extern CommandLineRecord CommandLine;

enum {
    CommandLineRun = -1,  // go on and start the program
    CommandLineExitOk = 0,
    CommandLineExitUsage = 2
};

// Decodes the arguments (argv[0] is the program) into CommandLine. Options
// come anywhere before "--"; after it every argument is a file name, so
// that a file named like an option can be opened. "--help" and "--version"
// print to out; an unknown option, a missing or bad value prints the
// usage to err. Returns CommandLineRun, or the code to exit with.
int ParseCommandLine(int argc, char **argv, FILE *out, FILE *err);
