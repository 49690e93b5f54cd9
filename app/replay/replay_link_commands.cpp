// Copying the session's link, and playing a pasted or dropped one as a
// dropped replay file plays.
#include "app/replay/replay_link_commands.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include "app/commands/menu_ids.h"
#include "app/input/build_link_commands.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_link.h"
#include "app/replay/replay_player.h"
#include "display/drop.h"
#include "display/pasted_text.h"
#include "display/platform.h"
#include "display/title_note.h"
#include "display/window.h"
#include "scene/build_link.h"
#include "scene/scene_file.h"

static const char PageAddressVariable[] = "VORL_PAGE_URL";
// A link has no file: its scene goes to replay-link.vorl in the data
// folder (or replay-link-2.vorl, ...), never over the player's own.
static const char LinkReplayName[] = "replay-link.vorlreplay";
// Up while a link is checked, which may take seconds: the paste was heard.
static const char CheckingLinkNote[] = "checking the link\u2026";

// The session's replay, made whole in memory and let go by the caller.
static bool WriteSessionReplay(char **bytes, size_t *length)
{
    FILE *replay = open_memstream(bytes, length);
    bool made = replay && WriteJournalReplay(replay);
    return replay && fclose(replay) == 0 && made;
}

static bool WriteSessionReplayLink(FILE *out, const char *address)
{
    char *bytes = nullptr;
    size_t length = 0;
    bool made = WriteSessionReplay(&bytes, &length) && WriteReplayLink((const uint8_t *)bytes, length, address, out);
    free(bytes);
    return made;
}

void CopyLink(const char *kind, bool (*write)(FILE *out, const char *address))
{
    char note[TitleTextSize];
    // The variable names the address where it is set; the page has its own.
    const char *address = getenv(PageAddressVariable);
    const char *addressName = PageAddressVariable;
    if (!address || !address[0]) {
        address = SysPageAddress();
        addressName = "the page's address";
    }
    char reason[TitleTextSize / 2];  // the address's fault, in a few words
    if (address && address[0] && !CheckPageAddress(address, reason, sizeof reason)) {
        snprintf(note, sizeof note, "%s link not copied: %s: %s", kind, addressName, reason);
        ShowTitleNote(note);
        return;
    }
    // The link is made whole in memory: the clipboard takes the whole
    // text at once.
    char *link = nullptr;
    size_t linkLength = 0;
    FILE *text = open_memstream(&link, &linkLength);
    errno = 0;
    bool made = text && write(text, address);
    // A build without zlib writes no links: the note says so, not memory.
    bool noZlib = !made && errno == ENOSYS;
    made = text && fclose(text) == 0 && made;
    bool copied = made && SysCopyText(link, linkLength);
    free(link);
    if (noZlib)
        snprintf(note, sizeof note, "%s link not copied: this build makes no links: it has no zlib", kind);
    else if (!made)
        snprintf(note, sizeof note, "%s link not copied: out of memory", kind);
    else if (!copied)
        snprintf(note, sizeof note, "%s link not copied: no clipboard here", kind);
    else if (linkLength > LinkLongForChats)
        snprintf(note, sizeof note, "%s link copied: %zu characters, too long for some chats", kind, linkLength);
    else
        snprintf(note, sizeof note, "%s link copied (%zu characters)", kind, linkLength);
    ShowTitleNote(note);
}

static void CopyReplayLink()
{
    if (!ReplayJournal.active) {
        ShowTitleNote("no replay: the session could not be kept");
        return;
    }
    CopyLink("replay", WriteSessionReplayLink);
}

bool RunReplayLinkCommand(int32_t command)
{
    if (command == CmdCopyReplayLink)
        CopyReplayLink();
    else if (command == CmdCopyBuildLink)
        CopyBuildLink();
    else if (command == CmdPasteReplayLink)
        SysRequestPaste();
    else
        return false;
    return true;
}

// A pasted text that was not kept is longer than any link.
static_assert(PastedTextMaxSize >= ReplayLinkMaxSize, "a pasted text holds the link of any replay");

// Why the last link handed to OpenReplayLinkInWindow was not played;
// empty when it was. Rewritten by each; lives to exit.
static char LinkRefusal[ReplayLinkReasonSize];

// Whether the last link pasted or dropped was a build link. Lives to exit.
static bool LastLinkBuilt;

const char *ReplayLinkRefusal()
{
    if (LastLinkBuilt)
        return BuildLinkRefusal();
    return LinkRefusal[0] ? LinkRefusal : nullptr;
}

// Loads the link to play at the next frame, as OpenReplayInWindow does a
// file; a refusal is noted and changes nothing.
static void OpenReplayLinkInWindow(const char *text, size_t length, const char *source)
{
    // The bytes of a replay still playing are about to be replaced.
    EndReplayWith("replay ended");
    LinkRefusal[0] = 0;
    if (!text && length > 0) {
        snprintf(LinkRefusal, sizeof LinkRefusal, "%s", ReplayLinkTooLong);
    } else if (length == 0) {
        snprintf(LinkRefusal, sizeof LinkRefusal, "%s holds no text", source);
    } else {
        // Shown before the work, not after it: a long link takes seconds.
        ShowTitleNote(CheckingLinkNote);
        PresentSurface();
        if (LoadReplayLink(text, length)) {
            TakeDownTitleNote(CheckingLinkNote);
            WatchReplayInWindow(LinkReplayName, false);
            return;
        }
        snprintf(LinkRefusal, sizeof LinkRefusal, "%s", ReplayLinkFailureReason());
    }
    char note[TitleTextSize];
    snprintf(note, sizeof note, "replay not played: %s", LinkRefusal);
    fprintf(stderr, "vorl: %s\n", note);
    ShowTitleNote(note);
}

// A build link opens as a scene; anything else is taken for a replay link.
static void OpenLinkInWindow(const char *text, size_t length, const char *source)
{
    LastLinkBuilt = text && IsBuildLink(text, length);
    if (LastLinkBuilt)
        OpenBuildLinkInWindow(text, length);
    else
        OpenReplayLinkInWindow(text, length, source);
}

int32_t OnPaste(WindowHandle, uint32_t, uint32_t wParam, int32_t lParam)
{
    size_t length = 0;
    const char *text = PastedText(wParam, &length);
    OpenLinkInWindow(text, length, lParam == PastedFromPageAddress ? "the link" : "the clipboard");
    PastedTextFinish(wParam);
    return 0;
}

bool OpenDroppedReplayLink(uint32_t drop, uint32_t text)
{
    size_t length = 0;
    const char *pasted = PastedText(text, &length);
    bool mark = pasted ? HasReplayLinkMark(pasted, length) || HasBuildLinkMark(pasted, length) : length > 0;
    // A file of that name wins, as with vorl-sim's --replay.
    char name[SceneNameSize];
    int nameLength = DropFileName(drop, 0, name, sizeof name);
    bool file = nameLength > 0 && nameLength < (int)sizeof name && access(name, F_OK) == 0;
    if (!mark || file) {
        PastedTextFinish(text);
        return false;
    }
    OpenLinkInWindow(pasted, length, "the drop");
    PastedTextFinish(text);
    DropFinish(drop);
    return true;
}
