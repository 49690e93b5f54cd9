// The replay journal: the window (and the page) always keeps the replay of
// the session so far, a start and every input since, stamped with the
// frames run before it was handled. Frames decide the scene; the time
// kept beside them only paces watching.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

enum {
    // A fresh start is taken this often (by the pump's clock, which only
    // decides where a saved replay begins), and the one before it is let
    // go: a replay holds the last 10 to 20 minutes.
    JournalStartEveryMs = 10 * 60 * 1000
};

// How often a fresh start is taken: JournalStartEveryMs, shorter in tests.
// Lives to exit; only tests change it.
struct JournalTimingRecord {
    uint32_t startEveryMs;
};
extern JournalTimingRecord JournalTiming;

// Zero (off) at start; started by RunFrames before its first frame and
// afresh when a replay starts playing; wiped by ResetReplayJournal
// (tests). Lives to exit. Its buffers, two starts and the inputs, stay
// under 10 MB whatever the session's length.
struct ReplayJournalRecord {
    int started;           // StartReplayJournal was called
    int active;            // recording; off when no start could be kept
    uint32_t frame;        // frames run so far
    int start;             // which start buffer the replay begins with
    size_t startLength;
    int nextReady;         // a later start is kept in the other buffer
    size_t nextLength;
    size_t nextInputAt;    // where the inputs after the later start begin
    size_t inputUsed;
    uint32_t startTick;    // pump tick of the newest start
    int wasDragging;       // a drag ran when the message came
    uint32_t ms;           // the frames' time: their pace, or at "No wait" what they took
    uint32_t frameTick;    // the clock when the last frame was counted
    uint32_t startFrame, startMs;  // where the replay's start stands
    uint32_t nextFrame, nextMs;    // where the later start stands
    uint32_t newestFrame;  // the frame of the newest start taken or tried
    int sceneInputs;       // inputs carrying a scene since the replay's start
    int nextSceneInputs;   // of them, those before the later start
};
extern ReplayJournalRecord ReplayJournal;

// Begins the journal afresh at frame: the start is the state as it is now.
void StartReplayJournal(uint32_t frame);

// Counts one frame run; takes a fresh start when one is due. Called by the
// frame cycle after each frame, before any input of the next.
void CountJournalFrame();

// The dispatch observer (registered by AppMain): before a message's
// handler runs and after it, records the inputs that change the scene or
// the settings. While a replay plays, it takes the viewer's input away
// from the handlers (FilterViewerInput): true for a message taken.
bool ObserveDispatch(uint32_t message, uint32_t wParam, int32_t lParam, bool after);

// Called by OnDropFiles (and the replay player) once the scene opened has
// loaded, or when a drop that noted the speed did not load.
void JournalSceneOpened();
void JournalSpeedNoted();
// The inputs the replay player carries out without a message.
void JournalMenuOpened();
void JournalClear();

// Writes the replay of the session so far to file. False when the journal
// is off or the write failed.
bool WriteJournalReplay(FILE *file);
// The same bytes into out; their length, 0 when the journal is off or
// they do not fit in capacity. A replay is a self-contained byte string:
// what CheckReplay and BeginReplayCheck take from memory.
size_t WriteJournalReplayBytes(uint8_t *out, size_t capacity);

void ResetReplayJournal();
