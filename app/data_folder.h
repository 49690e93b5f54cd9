// Started from the desktop (the menu, or a file opened in a file manager)
// the program works in a data folder of its own, so that "Default.vorl",
// "init.txt", "bg.raw", "bg.pal" and its pictures do not land in whatever
// folder the desktop starts programs in (usually the home folder).
// Started from a terminal it keeps using the current folder.
#pragma once
#include <cstddef>

// The option the desktop entry passes before the file it opens.
#define DESKTOP_OPTION "--desktop"

// Writes the data folder's name into buffer: "$XDG_DATA_HOME/vorl", or
// "$HOME/.local/share/vorl" when XDG_DATA_HOME is unset, empty or not an
// absolute name. Returns false when neither variable names an absolute
// folder or the name does not fit.
bool DataFolderName(char *buffer, size_t size);

// Writes name as an absolute name (the current folder before it) into
// buffer; an absolute name is copied as it is. Returns false when it does
// not fit or the current folder is unknown.
bool AbsoluteName(const char *name, char *buffer, size_t size);

// Makes the data folder when missing (with any missing parents, readable
// by the user alone) and makes it the current folder. Returns false, after
// a line on standard error, when it cannot; the current folder is then
// unchanged.
bool EnterDataFolder();

// The start-up hook: when argv[1] is DESKTOP_OPTION, takes it out of the
// arguments (*argc goes down by one), turns a single file name after it
// into an absolute name, so that it keeps naming the same file, and enters
// the data folder. Otherwise changes nothing. A file name whose absolute
// name does not fit is dropped with a line on standard error, so the
// program falls back to "Default.vorl" in the data folder.
void UseDesktopStart(int *argc, char **argv);
