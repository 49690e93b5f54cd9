// Short notes in the window title: "Vorl - <note>" for two seconds (a
// screenshot or a recording saved), over a lasting state ("Vorl -
// recording ...") or the plain "Vorl". The same note is drawn over the
// shown field, where the player looks, with "Paused" and the like beneath
// it that only the field shows.
#pragma once
#include <cstdint>

enum {
    TitleNoteMs = 2000,
    FirstStartNoteMs = 10000,  // how to play, on a first start
    DropNoteMs = 5000,        // why a dropped file was not loaded
    TitleTextSize = 128
};

// Zero at start (no note, no state); wiped only by ResetTitleNote (tests);
// lives to exit. The title shown is rebuilt from it on every change.
struct TitleNoteRecord {
    char note[TitleTextSize];   // "" when no note is shown
    char state[TitleTextSize];  // "" when nothing lasting is shown
    char fieldState[TitleTextSize];  // lasting, on the field only ("Paused")
    char shownOnField[TitleTextSize];  // what the field's note says now
    uint32_t noteTick;          // clock tick when the note was put up
    uint32_t noteMs;            // how long it stays
};
extern TitleNoteRecord TitleNote;

// Shows text in the title for TitleNoteMs, replacing a note still shown.
void ShowTitleNote(const char *text);
// The same for ms milliseconds.
void ShowTitleNoteFor(const char *text, uint32_t ms);

// path's last part, as notes name a file; path itself when it ends in "/".
const char *NameWithoutFolders(const char *path);

// Notes "saved NAME" for TitleNoteMs, NAME without its folders: a file
// the player asked for was written.
void ShowSavedNote(const char *path);

// Notes "<what>: <reason of errno>" in the title and on standard error:
// a screenshot or a recording that could not be written.
void ShowFailureNote(const char *what);

// Shows text in the title until it is changed or cleared ("").
void SetTitleState(const char *text);

// Shows text on the field, not in the title, beneath any note or state,
// until it is changed or cleared (""), from the next present on: called
// just before one.
void SetFieldState(const char *text);

// Takes the note down at once when it is text (the first start's, once
// the player has drawn).
void TakeDownTitleNote(const char *text);

// The note the shown field carries, its first letter a capital; "" for
// none. Read by the backends at every present and paint; the window is
// repainted whenever it changes.
const char *FieldNoteText();

// Takes a note down once its time has passed since it went up. Called
// after every present of the frame cycle and on every turn of its hold
// while the speed is "Stop".
void ExpireTitleNote();

// Back to no note and no state, without touching the window (tests).
void ResetTitleNote();
