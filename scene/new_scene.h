// A fresh scene: cleared field, reservoir box, laid-out grains, the scene
// script's shapes, the border and the background picture.
#pragma once

void BuildNewScene();

// Draws the one-cell wall frame round the whole field (rows 0 and 401,
// columns 0 and 335) as plain wall, shade 0. The new scene ends with it;
// the pen and the eraser redraw it after every stamp.
void DrawBorderFrame();
