// A fresh scene: cleared field, reservoir box, laid-out grains, the scene
// script's shapes, the border and the background picture.
#pragma once

void BuildNewScene();
