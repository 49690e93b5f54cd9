// Started from the desktop (the menu, or a file opened in a file manager)
// the program works in a data folder of its own, so that "Default.vorl",
// "init.txt", "bg.raw", "bg.pal" and its pictures do not land in whatever
// folder the desktop starts programs in (usually the home folder).
// Started from a terminal it keeps using the current folder.
#pragma once
#include <climits>
#include <cstddef>

// Writes the data folder's name into buffer: "$XDG_DATA_HOME/vorl", or
// "$HOME/.local/share/vorl" when XDG_DATA_HOME is unset, empty or not an
// absolute name. Returns false when neither variable names an absolute
// folder or the name does not fit.
bool DataFolderName(char *buffer, size_t size);

// Writes name as an absolute name (the current folder before it) into
// buffer; an absolute name is copied as it is. Returns false when it does
// not fit or the current folder is unknown.
bool AbsoluteName(const char *name, char *buffer, size_t size);

// What a desktop start could not do. Empty at start; set by
// ApplyDesktopStart; lives to exit.
struct DesktopStartRecord {
    char problem[PATH_MAX + 128];  // why there is no place for the scene file
};
extern DesktopStartRecord DesktopStart;

// Makes the data folder when missing (with any missing parents, readable
// by the user alone) and makes it the current folder. Returns false, after
// a line on standard error and with the reason in DesktopStart.problem,
// when it cannot; the current folder is then unchanged.
bool EnterDataFolder();

// The start-up hook, after ParseCommandLine: with "--desktop", a single
// file name is made absolute, so that it keeps naming the same file, and
// the data folder becomes the current one. Returns the scene file name to
// open: the single file name of the command line, or null for none (no
// file name, or more than one: "Default.vorl" in the data folder). A name
// whose absolute name cannot be made is returned as it is, and the folder
// stays. When no file is named and the data folder cannot be used,
// DesktopStart.problem says why: there is no place for "Default.vorl".
const char *ApplyDesktopStart();
