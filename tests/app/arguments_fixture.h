// Arguments as main receives them, for the tests of the command line.
#pragma once
#include <string>
#include <vector>

// The program's name, the given arguments and the closing null pointer.
// The pointers point into arguments, which must outlive the result.
inline std::vector<char *> ProgramArguments(std::vector<std::string> &arguments)
{
    static char program[] = "vorl";
    std::vector<char *> argv{program};
    for (std::string &argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    return argv;
}
