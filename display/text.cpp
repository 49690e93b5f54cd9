// LoadText: a text of the string table in one shared buffer.
#include "display/text.h"
#include "res/resources.h"
#include <cstring>

// The one text buffer. Overwritten by every LoadText; lives for the run.
static char TextBuffer[TextBufferSize];

const char *LoadText(int id)
{
    TextBuffer[0] = '\0';
    for (int i = 0; i < StringTableCount; i++) {
        if (StringTable[i].id != id)
            continue;
        size_t length = strlen(StringTable[i].text);
        if (length > TextBufferSize - 1)
            length = TextBufferSize - 1;
        memcpy(TextBuffer, StringTable[i].text, length);
        TextBuffer[length] = '\0';
        break;
    }
    return TextBuffer;
}
