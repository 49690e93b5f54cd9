// Short notes in the window title: "Vorl - <note>" for two seconds (a
// screenshot or a recording saved), over a lasting state ("Vorl -
// recording ...") or the plain "Vorl".
#pragma once
#include <cstdint>

enum {
    TitleNoteMs = 2000,
    FirstStartNoteMs = 8000,  // how to open the menu, on a first start
    DropNoteMs = 5000,        // why a dropped file was not loaded
    TitleTextSize = 128
};

// Zero at start (no note, no state); wiped only by ResetTitleNote (tests);
// lives to exit. The title shown is rebuilt from it on every change.
struct TitleNoteRecord {
    char note[TitleTextSize];   // "" when no note is shown
    char state[TitleTextSize];  // "" when nothing lasting is shown
    uint32_t noteTick;          // clock tick when the note was put up
    uint32_t noteMs;            // how long it stays
};
extern TitleNoteRecord TitleNote;

// Shows text in the title for TitleNoteMs, replacing a note still shown.
void ShowTitleNote(const char *text);
// The same for ms milliseconds.
void ShowTitleNoteFor(const char *text, uint32_t ms);

// Notes "saved NAME" for TitleNoteMs, NAME without its folders: a file
// the player asked for was written.
void ShowSavedNote(const char *path);

// Notes "<what>: <reason of errno>" in the title and on standard error:
// a screenshot or a recording that could not be written.
void ShowFailureNote(const char *what);

// Shows text in the title until it is changed or cleared ("").
void SetTitleState(const char *text);

// Takes a note down once its time has passed since it went up. Called
// after every present of the frame cycle and on every turn of its hold
// while the speed is "Stop".
void ExpireTitleNote();

// Back to no note and no state, without touching the window (tests).
void ResetTitleNote();
