// The program's entry point and its arguments.
#pragma once

// The program's arguments as main received them. Set by WinMain; read
// by AppMain to choose the scene file.
extern int ProgramArgCount;
extern char **ProgramArgs;

// Entry point, called by main: makes the hidden window and the back
// buffer, then runs AppMain (which never returns). Returns 0 only when the
// back buffer cannot be made, after the "ERROR" box; 1 without a display.
int WinMain(int argc, char **argv);
