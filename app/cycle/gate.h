// The reservoir gate: openings cut into the floor (row 59) on a schedule
// counted in frames, and the closing that walls the floor up again.
#pragma once

enum {
    GateStartFrameCounter = 1750,
    GateStartOpeningCounter = 4,
    GateCloseFrame = 800,
    GateOpenFrame = 1760,
    GatePatternCount = 5
};

// Lives in the frame cycle for the whole run. Set to its start values when
// the frame cycle starts (ResetGateSchedule); not part of a scene: neither
// saved, loaded nor reset by "Clear" or by loading a scene.
struct GateScheduleRecord {
    int frameCounter;
    int openingCounter;
};
extern GateScheduleRecord GateSchedule;

void ResetGateSchedule();

// Empties the cells of pattern 0-4 in row 59; other patterns draw nothing.
void OpenGate(int pattern);

// Walls up columns 0-334 of row 59.
void CloseGate();

// One frame's schedule: closes, opens or does nothing, then counts the
// frame. Draws its random numbers in a fixed order.
void RunGateSchedule();
