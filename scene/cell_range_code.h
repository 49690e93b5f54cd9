// A field's worth of cell bytes (mostly zeros, in blobs) coded with a
// binary range coder over adaptive guesses: whether a cell is not zero,
// guessed from its four neighbours already coded (left, and the three
// above), then its value: the same as the last value not zero, or eight
// bits. Drawn shapes cost about a third less than their runs deflated.
#pragma once
#include <cstddef>
#include <cstdint>

// Codes cells (FieldCells bytes) into out, at most outSize bytes. Returns
// the bytes written, or 0 when they would not fit.
size_t PutRangeCodedCells(const uint8_t *cells, uint8_t *out, size_t outSize);

// Reads the length bytes of code into cells (FieldCells bytes). False
// unless the code is exactly what PutRangeCodedCells writes for the
// cells it makes; cells are then left in any state.
bool GetRangeCodedCells(const uint8_t *code, size_t length, uint8_t *cells);
