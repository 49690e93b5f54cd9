// Drawing primitives: pixels, lines, boxes and ellipses written into the
// Field in one colour, covering exactly the cells the window system's
// drawing rules give.
#pragma once
#include <cstdint>
#include "paint/palette.h"

enum {
    DrawOutline = 1,  // mode bit 0: outline with the pen
    DrawFill = 2      // mode bit 1: fill with the brush
};

// Returns the colour the cell now shows, -1 outside the Field.
int DrawPixel(int x, int y, ColorValue color);
// From (x1, y1) to just before (x2, y2); a wider pen includes the end.
void DrawLine(int x1, int y1, int x2, int y2, ColorValue color);
void DrawBox(int left, int top, int right, int bottom, int mode, ColorValue color);
void DrawEllipse(int left, int top, int right, int bottom, int mode, ColorValue color);
int SetPenWidth(int width);      // returns the width
void SetDrawOnWindow(int flag);  // nonzero: show each shape on the window too

// Drawing state of the layer. Wiped by nothing; lives for the whole run.
struct DrawStateRecord {
    int drawOnWindow;   // 1 at start; AppMain (and vorl-sim) set 0 before
                        // the first scene is drawn
    int penWidth;       // set by the script's PENWIDTH, back to 0 after
                        // each script run; 0 and 1 both mean one cell
    int currentMode;    // mode and colour of the latest shape
    ColorValue currentColor;
    int repaintWanted;  // a shape was drawn while drawOnWindow was set;
                        // the pump asks for the repaint and clears it
};
extern DrawStateRecord DrawState;

// The steps every shape has taken, to bound what a drawing costs: each
// shape counts the Field's rows (no fill or stroke walks more), an ellipse
// its trace besides (about its width and height, however far off the
// Field). Only grows; a caller measures the difference. Lives to exit.
extern int64_t DrawSteps;
