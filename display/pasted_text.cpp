// The one pasted text, named by a handle as the drop's list is.
#include "display/pasted_text.h"
#include <cstring>

// Replaced by each PastedTextStore, wiped by PastedTextFinish; the program
// finishes every text it is handed. Only the pages written cost memory.
static struct {
    uint32_t handle;      // 0 when nothing is kept
    uint32_t lastHandle;  // handles count up so that a stale one never matches
    size_t length;
    bool tooLong;
    char text[PastedTextMaxSize];
} Pasted;

uint32_t PastedTextMakeRoom(size_t length, char **room)
{
    Pasted.lastHandle++;
    if (Pasted.lastHandle == 0)
        Pasted.lastHandle = 1;
    Pasted.handle = Pasted.lastHandle;
    Pasted.length = length;
    Pasted.tooLong = length > sizeof Pasted.text;
    *room = Pasted.tooLong ? nullptr : Pasted.text;
    return Pasted.handle;
}

uint32_t PastedTextStore(const char *text, size_t length)
{
    char *room = nullptr;
    uint32_t handle = PastedTextMakeRoom(length, &room);
    if (room && length > 0)
        memcpy(room, text, length);
    return handle;
}

const char *PastedText(uint32_t handle, size_t *length)
{
    bool current = handle != 0 && handle == Pasted.handle;
    *length = current ? Pasted.length : 0;
    return current && !Pasted.tooLong ? Pasted.text : nullptr;
}

void PastedTextFinish(uint32_t handle)
{
    if (handle != 0 && handle == Pasted.handle) {
        Pasted.handle = 0;
        Pasted.length = 0;
    }
}
