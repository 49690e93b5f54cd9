// The items after "About vorl": the zoom, pausing, stepping one frame,
// saving now, and the places of undo, redo, the screenshot and the
// recording.
#pragma once
#include <cstdint>
#include "display/menu.h"

// Lives to exit. resumeSpeed starts as the start speed ("No wait");
// zoomItems is set by ChooseStartZoom.
struct PlayRecord {
    int16_t resumeSpeed;  // the speed Pause goes back to
    int zoomItems;        // the "Zoom" popup offers 1x to this
};
extern PlayRecord Play;

// The start zoom: the command line's, else the largest that fits the
// screen's work area; never larger than what fits the whole work area (a
// larger --zoom is brought down, with a line on standard error). The
// window takes it before it is shown. Also fixes how many zooms the popup
// (and Ctrl+Plus) offers: those whose window fits the screen's whole work
// area. Called once by AppMain.
void ChooseStartZoom(int commandLineZoom);

// Appends a separator, the "Zoom" popup and the other items, and checks
// the current zoom. Called by BuildSystemMenu after "About vorl".
void AppendPlayItems(MenuHandle menu);

// Keeps the speed for Pause to go back to, while it is not "Stop". Called
// by OnSysCommand before every command and by OnDropFiles before a scene
// loads, so that a speed chosen or loaded before a stop is the one that
// comes back.
void NoteRunningSpeed();

// Carries out one of the commands here; false when command is none of
// them. Called by OnSysCommand.
bool RunPlayCommand(int32_t command);

void ResetPlay();
