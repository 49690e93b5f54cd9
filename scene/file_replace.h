// Replacing a file without ever leaving it half written.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes the bytes to a new file in the same folder as name, flushes them
// to the disk and renames the new file over name. A symbolic link is
// followed: the file it points to is replaced and the link stays. Only a
// regular file is replaced; one the caller may not write, or that has no
// write permission at all, is refused. The new file keeps the old one's
// owner, group and permissions as far as the process may set them.
// The new file has no name until it is whole where the file system allows;
// otherwise it is named ".vorl-PID-N.tmp" from the start. Either way it is
// locked (flock) until it is in place, and renamed from such a name, so a
// kill can leave it behind: while it is written in the named way, or
// between its naming and the rename in the unnamed one. Every save removes
// the leftovers beside its file: names of exactly that pattern that are
// regular files of this user, a minute old and locked by nobody.
// Returns 1 on success. On failure returns 0, removes the new file,
// leaves name exactly as it was and puts a short reason into reason
// (reasonSize bytes).
int ReplaceFile(const char *name, const uint8_t *data, size_t length,
                char *reason, size_t reasonSize);

// ReplaceFile for every file but the scene: refused, with name as it was,
// when the disk would keep less than SceneRoomReserve free after the
// write (scene/free_space.h), so that the scene can always be saved.
int ReplaceFileKeepingRoom(const char *name, const uint8_t *data, size_t length,
                           char *reason, size_t reasonSize);

// On (the start): the new file starts without a name where the file system
// allows. Off: always the named way; for the tests of that way.
void AllowUnnamedTemporaries(bool allow);
