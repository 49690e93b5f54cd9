// The command line, decoded from one table of options; the usage is
// printed from the same table.
#include "app/start/command_line.h"
#include <cstring>
#include "display/zoom.h"
#include "res/resources.h"
#include "scene/scene_file.h"

CommandLineRecord CommandLine;

// An option's action: CommandLineRun to go on, else the exit code. A value
// it refuses is a usage error (CommandLineExitUsage, nothing printed: the
// parser prints the usage).
typedef int (*OptionAction)(const char *value, FILE *out);

struct OptionRecord {
    const char *name;
    const char *valueName;  // null: the option takes no value
    const char *help;
    OptionAction action;
};

static int TakeZoom(const char *value, FILE *)
{
    // One digit: a strict reading, so "2x", "02" or "+2" are refused.
    if (strlen(value) != 1 || value[0] < '0' + ZoomMin || value[0] > '0' + ZoomMax)
        return CommandLineExitUsage;
    CommandLine.zoom = value[0] - '0';
    return CommandLineRun;
}

static int TakeDesktop(const char *, FILE *)
{
    CommandLine.desktop = 1;
    return CommandLineRun;
}

static int PrintHelp(const char *, FILE *out);

static int PrintVersion(const char *, FILE *out)
{
    fprintf(out, "vorl %s\n", PROGRAM_VERSION);
    return CommandLineExitOk;
}

static const OptionRecord Options[] = {
    {"--zoom", "N", "show each cell as N x N pixels, N = 1-8 (default: the largest that fits the screen)",
     TakeZoom},
    {"--desktop", nullptr, "work in the data folder, as when started from the desktop menu", TakeDesktop},
    {"--help", nullptr, "print this help and exit", PrintHelp},
    {"--version", nullptr, "print the version and exit", PrintVersion},
};

static void PrintUsage(FILE *to)
{
    fprintf(to, "usage: vorl");
    for (const OptionRecord &option : Options)
        fprintf(to, option.valueName ? " [%s %s]" : " [%s]", option.name, option.valueName);
    fprintf(to, " [--] [FILE]\n");
}

static int PrintHelp(const char *, FILE *out)
{
    PrintUsage(out);
    fprintf(out, "Plays the scene in FILE (default %s) and saves it there on closing.\n",
            DEFAULT_SCENE_FILE_NAME);
    for (const OptionRecord &option : Options) {
        char head[32];
        snprintf(head, sizeof head, option.valueName ? "%s %s" : "%s", option.name, option.valueName);
        fprintf(out, "  %-12s %s\n", head, option.help);
    }
    fprintf(out, "  %-12s %s\n", "--", "end of options: the next argument is the file");
    return CommandLineExitOk;
}

static int UsageError(FILE *err, const char *what, const char *argument)
{
    fprintf(err, "vorl: %s: %s\n", what, argument);
    PrintUsage(err);
    return CommandLineExitUsage;
}

// The option that argument names, as "--name" or "--name=value"; null if
// none. *value points after the "=", or is null.
static const OptionRecord *FindOption(const char *argument, const char **value)
{
    *value = nullptr;
    for (const OptionRecord &option : Options) {
        size_t length = strlen(option.name);
        if (strncmp(argument, option.name, length) != 0)
            continue;
        if (argument[length] == '\0')
            return &option;
        if (argument[length] == '=') {
            *value = argument + length + 1;
            return &option;
        }
    }
    return nullptr;
}

int ParseCommandLine(int argc, char **argv, FILE *out, FILE *err)
{
    CommandLine = CommandLineRecord();
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const char *argument = argv[i];
        // A lone "-" is a name, as nothing here reads standard input.
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            if (CommandLine.fileCount++ == 0)
                CommandLine.fileName = argument;
            continue;
        }
        if (strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        const char *value;
        const OptionRecord *option = FindOption(argument, &value);
        if (!option)
            return UsageError(err, "unknown option", argument);
        if (option->valueName && !value) {
            if (i + 1 >= argc)
                return UsageError(err, "missing value of", argument);
            value = argv[++i];
        }
        if (!option->valueName && value)
            return UsageError(err, "no value is taken by", option->name);
        int result = option->action(value ? value : "", out);
        if (result == CommandLineExitUsage) {
            char what[64];
            snprintf(what, sizeof what, "bad value of %s", option->name);
            return UsageError(err, what, value ? value : "");
        }
        if (result != CommandLineRun)
            return result;
    }
    return CommandLineRun;
}
