// Notes in the window title. A note expires on the frame or the hold turn
// after its time, measured on the pump's tick, which every pump and wait
// renews; it goes up at the clock's tick, which may be ahead of the pump's.
#include "display/title_note.h"
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "display/messages.h"
#include "display/platform.h"
#include "display/text.h"
#include "display/window.h"
#include "res/resources.h"

TitleNoteRecord TitleNote;

// The field's note follows the title's. A change the title brings
// repaints the window, so that a note that goes up or down while the sand
// is stopped shows too; repaint false leaves it to the present that
// follows.
static void ShowFieldNote(bool repaint)
{
    const char *text = TitleNote.note[0] ? TitleNote.note : TitleNote.state[0] ? TitleNote.state : TitleNote.fieldState;
    char shown[TitleTextSize];
    snprintf(shown, sizeof shown, "%s", text);
    shown[0] = (char)toupper((unsigned char)shown[0]);
    if (strcmp(shown, TitleNote.shownOnField) == 0)
        return;
    memcpy(TitleNote.shownOnField, shown, sizeof shown);
    // A present already due shows the note too.
    if (repaint && !WindowState.fieldChanged)
        SysInvalidate();
}

const char *FieldNoteText()
{
    return TitleNote.shownOnField;
}

// "Vorl", then the note, else the state, else the field's state after a
// dash: a window paused in the background says so in the task bar too.
static void ShowTitle()
{
    ShowFieldNote(true);
    char title[TitleTextSize + TextBufferSize + 4];
    const char *extra = TitleNote.note[0] ? TitleNote.note : TitleNote.state[0] ? TitleNote.state : TitleNote.fieldState;
    if (extra[0])
        snprintf(title, sizeof title, "%s - %s", LoadText(TextTitle), extra);
    else
        snprintf(title, sizeof title, "%s", LoadText(TextTitle));
    SetWindowTitle(title);
}

uint32_t NoteMsFor(const char *text)
{
    size_t length = strlen(text);
    size_t most = (NoteMaxMs - NoteMinMs) / NoteMsPerCharacter;
    return NoteMinMs + (uint32_t)(length < most ? length : most) * NoteMsPerCharacter;
}

void ShowTitleNote(const char *text)
{
    ShowTitleNoteFor(text, 0);
}

void ShowTitleNoteFor(const char *text, uint32_t ms)
{
    snprintf(TitleNote.note, sizeof TitleNote.note, "%s", text);
    // A note put up before the first pump (at start) still lasts its time.
    TitleNote.noteTick = SysTicks();
    uint32_t reading = NoteMsFor(TitleNote.note);
    TitleNote.noteMs = ms > reading ? ms : reading;
    TitleNote.noteShown = 0;
    ShowTitle();
}

void NoteOnScreen()
{
    if (TitleNote.note[0] == 0 || TitleNote.noteShown)
        return;
    TitleNote.noteShown = 1;
    TitleNote.noteTick = SysTicks();
}

const char *NameWithoutFolders(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash && slash[1] ? slash + 1 : path;
}

void ShowSavedNote(const char *path)
{
    char note[TitleTextSize];
    snprintf(note, sizeof note, "saved %.100s", NameWithoutFolders(path));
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

void SetFieldState(const char *text)
{
    // Set before every present: the title changes only with the text.
    if (strncmp(TitleNote.fieldState, text, sizeof TitleNote.fieldState - 1) == 0)
        return;
    snprintf(TitleNote.fieldState, sizeof TitleNote.fieldState, "%s", text);
    ShowFieldNote(false);
    ShowTitle();
}

void TakeDownTitleNote(const char *text)
{
    if (TitleNote.note[0] == 0 || strcmp(TitleNote.note, text) != 0)
        return;
    TitleNote.note[0] = 0;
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
