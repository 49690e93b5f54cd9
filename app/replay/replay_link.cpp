// The link's form around its code: the page's address, the fragment's
// mark, and the replay check behind it.
#include "app/replay/replay_link.h"
#include <cstring>
#include <strings.h>
#include "app/replay/replay_file.h"

// Why the last LoadReplayLink refused. Lives to exit.
static char LinkReason[ReplayLinkReasonSize];

const char *ReplayLinkFailureReason()
{
    return LinkReason;
}

static const char *const PageSchemes[] = {"http://", "https://"};

bool CheckPageAddress(const char *address, char *reason, size_t reasonSize)
{
    // Bounded at one past the limit, so an overlong address counts as too long without being
    // scanned to its end.
    size_t length = strnlen(address, PageAddressMaxSize + 1);
    const char *why = nullptr;
    char tooLong[64];
    snprintf(tooLong, sizeof tooLong, "longer than %d characters", PageAddressMaxSize);
    size_t hostAt = 0;
    for (const char *scheme : PageSchemes)
        if (strncasecmp(address, scheme, strlen(scheme)) == 0)
            hostAt = strlen(scheme);
    if (length > PageAddressMaxSize)
        why = tooLong;
    else if (hostAt == 0)
        why = "not an http:// or https:// address";
    else if (strchr("/?#", address[hostAt]))
        why = "it names no host";
    else if (strchr(address, '#'))
        why = "it has a fragment (#) of its own";
    // Runs only when nothing above refused. Bytes 0 to 32 and 127 are refused; bytes from 128 up
    // pass.
    for (size_t i = 0; !why && i < length; i++)
        if ((unsigned char)address[i] <= ' ' || address[i] == 0x7F)
            why = "it holds spaces or control characters";
    // The reason buffer is written only on a refusal; on success it is left untouched.
    if (why && reason && reasonSize > 0)
        snprintf(reason, reasonSize, "%s", why);
    return why == nullptr;
}

bool WriteReplayLink(const uint8_t *bytes, size_t length, const char *address, FILE *out)
{
    // A null or empty address writes the fragment alone.
    if (address && address[0] && fputs(address, out) == EOF)
        return false;
    return fputs(REPLAY_LINK_MARK, out) != EOF && WriteLinkCode(bytes, length, out);
}

// memmem without GNU extensions; the texts are short or searched once.
static const char *FindMark(const char *text, size_t length)
{
    // Written as i + size <= length so that a text shorter than the mark gives null instead of
    // wrapping.
    for (size_t i = 0; i + ReplayLinkMarkSize <= length; i++)
        if (memcmp(text + i, REPLAY_LINK_MARK, ReplayLinkMarkSize) == 0)
            return text + i;
    return nullptr;
}

bool HasReplayLinkMark(const char *text, size_t length)
{
    return FindMark(text, length) != nullptr;
}

const char ReplayLinkTooLong[] = "longer than the link of any replay";

static bool Refuse(const char *why)
{
    snprintf(LinkReason, sizeof LinkReason, "%s", why);
    return false;
}

bool LoadReplayLink(const char *text, size_t length)
{
    // Cleared before any check, so every refusal below leaves no replay loaded.
    ReplayFile.loaded = 0;
    LinkReason[0] = 0;
    if (length > ReplayLinkMaxSize)
        return Refuse(ReplayLinkTooLong);
    const char *code = nullptr;
    size_t codeLength = 0;
    if (!FindLinkCode(text, length, REPLAY_LINK_MARK, "replay", &code, &codeLength, LinkReason, sizeof LinkReason))
        return false;
    char why[ReplayLinkReasonSize];
    size_t made = ReadLinkCode(code, codeLength, ReplayBytes, ReplayFileMaxBytes, why, sizeof why);
    // A text that was never a link is told as such, not by what is wrong
    // in it as a link.
    if (made == 0 && !LinkCodeBegins(code, codeLength, REPLAY_MAGIC, ReplayMagicSize)) {
        RefuseJunkCode(why, "replay", LinkReason, sizeof LinkReason);
        return false;
    }
    // The code does begin like a replay, so the decoder's own reason is kept.
    if (made == 0)
        return Refuse(why);
    // Only bytes that pass the full replay check count as loaded.
    if (!CheckReplay(ReplayBytes, made, ReplayFile)) {
        snprintf(LinkReason, sizeof LinkReason, "the replay in it: %s", ReplayFailureReason());
        return false;
    }
    return true;
}
