// A build link: what a player built, from any scene, in the fragment of
// an address: the page's address, then "#b=" and, in the link code
// (scene/link_code.h), the scene's settings, colours and cells with every
// grain taken out, coded against a bare new scene; see docs/build-link.md.
// Reading is all or nothing and makes a scene file's image, loaded as a
// scene file is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "scene/link_code.h"
#include "scene/scene_file.h"
#include "sim/field.h"

#define BUILD_LINK_MARK "#b="
#define BUILD_LINK_MAGIC "VORLB"

enum {
    BuildLinkMarkSize = 3,
    BuildLinkMagicSize = 5,
    BuildLinkVersion = 1,
    BuildLinkChecksumSize = 4,
    BuildLinkReasonSize = 320,
    // The most bytes the runs of the cells take: a run of one cell each,
    // after no empty ones (three bytes a cell), and the last empty run.
    BuildLinkRunsMax = 3 * FieldCells + 1,
    // Magic, version, the scene file's head with a picture's colours, the
    // cells' coding and the runs (no other coding is longer), the checksum.
    BuildLinkBytesMax = BuildLinkMagicSize + 1 + SceneFixedSize + ScenePaletteBytes + 1 + BuildLinkRunsMax
                        + BuildLinkChecksumSize
};

// The longest text that can hold a build link.
constexpr size_t BuildLinkMaxSize = LinkPageMaxSize + BuildLinkMarkSize + LinkCodeBound(BuildLinkBytesMax);

// The cell a build link keeps for a scene's cell: a grain's kind (2-5,
// whether a grain lies there or a script drew it) becomes empty, its
// shade bits stay; every other cell stays as it is.
inline Cell BuiltCell(Cell cell)
{
    int kind = CellKindOf(cell);
    return kind >= KindSand1A && kind <= KindSand2B ? (Cell)(cell & CellShadeMask) : cell;
}

// Writes the link of the scene in image (a scene file's bytes, length of
// them, as StoreSceneImage makes them) to out: address (nullptr or empty
// for none; the caller checks it) and the fragment. False when the image
// holds no whole scene or the write failed (errno ENOSYS: no zlib here).
bool WriteBuildLink(const uint8_t *image, size_t length, const char *address, FILE *out);

// Whether text (length bytes) has a build link's mark in it.
bool HasBuildLinkMark(const char *text, size_t length);
// Whether text's fragment (from its first '#') is a build link's.
bool IsBuildLink(const char *text, size_t length);

// Reads the link or fragment in text (length bytes, spaces and line
// breaks around it allowed) into image (SceneImageMaxSize bytes): the
// link's settings, colours and cells and a new scene's grains, checked as
// a scene file is. Returns the image's length, or 0 with the reason in
// reason (reasonSize bytes); nothing else changes either way.
size_t ReadBuildLink(const char *text, size_t length, uint8_t *image, char *reason, size_t reasonSize);
