// Dropped files: the decoded list of the last drop, named by a handle, and
// the decoding of what desktops send.
#include "display/drop.h"
#include <cstring>
#include <strings.h>

// The one stored drop. Replaced by each DropStoreFiles, wiped by
// DropFinish; the program finishes every drop in its WM_DROPFILES handler.
static struct {
    uint32_t handle;      // 0 when nothing is stored
    uint32_t lastHandle;  // handles count up so that a stale one never matches
    char paths[DropListSize];
} Drop;

// Start and length of name index of the stored list; false when absent.
static bool FindName(int index, const char **start, int *length)
{
    int seen = 0;
    const char *p = Drop.paths;
    while (*p) {
        const char *end = strchr(p, '\n');
        int n = end ? (int)(end - p) : (int)strlen(p);
        if (n > 0) {
            if (seen == index) {
                *start = p;
                *length = n;
                return true;
            }
            seen++;
        }
        if (!end)
            break;
        p = end + 1;
    }
    return false;
}

uint32_t DropStoreFiles(const char *paths)
{
    size_t length = paths ? strlen(paths) : 0;
    if (length == 0 || length >= sizeof Drop.paths)
        return 0;
    memcpy(Drop.paths, paths, length + 1);
    const char *start;
    int nameLength;
    if (!FindName(0, &start, &nameLength)) {
        Drop.handle = 0;
        return 0;
    }
    Drop.lastHandle++;
    if (Drop.lastHandle == 0)
        Drop.lastHandle = 1;
    Drop.handle = Drop.lastHandle;
    return Drop.handle;
}

int DropFileCount(uint32_t drop)
{
    if (drop == 0 || drop != Drop.handle)
        return 0;
    int count = 0;
    const char *start;
    int length;
    while (FindName(count, &start, &length))
        count++;
    return count;
}

int DropFileName(uint32_t drop, int index, char *buffer, int bufferSize)
{
    if (buffer && bufferSize > 0)
        buffer[0] = 0;
    const char *start;
    int length;
    if (drop == 0 || drop != Drop.handle || index < 0 || !FindName(index, &start, &length))
        return -1;
    if (buffer && length < bufferSize) {
        memcpy(buffer, start, (size_t)length);
        buffer[length] = 0;
    }
    return length;
}

void DropFinish(uint32_t drop)
{
    if (drop != 0 && drop == Drop.handle) {
        Drop.handle = 0;
        Drop.paths[0] = 0;
    }
}

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static const char FileScheme[] = "file:";
static const char LocalHost[] = "localhost";

static bool IsLocalHost(const char *host, int length)
{
    return length == 0 || (length == (int)sizeof LocalHost - 1 && strncasecmp(host, LocalHost, (size_t)length) == 0);
}
enum { FileSchemeLength = sizeof FileScheme - 1 };

// Decodes one line (a file URI or a plain path) into name, writing at
// most capacity bytes and no terminator. Returns the name's length,
// capacity + 1 when it does not fit, or -1 when the line names no usable
// path: empty, a comment, a file on another host, or escapes that decode to a line break or a zero
// byte, which no name in a line list can hold.
static int DecodeLine(const char *line, int length, char *name, int capacity)
{
    if (length == 0 || line[0] == '#')
        return -1;
    bool uri = length >= FileSchemeLength && strncmp(line, FileScheme, FileSchemeLength) == 0;
    int i = 0;
    if (uri) {
        i = FileSchemeLength;
        // "file://host/path": only an empty host or "localhost" names a
        // file here; the same path on another host is another file.
        if (i + 1 < length && line[i] == '/' && line[i + 1] == '/') {
            i += 2;
            int host = i;
            while (i < length && line[i] != '/')
                i++;
            if (!IsLocalHost(line + host, i - host))
                return -1;
        }
    }
    int n = 0;
    while (i < length) {
        char c = line[i];
        if (uri && c == '%' && i + 2 < length && HexValue(line[i + 1]) >= 0 &&
            HexValue(line[i + 2]) >= 0) {
            c = (char)(HexValue(line[i + 1]) * 16 + HexValue(line[i + 2]));
            i += 3;
            if (c == 0 || c == '\n' || c == '\r')
                return -1;
        } else {
            i++;
        }
        if (n >= capacity)
            return capacity + 1;
        name[n++] = c;
    }
    return n > 0 ? n : -1;
}

bool DecodeDroppedText(const char *text, char *out, int outSize)
{
    if (!out || outSize <= 0)
        return false;
    out[0] = 0;
    if (!text)
        return true;
    int used = 0;
    const char *p = text;
    while (*p) {
        const char *end = strchr(p, '\n');
        int length = end ? (int)(end - p) : (int)strlen(p);
        const char *next = end ? end + 1 : p + length;
        if (length > 0 && p[length - 1] == '\r')
            length--;
        int capacity = outSize - used - 2;  // room for the line break and the zero
        int n = DecodeLine(p, length, out + used, capacity < 0 ? 0 : capacity);
        if (n > capacity) {
            out[0] = 0;
            return false;
        }
        if (n > 0) {
            used += n;
            out[used++] = '\n';
        }
        out[used] = 0;
        p = next;
    }
    return true;
}
