// What the web backend's files share among themselves.
#pragma once

// The menu's choice was a command, which may have written a screenshot or
// a recording for the page to hand on.
void WebNoteMenuChoice();

// Tells the page the ids of the system menu's checked items when they
// changed since it was last told: its tool strip shows the settings
// (web_marks.cpp, as the next).
void WebTellMarks();

// True for a command of the system menu the page may give as a choice
// of its own (its tool strip): any item but the grey "Minimize".
bool WebMenuHasCommand(int id);
