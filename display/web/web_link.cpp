// Replay links on the page: the page's address for the links the program
// writes, the share box the program's copy ends in, and the link in the
// page's address handed to the program as a paste, with what became of
// it told back.
#include <emscripten.h>
#include <climits>
#include "display/web/web_shared.h"
#include "display/messages.h"
#include "display/pasted_text.h"
#include "display/platform.h"
#include "display/session.h"

// The page's address without its fragment: one byte more than a link's
// address may have, so that a longer one is refused by its length rather
// than cut.
enum { PageAddressSize = 2002 };

// Set when the page is made (the address) and by each link taken; lives
// to exit.
static struct {
    char address[PageAddressSize];
    AwaitedMessage link;  // its WM_PASTE: its outcome is told at the first turn after its dispatch
} PageLink;

EM_JS(void, WebTakePageAddress, (char *out, int size), {
    stringToUTF8(VorlPage.address(), out, size);
});

void WebReadPageAddress()
{
    WebTakePageAddress(PageLink.address, sizeof PageLink.address);
}

const char *SysPageAddress()
{
    return PageLink.address[0] ? PageLink.address : nullptr;
}

EM_JS(void, WebShareText, (const char *text, int length), {
    VorlPage.shareLink(UTF8ToString(text, length));
});

// The page's share box shows the text and copies it, as far as the
// browser lets it.
bool SysCopyText(const char *text, size_t length)
{
    if (length > INT_MAX)
        return false;
    WebShareText(text, (int)length);
    return true;
}

// The first link in the page's list, as the page encoded it: its length
// (-1 for none), then its bytes into room (nullptr: let go unread).
EM_JS(int, WebLinkLength, (void), {
    return VorlPage.links.length ? VorlPage.links[0].length : -1;
});

EM_JS(void, WebTakeLinkBytes, (char *room), {
    var bytes = VorlPage.links.shift();
    if (room && bytes)
        HEAPU8.set(bytes, room);
});

EM_JS(void, WebTellLink, (int loaded, const char *reason), {
    VorlPage.tellLink(loaded, UTF8ToString(reason));
});

void WebTakeLink(bool accepted)
{
    int length = WebLinkLength();
    if (length < 0)
        return;
    if (!accepted) {
        WebTakeLinkBytes(nullptr);
        WebTellLink(-1, "");
        return;
    }
    char *room = nullptr;
    uint32_t text = PastedTextMakeRoom((size_t)length, &room);
    WebTakeLinkBytes(room);
    if (!PostAwaitedMessage(PageLink.link, WM_PASTE, text, PastedFromPageAddress))
        WebTellLink(-1, "");
}

void WebTellLinkOutcome()
{
    if (!Session.pasteRefusal || !AwaitedMessageDone(PageLink.link))
        return;
    const char *refusal = Session.pasteRefusal();
    WebTellLink(refusal ? 0 : 1, refusal ? refusal : "");
}
