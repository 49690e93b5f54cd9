// Replacing a file without ever leaving it half written.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes the bytes to a new file in the same folder as name, flushes them
// to the disk and renames the new file over name. A symbolic link is
// followed: the file it points to is replaced and the link stays. A file
// the caller may not write is refused. Returns 1 on success.
// On failure returns 0, removes the new file, leaves name exactly as it
// was and puts a short reason into reason (reasonSize bytes).
int ReplaceFile(const char *name, const uint8_t *data, size_t length,
                char *reason, size_t reasonSize);
