// Notes in the window title. Time is the pump's tick, which every pump and
// wait renews, so a note expires on the frame or the hold turn after its
// two seconds.
#include "display/title_note.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "display/messages.h"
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
    snprintf(TitleNote.note, sizeof TitleNote.note, "%s", text);
    TitleNote.noteTick = Pump.pumpTick;
    ShowTitle();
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
    // Unsigned difference: the tick count wraps at 2^32.
    if (TitleNote.note[0] == 0 || Pump.pumpTick - TitleNote.noteTick < (uint32_t)TitleNoteMs)
        return;
    TitleNote.note[0] = 0;
    ShowTitle();
}

void ResetTitleNote()
{
    TitleNote = TitleNoteRecord();
}
