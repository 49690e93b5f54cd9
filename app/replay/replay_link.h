// A replay in a link: the page's own address, then "#r=" and the replay
// file's bytes in the link code (scene/link_code.h), or that fragment
// alone; see docs/replay-link.md. A link is read all or nothing into
// ReplayBytes and then checked as a replay file is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "app/replay/replay_format.h"
#include "scene/link_code.h"

#define REPLAY_LINK_MARK "#r="

enum {
    ReplayLinkMarkSize = 3,
    PageAddressMaxSize = LinkPageMaxSize,
    ReplayLinkReasonSize = 320
};

// The longest text that can hold the link of a legal replay.
constexpr size_t ReplayLinkMaxSize = PageAddressMaxSize + ReplayLinkMarkSize + LinkCodeBound(ReplayFileMaxBytes);

// Why a text longer than ReplayLinkMaxSize is not read, the same in the
// window, the page and vorl-sim.
extern const char ReplayLinkTooLong[];

// Whether address can stand before a link's fragment: http or https, a
// host, no fragment of its own, no spaces or control characters, at most
// PageAddressMaxSize characters. False with the reason.
bool CheckPageAddress(const char *address, char *reason, size_t reasonSize);

// Writes the link of length replay bytes to out: address (checked; nullptr
// or empty for none) and the fragment. False when the write failed.
bool WriteReplayLink(const uint8_t *bytes, size_t length, const char *address, FILE *out);

// Whether text (length bytes) has a link's mark in it: what tells a link
// from a file's name.
bool HasReplayLinkMark(const char *text, size_t length);

// Reads the link or fragment in text (length bytes, spaces and line
// breaks around it allowed) into ReplayBytes and checks it into
// ReplayFile. A refusal leaves ReplayFile.loaded 0, the scene as it was,
// and says why in ReplayLinkFailureReason.
bool LoadReplayLink(const char *text, size_t length);
const char *ReplayLinkFailureReason();
