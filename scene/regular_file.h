// Opening the files the program reads (scene files, "init.txt", "bg.raw",
// "bg.pal"): regular files only, and never a wait on the way.
#pragma once
#include <cstddef>
#include <cstdio>

// Opens name for reading with the stdio mode given ("r" or "rb") when it
// is a regular file, or a symbolic link to one. The open itself cannot
// block: a FIFO without a writer or a device would hang the program or
// never end, so they are refused like a missing file, and so is a
// folder. Returns nullptr on refusal, with a short reason in reason
// (reasonSize bytes; reason may be nullptr).
FILE *OpenRegularFile(const char *name, const char *mode, char *reason, size_t reasonSize);
