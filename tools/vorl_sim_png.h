// vorl-sim's picture writer. Two builds of it, chosen at link time:
// vorl_sim_png.cpp writes PNG files with libpng; vorl_sim_png_none.cpp
// stands in where libpng is not available (the web build).
#pragma once

// Whether this build can write pictures at all.
bool PngAvailable();

// Writes the field as the window shows it: each cell in its colour-table
// colour. False, with no file left behind, when it cannot.
bool WritePng(const char *name);
