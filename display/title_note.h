// Short notes in the window title: "Vorl - <note>" for long enough to
// read it (a screenshot or a recording saved), over a lasting state ("Vorl -
// recording ...") or the plain "Vorl". The same note is drawn over the
// shown field, where the player looks, with "Paused" and the like beneath
// it, which the title shows too when it has nothing else to say.
#pragma once
#include <cstdint>

enum {
    NoteMinMs = 2500,         // the shortest note, time to look up and read
    NoteMsPerCharacter = 50,  // and a little longer for each character
    NoteMaxMs = 8000,         // but never lingering over the next thing
    FirstStartNoteMs = 10000,  // how to play, on a first start
    TitleTextSize = 128
};

// Zero at start (no note, no state); wiped only by ResetTitleNote (tests);
// lives to exit. The title shown is rebuilt from it on every change.
struct TitleNoteRecord {
    char note[TitleTextSize];   // "" when no note is shown
    char state[TitleTextSize];  // "" when nothing lasting is shown
    char fieldState[TitleTextSize];  // lasting, beneath the rest ("Paused")
    char shownOnField[TitleTextSize];  // what the field's note says now
    uint32_t noteTick;          // clock tick when the note was first shown
    uint32_t noteMs;            // how long it stays
    int noteShown;              // a present or paint has shown it since it went up
};
extern TitleNoteRecord TitleNote;

// How long a note of text stays: NoteMinMs and NoteMsPerCharacter for
// each of its bytes, at most NoteMaxMs.
uint32_t NoteMsFor(const char *text);

// Shows text in the title for NoteMsFor(text), replacing a note still
// shown at once. Its time counts from the first present or paint that
// shows it, so that work done after it went up does not eat it.
void ShowTitleNote(const char *text);
// The same for ms milliseconds, or NoteMsFor(text) when that is longer.
void ShowTitleNoteFor(const char *text, uint32_t ms);

// Starts the note's time when it has not been shown yet. Called by every
// present and paint of the field.
void NoteOnScreen();

// path's last part, as notes name a file; path itself when it ends in "/".
const char *NameWithoutFolders(const char *path);

// Notes "saved NAME" for NoteMsFor its text, NAME without its folders: a file
// the player asked for was written.
void ShowSavedNote(const char *path);

// Notes "<what>: <reason of errno>" in the title and on standard error:
// a screenshot or a recording that could not be written.
void ShowFailureNote(const char *what);

// Shows text in the title until it is changed or cleared ("").
void SetTitleState(const char *text);

// Shows text on the field, beneath any note or state, until it is changed
// or cleared (""), from the next present on: called just before one. The
// title shows it when it has no note and no state.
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
