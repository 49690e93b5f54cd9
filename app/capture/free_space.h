// How much room is left on a disk, so that a recording never takes the
// room a scene save needs.
#pragma once
#include <cstdint>
#include <cstdio>

// The bytes this user may still write on the file system that holds the
// open file, or the folder; UINT64_MAX when the system does not say.
uint64_t FreeBytesOfFile(FILE *file);
uint64_t FreeBytesInFolder(const char *folder);
