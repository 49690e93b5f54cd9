// The window's side of replay links: "Copy replay link", the paste key and
// a link dropped as text, which plays as a dropped replay file does.
#pragma once
#include <cstdint>
#include "display/messages.h"

enum {
    // Some chat programs cut links longer than this: the note says so.
    LinkLongForChats = 8000
};

// Carries out CmdCopyReplayLink (the session's link to the clipboard,
// after the address in VORL_PAGE_URL when it is set) and
// CmdPasteReplayLink (asks for the clipboard's text); false for any
// other command.
bool RunReplayLinkCommand(int32_t command);

// WM_PASTE: the clipboard's text (or the page's address), played when it
// is a replay link; a title note says why not.
int32_t OnPaste(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);

// Why the last link pasted or dropped was not played, or null when it
// loaded to play (and before any).
const char *ReplayLinkRefusal();

// Called by OnDropFiles first: when the drop came as text with a link's
// mark and names no file here, plays that link (or notes why not),
// finishes the drop and returns true. Otherwise lets the text go and
// returns false, and the drop is a drop of files.
bool OpenDroppedReplayLink(uint32_t drop, uint32_t text);
