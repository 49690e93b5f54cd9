// The window's side of links: "Copy replay link" and "Copy build link",
// the paste key and a link dropped as text: a replay link plays as a
// dropped replay file does, a build link opens (app/input/build_link_commands.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include "display/messages.h"

enum {
    // Some chat programs cut links longer than this: the note says so.
    LinkLongForChats = 8000
};

// Puts the link write makes (after the address in VORL_PAGE_URL when it
// is set, or the page's) on the clipboard; the title says how long it is,
// or why not (kind names it: "replay", "build"). write is false when it
// could not make the link (errno ENOSYS: no zlib).
void CopyLink(const char *kind, bool (*write)(FILE *out, const char *address));

// Carries out CmdCopyReplayLink (the session's link to the clipboard,
// after the address in VORL_PAGE_URL when it is set), CmdCopyBuildLink
// (the scene's build link, the same way) and
// CmdPasteReplayLink (asks for the clipboard's text); false for any
// other command.
bool RunReplayLinkCommand(int32_t command);

// WM_PASTE: the clipboard's text (or the page's address), played when it
// is a replay link; a title note says why not.
int32_t OnPaste(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);

// Why the last link pasted or dropped (of either kind) was not played or
// opened, or null when it loaded (and before any).
const char *ReplayLinkRefusal();

// Called by OnDropFiles first: when the drop came as text with a link's
// mark and names no file here, plays that link (or notes why not),
// finishes the drop and returns true. Otherwise lets the text go and
// returns false, and the drop is a drop of files.
bool OpenDroppedReplayLink(uint32_t drop, uint32_t text);
