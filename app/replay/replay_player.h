// Playing a replay: its start put back, then every input handed to the
// same handlers before the frame it was handled before, and the frames
// run in between, whatever the speed and the clock.
#pragma once
#include <cstdint>
#include "app/replay/replay_format.h"

// Zero at start; set by BeginReplay, ended by EndReplay; wiped by
// ResetReplayPlayer (tests). Lives to exit.
struct ReplayPlayerRecord {
    int pending;    // loaded in the window, to start at the next frame
    int playing;
    int injecting;  // an input of the replay is being handled
    ByteSource inputs;
    ReplayCursor cursor;
    ReplayInput next;  // the next input; InputEnd once all are handled
    uint32_t frame;    // frames run, counted as the recording counted them
    uint32_t endFrame;
};
extern ReplayPlayerRecord ReplayPlayer;

// Puts back the start of the replay in ReplayBytes (checked by
// LoadReplayFile or CheckReplay) and stands before its first input.
void BeginReplay();

// Hands the inputs stamped with the current frame to their handlers, at
// most limit of them (-1: all). Returns how many were handled.
int PlayReplayInputs(int limit);

// Whether inputs of the current frame are still to come.
bool ReplayInputsDue();

// Whether the frame of the end is reached with every input handled.
bool ReplayFinished();

// One frame as the frame cycle would have run it: the step requests a
// stopped cycle takes, the step and the gate, the journal's count.
void RunReplayFrame();

// Plays the begun replay to its end without pacing nor presenting, as
// vorl-sim does; afterFrame (may be nullptr) is called after each frame
// with the frames run so far. Returns the frames run.
int64_t PlayReplayToEnd(void (*afterFrame)(int64_t frames));

void EndReplay();

// In the window: plays the pending replay at its speed's pace, presenting
// every frame, until its end or until the player's own input. Called by
// RunFrames; returns after a frame's pump and present.
void PlayReplayInWindow();

// Ends the playing when message is the player's own input (a press, a
// key, a command, a drop, a drag's move). Called by the dispatch observer.
void EndPlayingOnOwnInput(uint32_t message, uint32_t wParam);

// Loads the replay file name for playing in the window; notes in the title
// why it cannot be played, leaving everything as it was.
void OpenReplayInWindow(const char *name);

void ResetReplayPlayer();
