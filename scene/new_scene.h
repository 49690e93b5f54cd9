// A fresh scene: cleared field, reservoir box, laid-out grains, the scene
// script's shapes, the border and the background picture.
#pragma once
#include "sim/field.h"

void BuildNewScene();

// Draws the one-cell wall frame round the whole field (rows 0 and 401,
// columns 0 and 335) as plain wall, shade 0. The new scene ends with it;
// the pen and the eraser redraw it after every stamp.
void DrawBorderFrame();

// The cells a new scene gets with no init.txt and no picture: every cell
// empty, shade 0, but the reservoir's floor (row 59) and the border frame,
// plain wall. Written into cells (FieldCells bytes); changes nothing else.
// What a build link's cells are coded against.
void BareSceneCells(Cell *cells);
