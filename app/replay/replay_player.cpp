// The replay player: inputs go through SendWindowMessage to the program's
// own handlers, so that a replay and the session it recorded take the same
// paths; the inputs that come without a message are carried out as their
// handlers carry them out.
#include "app/replay/replay_player.h"
#include <cstdio>
#include "app/cycle/present.h"
#include "app/cycle/frames.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/play_commands.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_state.h"
#include "app/commands/setting_commands.h"
#include "display/title_note.h"
#include "app/commands/undo.h"
#include "display/end_request.h"
#include "display/messages.h"
#include "display/window.h"
#include "scene/settings.h"

enum {
    // While stopped, inputs of one frame are shown a few at a time, so
    // that a stroke drawn at "Stop" is seen being drawn.
    StoppedInputsPerTurn = 4,
    StoppedTurnMs = 16,
    // Frames run by steps are shown at "Normal"'s pace.
    SteppedFrameMs = 36
};

ReplayPlayerRecord ReplayPlayer;

// The scene of a "Clear" or an opened scene while it is handled.
static uint8_t PlayImage[SceneImageMaxSize];

static void ReadNextInput()
{
    if (!GetReplayInput(ReplayPlayer.inputs, ReplayPlayer.cursor, ReplayPlayer.next, PlayImage)) {
        // Cannot happen after the check; ends the replay rather than guess.
        ReplayPlayer.next = ReplayInput();
        ReplayPlayer.next.kind = InputEnd;
        ReplayPlayer.next.frame = ReplayPlayer.frame;
        ReplayPlayer.endFrame = ReplayPlayer.frame;
    }
}

void BeginReplay()
{
    ReplayPlayer = ReplayPlayerRecord();
    ByteSource start = {ReplayBytes + ReplayFile.startAt, ReplayFile.startLength, 0, false};
    uint32_t frame = 0;
    ReadReplayStart(start, true, &frame);
    ReplayPlayer.frame = frame;
    ReplayPlayer.endFrame = ReplayFile.endFrame;
    ReplayPlayer.inputs = ByteSource{ReplayBytes + ReplayFile.inputAt, ReplayFile.inputLength, 0, false};
    ReplayPlayer.cursor = ReplayCursor{frame, 0, 0};
    ReplayPlayer.playing = 1;
    ReadNextInput();
}

static void Send(uint32_t message, uint32_t wParam, int32_t lParam)
{
    SendWindowMessage(message, wParam, lParam);
}

static void Handle(const ReplayInput &input)
{
    int32_t point = MakePointParam(input.x, input.y);
    switch (input.kind) {
    case InputLeftDown: Send(WM_LBUTTONDOWN, MK_LBUTTON, point); break;
    case InputRightDown: Send(WM_RBUTTONDOWN, MK_RBUTTON, point); break;
    case InputLeftUp: Send(WM_LBUTTONUP, 0, 0); break;
    case InputRightUp: Send(WM_RBUTTONUP, 0, 0); break;
    case InputMove: Send(WM_MOUSEMOVE, input.buttons, point); break;
    case InputCommand: Send(WM_SYSCOMMAND, input.command, 0); break;
    case InputSpeedNoted:
        NoteRunningSpeed();
        JournalSpeedNoted();
        break;
    case InputMenuOpened:
        NoteRunningSpeed();
        EndAnyDrag();
        JournalMenuOpened();
        break;
    case InputClear:
        // As OnSysCommand's "Clear", with the scene it built then.
        NoteRunningSpeed();
        RecordUndoStep();
        LoadSceneImageAndMarks(input.image, input.imageLength);
        PresentFrame();
        JournalClear();
        break;
    case InputSceneOpened:
        // As OnDropFiles once the file loaded; the scene file stays.
        NoteRunningSpeed();
        PrepareUndoStep();
        LoadSceneImageAndMarks(input.image, input.imageLength);
        FinishUndoStep(true);
        NoteFieldChanged();
        JournalSceneOpened();
        break;
    default:
        break;  // a mark: only the coding starts afresh there
    }
}

bool ReplayInputsDue()
{
    return ReplayPlayer.playing && ReplayPlayer.next.kind != InputEnd
        && ReplayPlayer.next.frame == ReplayPlayer.frame;
}

int PlayReplayInputs(int limit)
{
    int handled = 0;
    while (ReplayInputsDue() && (limit < 0 || handled < limit)) {
        // Handled before the next is read: its scene lies in the buffer
        // the next one's is read into.
        ReplayPlayer.injecting = 1;
        Handle(ReplayPlayer.next);
        ReplayPlayer.injecting = 0;
        ReadNextInput();
        handled++;
    }
    return handled;
}

bool ReplayFinished()
{
    return !ReplayInputsDue() && ReplayPlayer.frame >= ReplayPlayer.endFrame;
}

void RunReplayFrame()
{
    // What the stopped cycle's hold does with the step requests.
    if (Settings.speed == 0) {
        if (FrameCycle.stepsRequested > 0)
            FrameCycle.stepsRequested--;
    } else {
        FrameCycle.stepsRequested = 0;
    }
    RunSimulationFrame(true);
    ReplayPlayer.frame++;
    CountJournalFrame();
}

int64_t PlayReplayToEnd(void (*afterFrame)(int64_t frames))
{
    int64_t frames = 0;
    for (;;) {
        PlayReplayInputs(-1);
        if (ReplayFinished())
            return frames;
        RunReplayFrame();
        frames++;
        if (afterFrame)
            afterFrame(frames);
    }
}

void EndReplay()
{
    if (!ReplayPlayer.playing && !ReplayPlayer.pending)
        return;
    bool wasPlaying = ReplayPlayer.playing != 0;
    ReplayPlayer.playing = 0;
    ReplayPlayer.pending = 0;
    if (wasPlaying) {
        SetTitleState("");
        ShowTitleNote("replay ended");
    }
}

void EndPlayingOnOwnInput(uint32_t message, uint32_t wParam)
{
    if (ReplayPlayer.injecting || (!ReplayPlayer.playing && !ReplayPlayer.pending))
        return;
    bool own = false;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSCOMMAND:
    case WM_DROPFILES:
        own = true;
        break;
    case WM_MOUSEMOVE:
        own = (wParam & (MK_LBUTTON | MK_RBUTTON)) != 0;
        break;
    default:
        break;
    }
    if (own)
        EndReplay();
}

void OpenReplayInWindow(const char *name)
{
    if (!LoadReplayFile(name)) {
        char note[TitleTextSize];
        snprintf(note, sizeof note, "replay not played: %s", ReplayFailureReason());
        ShowTitleNote(note);
        return;
    }
    ReplayPlayer.pending = 1;
}

void PlayReplayInWindow()
{
    BeginReplay();
    StartReplayJournal(ReplayPlayer.frame);
    SetTitleState("playing a replay");
    PresentFrame();
    // An end request leaves the replay where it is: the frame cycle saves
    // and ends.
    while (ReplayPlayer.playing && !EndRequested()) {
        while (ReplayInputsDue() && ReplayPlayer.playing && !EndRequested()) {
            PlayReplayInputs(Settings.speed == 0 ? StoppedInputsPerTurn : -1);
            if (Settings.speed == 0 && ReplayInputsDue()) {
                PresentFrame();
                WaitMs(StoppedTurnMs);
            }
        }
        if (!ReplayPlayer.playing || EndRequested())
            return;
        if (ReplayFinished()) {
            EndReplay();
            PresentFrame();
            return;
        }
        int delay = FrameDelay(Settings.speed);
        RunReplayFrame();
        PumpEvents();
        PresentFrame();
        if (!ReplayPlayer.playing)
            return;
        WaitMs(-(Settings.speed == 0 ? SteppedFrameMs : delay));
    }
}

void ResetReplayPlayer()
{
    ReplayPlayer = ReplayPlayerRecord();
}
