// The data folder of a desktop start: where it is, making it, entering it.
#include "app/start/data_folder.h"
#include "app/start/command_line.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The absolute name of the file a desktop start opens, which
// ApplyDesktopStart returns. Set once at start-up; lives to exit.
static char DesktopFileName[4096];

static bool IsAbsolute(const char *name)
{
    return name != nullptr && name[0] == '/';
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
    char folder[4096];
    if (!DataFolderName(folder, sizeof folder)) {
        fprintf(stderr, "vorl: neither XDG_DATA_HOME nor HOME names a folder; "
                        "working in the current folder\n");
        return false;
    }
    std::error_code error;
    if (MakeFolders(folder, error))
        fs::current_path(folder, error);
    if (error) {
        fprintf(stderr, "vorl: cannot use %s (%s); working in the current folder\n",
                folder, error.message().c_str());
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
        if (AbsoluteName(fileName, DesktopFileName, sizeof DesktopFileName)) {
            fileName = DesktopFileName;
        } else {
            fprintf(stderr, "vorl: the full name of the file to open is longer than %d "
                            "characters; not opening it\n", (int)sizeof DesktopFileName - 1);
            fileName = nullptr;
        }
    }
    EnterDataFolder();
    return fileName;
}
