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

// The page's links (web_link.cpp). WebReadPageAddress keeps the page's
// address once the page is made, for the links the program writes.
// WebTakeLink hands the program the link the page queued, as a paste
// from the page's address, or refuses it at once when drops are not
// accepted (a box is open); WebTellLinkOutcome tells the page, at the
// next turn, what became of it.
void WebReadPageAddress();
void WebTakeLink(bool accepted);
void WebTellLinkOutcome();
