// The data folder of a desktop start: where it is, making it, entering it.
#include "app/start/data_folder.h"
#include "app/start/command_line.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

enum { FolderNameSize = PATH_MAX };

// The absolute name of the file a desktop start opens, which
// ApplyDesktopStart returns: the current folder (at most PATH_MAX) and
// the name. Set once at start-up; lives to exit.
static char DesktopFileName[2 * PATH_MAX];

DesktopStartRecord DesktopStart;


static bool IsAbsolute(const char *name)
{
    return name != nullptr && name[0] == '/';
}

// Why no data folder could be named, truly: a variable too long for a
// folder name is not a missing one.
static const char *DataFolderNameProblem()
{
    const char *data = getenv("XDG_DATA_HOME");
    if (IsAbsolute(data))
        return "XDG_DATA_HOME is too long for a folder name";
    const char *home = getenv("HOME");
    if (IsAbsolute(home))
        return "HOME is too long for a folder name";
    return "neither XDG_DATA_HOME nor HOME names a folder";
}

bool DataFolderName(char *buffer, size_t size)
{
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    const char *data = getenv("XDG_DATA_HOME");
    int length;
    if (IsAbsolute(data)) {
        length = snprintf(buffer, size, "%s/vorl", data);
    } else {
        const char *home = getenv("HOME");
        if (!IsAbsolute(home))
            return false;
        length = snprintf(buffer, size, "%s/.local/share/vorl", home);
    }
    return length > 0 && (size_t)length < size;
}

bool AbsoluteName(const char *name, char *buffer, size_t size)
{
    int length;
    if (IsAbsolute(name)) {
        length = snprintf(buffer, size, "%s", name);
    } else {
        std::error_code error;
        fs::path current = fs::current_path(error);
        if (error)
            return false;
        length = snprintf(buffer, size, "%s/%s", current.c_str(), name);
    }
    return length >= 0 && (size_t)length < size;
}

// Makes folder and its missing parents, each readable by the user alone.
static bool MakeFolders(const fs::path &folder, std::error_code &error)
{
    if (fs::is_directory(folder, error))
        return true;
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !MakeFolders(folder.parent_path(), error))
        return false;
    if (!fs::create_directory(folder, error))
        return !error;  // made meanwhile by someone else
    fs::permissions(folder, fs::perms::owner_all, error);
    return !error;
}

bool EnterDataFolder()
{
    char folder[FolderNameSize];
    if (!DataFolderName(folder, sizeof folder)) {
        snprintf(DesktopStart.problem, sizeof DesktopStart.problem, "%s", DataFolderNameProblem());
        fprintf(stderr, "vorl: %s; no data folder\n", DesktopStart.problem);
        return false;
    }
    std::error_code error;
    if (MakeFolders(folder, error))
        fs::current_path(folder, error);
    if (error) {
        snprintf(DesktopStart.problem, sizeof DesktopStart.problem, "the data folder %s cannot be used (%s)",
                 folder, error.message().c_str());
        fprintf(stderr, "vorl: %s\n", DesktopStart.problem);
        return false;
    }
    return true;
}

const char *ApplyDesktopStart()
{
    // Only a single file is ever opened; with more arguments none is.
    const char *fileName = CommandLine.fileCount == 1 ? CommandLine.fileName : nullptr;
    if (!CommandLine.desktop)
        return fileName;
    if (fileName != nullptr && fileName[0] != '\0') {
        // Without its full name the file is opened where it is, from the
        // current folder: a name too long for that is refused when the
        // scene file is chosen (the folder is at most PATH_MAX long).
        if (!AbsoluteName(fileName, DesktopFileName, sizeof DesktopFileName))
            return fileName;
        fileName = DesktopFileName;
    }
    // Without the data folder, "Default.vorl" has no place: the current
    // folder is any folder the desktop chose.
    if (!EnterDataFolder() && fileName)
        DesktopStart.problem[0] = 0;
    return fileName;
}
