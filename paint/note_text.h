// A short note drawn over a picture of the field in a tiny built-in font:
// white text on a black box at the top, centred, each font pixel a
// scale x scale square so that it grows with the window's zoom. Only the
// shown picture gets it, never the field itself.
#pragma once
#include <cstdint>
#include "paint/palette.h"

enum {
    NoteGlyphWidth = 5,   // the advance, spacing included
    NoteGlyphHeight = 7,  // descenders in the last row
    NoteLineHeight = 8,
    NoteMargin = 3,       // font pixels around the text, and above the box
    NoteLineMax = 4,
    NoteGlyphMax = 160
};

// White on black, whatever the scene's colours.
const ColorValue NoteInk = 0xFFFFFF, NotePaper = 0;

// Where each line and glyph of a note goes. Made by LayOutNote for one
// picture size and zoom; a local of the present that uses it.
struct NoteLayoutRecord {
    int lineCount;                    // 0: nothing to draw
    int lineStart[NoteLineMax];       // first glyph of each line
    int lineLength[NoteLineMax];
    uint8_t glyphs[NoteGlyphMax];     // glyph numbers, see note_text.cpp
    int scale;
    int left, top, width, height;     // the box, in pixels of the picture
};

// Lays text (UTF-8) out for a picture of width x height pixels: lines
// broken at spaces so that each fits, as many as fit; what is left over is
// dropped. An empty text gives no lines.
void LayOutNote(NoteLayoutRecord *layout, const char *text, int width, int height, int scale);

// Paints the note's part within pixel rows firstRow to firstRow +
// rowCount - 1 of the picture into rows, which holds those rows rowPixels
// apart, each rowWidth pixels wide; ink and paper are pixel values in the
// rows' own format.
void PaintNoteRows(const NoteLayoutRecord &layout, uint32_t *rows, int rowPixels, int rowWidth,
                   int firstRow, int rowCount, uint32_t ink, uint32_t paper);
