// The scene code reads fixed names from the current directory, so each
// fuzz target works in a folder of its own, made once per process. The
// target goes into it for each input and back out afterwards, so that
// libFuzzer's relative corpus paths and crash files stay where they were.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "paint/draw.h"
#include "display/headless/headless.h"
#include "scene/colors.h"
#include "sim/motion_rules.h"

enum { FuzzMaxNames = 4 };

// The folder, the way back and the names written into the folder; kept
// for the whole process, the folder removed at its end.
static char FuzzFolder[64];
static int FuzzReturnFolder = -1;
static const char *FuzzNames[FuzzMaxNames];
static int FuzzNameCount;

inline void RemoveFuzzFolder()
{
    if (chdir(FuzzFolder) == 0) {
        for (int i = 0; i < FuzzNameCount; i++)
            unlink(FuzzNames[i]);
    }
    if (FuzzReturnFolder >= 0 && fchdir(FuzzReturnFolder) == 0)
        rmdir(FuzzFolder);
}

// The first time: makes the folder and gives the program its start state.
// Every time: goes into the folder. Aborts when there is none to work in.
inline void EnterFuzzFolder()
{
    if (FuzzReturnFolder < 0) {
        FuzzReturnFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // In memory where there is such a folder: every input is a file.
        snprintf(FuzzFolder, sizeof FuzzFolder, "/dev/shm/vorl-fuzz-XXXXXX");
        if (!mkdtemp(FuzzFolder)) {
            snprintf(FuzzFolder, sizeof FuzzFolder, "/tmp/vorl-fuzz-XXXXXX");
            if (!mkdtemp(FuzzFolder))
                abort();
        }
        if (FuzzReturnFolder < 0)
            abort();
        atexit(RemoveFuzzFolder);
        HeadlessReset();
        SetDrawOnWindow(0);
        BuildMotionRules();
    }
    if (chdir(FuzzFolder) != 0)
        abort();
}

inline void LeaveFuzzFolder()
{
    if (fchdir(FuzzReturnFolder) != 0)
        abort();
}

// Replaces a file of the folder with the bytes.
inline void WriteFuzzFile(const char *name, const uint8_t *data, size_t size)
{
    bool known = false;
    for (int i = 0; i < FuzzNameCount; i++)
        known = known || strcmp(FuzzNames[i], name) == 0;
    if (!known && FuzzNameCount < FuzzMaxNames)
        FuzzNames[FuzzNameCount++] = name;
    FILE *file = fopen(name, "wb");
    if (!file)
        abort();
    if (size > 0 && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}
