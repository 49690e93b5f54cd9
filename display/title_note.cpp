// Notes in the window title. A note expires on the frame or the hold turn
// after its time, measured on the pump's tick, which every pump and wait
// renews; it goes up at the clock's tick, which may be ahead of the pump's.
#include "display/title_note.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "display/messages.h"
#include "display/platform.h"
#include "display/text.h"
#include "display/window.h"
#include "res/resources.h"

TitleNoteRecord TitleNote;

// "Vorl", then the note or else the state after a dash.
static void ShowTitle()
{
    char title[TitleTextSize + TextBufferSize + 4];
    const char *extra = TitleNote.note[0] ? TitleNote.note : TitleNote.state;
    if (extra[0])
        snprintf(title, sizeof title, "%s - %s", LoadText(TextTitle), extra);
    else
        snprintf(title, sizeof title, "%s", LoadText(TextTitle));
    SetWindowTitle(title);
}

void ShowTitleNote(const char *text)
{
    ShowTitleNoteFor(text, TitleNoteMs);
}

void ShowTitleNoteFor(const char *text, uint32_t ms)
{
    snprintf(TitleNote.note, sizeof TitleNote.note, "%s", text);
    // A note put up before the first pump (at start) still lasts its time.
    TitleNote.noteTick = SysTicks();
    TitleNote.noteMs = ms;
    ShowTitle();
}

void ShowSavedNote(const char *path)
{
    const char *slash = strrchr(path, '/');
    char note[TitleTextSize];
    snprintf(note, sizeof note, "saved %.100s", slash && slash[1] ? slash + 1 : path);
    ShowTitleNote(note);
}

void ShowFailureNote(const char *what)
{
    char note[TitleTextSize];
    snprintf(note, sizeof note, "%s: %s", what, strerror(errno ? errno : EIO));
    fprintf(stderr, "vorl: %s\n", note);
    ShowTitleNote(note);
}

void SetTitleState(const char *text)
{
    snprintf(TitleNote.state, sizeof TitleNote.state, "%s", text);
    ShowTitle();
}

void ExpireTitleNote()
{
    // A signed difference: the tick count wraps at 2^32, and the pump's
    // tick may still lag behind the note's.
    int32_t shown = (int32_t)(Pump.pumpTick - TitleNote.noteTick);
    if (TitleNote.note[0] == 0 || shown < (int32_t)TitleNote.noteMs)
        return;
    TitleNote.note[0] = 0;
    ShowTitle();
}

void ResetTitleNote()
{
    TitleNote = TitleNoteRecord();
}
