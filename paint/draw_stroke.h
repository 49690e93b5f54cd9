// The stroke of a wide pen along a chain of pen points, filled row by row:
// the same cells as a pen disc stamped at every point, but every row of
// the Field is written once, so a stroke costs about the Field's area
// however wide the pen and however long the chain.
#pragma once
#include <cstdint>
#include "paint/draw_plot.h"
#include "sim/field.h"

enum {
    // Rows of pen points whose disc can reach the Field.
    StrokeMargin = MaxPenWidth / 2 + 2,
    StrokeRows = FieldHeight + 2 * StrokeMargin
};

// The pen points of one stroke, row by row: the leftmost and the
// rightmost point of each row (left > right: no point). Made by
// StartStroke and AddStrokePoint, used by FillStroke.
struct PenStrokeRecord {
    int32_t rowLeft[StrokeRows];
    int32_t rowRight[StrokeRows];
    int firstRow, lastRow;  // rows with points, as indexes; first > last: none
};

// Starts an empty stroke with the pen of the current shape (BeginShape).
void StartStroke(PenStrokeRecord *stroke);
// Adds a pen point. Each point must be next to the one before (8-connected)
// and the rows must run one way only: then each row of the stroke is one
// unbroken span, which FillStroke relies on.
void AddStrokePoint(PenStrokeRecord *stroke, int64_t x, int64_t y);
// A point of a pen line: the one-cell pen writes its cell at once, a
// wider pen adds the point to the stroke.
void AddPenPoint(PenStrokeRecord *stroke, int64_t x, int64_t y);
// Writes the cells of the pen discs at every point added, one span a row.
void FillStroke(const PenStrokeRecord *stroke);
