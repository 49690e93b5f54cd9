// Playing a replay: its start put back, then every input handed to the
// same handlers before the frame it was handled before, and the frames
// run in between, whatever the speed and the clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include "app/replay/replay_format.h"
#include "scene/scene_file.h"

// The paces of watching: 1x, 2x, 4x, 8x the recorded speeds, then as fast
// as the machine can.
enum { ReplayPaceCount = 5 };

// Zero at start; set by BeginReplay (and OpenReplayInWindow), ended by
// EndReplay; wiped by ResetReplayPlayer (tests). Lives to exit.
struct ReplayPlayerRecord {
    int pending;    // opened in the window, to start at a coming turn
    int checking;   // of it, its check still runs in slices
    int playing;
    int inWindow;   // watched in the window (paced, titled, keys)
    int injecting;  // an input of the replay is being handled
    int paused;     // Space
    int pace;       // 0-4: Right and Left
    int toEnd;      // End: runs to the end as fast as it can
    ByteSource inputs;
    ReplayCursor cursor;
    ReplayInput next;  // the next input; InputEnd once all are handled
    uint32_t frame;    // frames run, counted as the recording counted them
    uint32_t endFrame;
    uint32_t playedMs, totalMs;  // the replay's time (ReplayNextFrameMs)
    uint32_t lastInputFrame, lastInputMs;  // where the last input handled stood
    uint32_t allowanceMs;        // replay time the pace has allowed and not used
    uint32_t lastTick;           // the clock at the last turn
    char fileName[SceneNameSize];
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

// How long the next frame counts in the replay's time: in a timed replay
// its share of the time between the inputs around it, else its pace
// (ReplayFrameMs). Paces watching; never decides the scene.
uint32_t ReplayNextFrameMs();

// One frame as the frame cycle would have run it: the step requests a
// stopped cycle takes, the step and the gate, the journal's count.
void RunReplayFrame();

// Plays the begun replay to its end without pacing nor presenting, as
// vorl-sim does; afterFrame (may be nullptr) is called after each frame
// with the frames run so far. Returns the frames run.
int64_t PlayReplayToEnd(void (*afterFrame)(int64_t frames));

// Stops playing (or a replay opened and not yet playing). In the window:
// the player's own history comes back, the replay's steps forgotten, with
// the player's scene from before the replay as its newest undo step, so
// that one Undo takes the replay back; the journal begins again, and the
// title notes "replay ended" (or note).
void EndReplay();
void EndReplayWith(const char *note);

// In the window: one turn of the frame cycle while a replay is opened or
// plays (ReplayPlayer.pending or playing): a slice of its check, or its
// start, or a slice of its inputs and frames at the pace, then a present,
// a pump and the wait to the next turn. No turn works longer than about
// SliceMs, so that signals, the close box and the watching keys are
// answered at once whatever the replay holds. Called by RunFrames.
void ReplayTurn();

// Called by the dispatch observer before a message's handler while a
// replay is opened or plays. The viewer's pointer moves and releases are
// taken away (true), as are the watching keys after their work (Space,
// Right, Left, Home, End, Escape) and the commands that change nothing
// the replay plays with (a picture, a GIF, Help, About, the zoom, the
// menu, "Save replay"); a press, any other key or command, or a drop ends
// the playing and goes on to its handler (false).
bool FilterViewerInput(uint32_t message, uint32_t wParam);

// "replay 1:23 of 4:56, 4x": where the replay stands, for the title.
void ReplayTitleText(char *text, size_t size);

// Reads the replay file name and begins its check, which goes on in the
// frame cycle's turns; notes in the title why it cannot be played,
// leaving everything as it was. Once checked, the replay starts at a
// turn: the scene is saved first (a failure asks, as a drop does), kept
// with the undo history set aside to come back when it stops, and the scene file
// becomes NAME.vorl beside the replay (never an existing file).
void OpenReplayInWindow(const char *name);

// The same watching for a replay already in ReplayBytes: checking says
// that its check was begun (BeginReplayCheck) and goes on in the turns;
// without it, ReplayFile holds the passed check. name stands for the
// replay's file and names the scene file the replay's scene goes to.
void WatchReplayInWindow(const char *name, bool checking);

void ResetReplayPlayer();
