// The replay player: inputs go through SendWindowMessage to the program's
// own handlers, so that a replay and the session it recorded take the same
// paths; the inputs that come without a message are carried out as their
// handlers carry them out. In the window it plays in slices of the frame
// cycle's turns, paced by the replay's own time, with the watching keys.
#include "app/replay/replay_player.h"
#include <cstdio>
#include <cstring>
#include "app/cycle/present.h"
#include "app/cycle/frames.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/play_commands.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_journal.h"
#include "app/replay/replay_recipe.h"
#include "app/replay/replay_state.h"
#include "app/commands/setting_commands.h"
#include "app/scenes/scene_save.h"
#include "display/platform.h"
#include "display/title_note.h"
#include "app/commands/undo.h"
#include "app/commands/menu_ids.h"
#include "app/input/shortcuts.h"
#include "app/input/system_menu.h"
#include "display/end_request.h"
#include "display/menu.h"
#include "display/zoom.h"
#include "display/messages.h"
#include "display/window.h"
#include "scene/free_name.h"
#include "scene/settings.h"

enum {
    // A turn of the window's frame cycle while a replay plays: a slice of
    // work, then a present and a look at the events.
    TurnMs = 16,
    SliceMs = 30,
    // Time a late turn may still catch up, so that a stall (a slow input,
    // a busy machine) does not end in a rush.
    CatchUpMs = 4 * TurnMs,
    // While stopped, inputs of one frame are shown a few a turn, so that a
    // stroke drawn at "Stop" is seen being drawn.
    StoppedInputsPerTurn = 4,
    // How long a paused replay sleeps between looks at the events.
    PausedWaitMs = 250,
    ReplayTitleSize = 64
};

static const char ReplayQuestion[] = "Play the replay anyway? The scene will be lost.";
static const char ReplayExtension[] = REPLAY_FILE_EXTENSION;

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
    StartRecipeSteps();
    ByteSource start = {ReplayBytes + ReplayFile.startAt, ReplayFile.startLength, 0, false};
    uint32_t frame = 0;
    ReadReplayStart(start, ReplayFile.flags, true, &frame);
    ReplayPlayer.frame = frame;
    ReplayPlayer.endFrame = ReplayFile.endFrame;
    ReplayPlayer.totalMs = ReplayFile.endMs;
    ReplayPlayer.inputs = ByteSource{ReplayBytes + ReplayFile.inputAt, ReplayFile.inputLength, 0, false};
    ReplayPlayer.cursor = ReplayCursor{frame, 0, 0, 0, (ReplayFile.flags & ReplayFlagTimed) != 0};
    ReplayPlayer.lastInputFrame = frame;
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
        ReplayPlayer.lastInputFrame = ReplayPlayer.next.frame;
        ReplayPlayer.lastInputMs = ReplayPlayer.next.ms;
        ReadNextInput();
        handled++;
    }
    return handled;
}

bool ReplayFinished()
{
    return !ReplayInputsDue() && ReplayPlayer.frame >= ReplayPlayer.endFrame;
}

uint32_t ReplayNextFrameMs()
{
    if (!ReplayPlayer.cursor.timed)
        return ReplayFrameMs(Settings.speed);
    // The time between two inputs shared out over the frames between them:
    // their pace, or what they took at "No wait".
    const ReplayPlayerRecord &p = ReplayPlayer;
    uint64_t frames = p.next.frame - p.lastInputFrame;
    uint64_t k = p.frame - p.lastInputFrame;
    if (frames == 0 || k >= frames || p.next.ms < p.lastInputMs)
        return 0;
    uint64_t span = p.next.ms - p.lastInputMs;
    return (uint32_t)(span * (k + 1) / frames - span * k / frames);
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
    ReplayPlayer.playedMs += ReplayNextFrameMs();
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

// The player's own scene while a replay plays: the newest undo step of the
// player's history when it stops. Set when the window starts a replay;
// wiped by ResetReplayPlayer (tests); lives to exit.
static struct {
    size_t length;
    char sceneName[SceneNameSize];
    uint8_t image[SceneImageMaxSize];
} HeldScene;

static void PutHeldSceneBack()
{
    if (HeldScene.length == 0)
        return;
    TakeBackUndoHistory(HeldScene.image, HeldScene.length, HeldScene.sceneName);
    HeldScene.length = 0;
}

void EndReplayWith(const char *note)
{
    if (!ReplayPlayer.playing && !ReplayPlayer.pending)
        return;
    bool shown = ReplayPlayer.inWindow != 0;
    bool wasPlaying = ReplayPlayer.playing != 0;
    ReplayPlayer.playing = 0;
    ReplayPlayer.pending = 0;
    ReplayPlayer.checking = 0;
    ReplayPlayer.inWindow = 0;
    if (wasPlaying && shown) {
        PutHeldSceneBack();
        // The journal begins again from the history as it now is.
        StartReplayJournal(ReplayJournal.frame);
    }
    if (shown) {
        SetTitleState("");
        ShowTitleNote(note);
        SysReplayPlaying(0);
    }
}

void EndReplay()
{
    EndReplayWith("replay ended");
}

static const char *const PaceNames[ReplayPaceCount] = {"1x", "2x", "4x", "8x", "fastest"};

static int FormatTime(char *text, size_t size, uint32_t ms)
{
    uint32_t seconds = ms / 1000;
    if (seconds >= 3600)
        return snprintf(text, size, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return snprintf(text, size, "%u:%02u", seconds / 60, seconds % 60);
}

void ReplayTitleText(char *text, size_t size)
{
    char played[16], total[16];
    FormatTime(played, sizeof played, ReplayPlayer.playedMs);
    FormatTime(total, sizeof total, ReplayPlayer.totalMs);
    const char *how = ReplayPlayer.paused ? "paused"
        : ReplayPlayer.toEnd              ? "to the end"
                                          : PaceNames[ReplayPlayer.pace];
    snprintf(text, size, "replay %s of %s, %s", played, total, how);
}

// The title follows the replay; changed only when its text does.
static void ShowReplayTitle()
{
    char text[ReplayTitleSize];
    if (ReplayPlayer.checking)
        snprintf(text, sizeof text, "checking a replay");
    else
        ReplayTitleText(text, sizeof text);
    if (strcmp(text, TitleNote.state) != 0)
        SetTitleState(text);
}

static void StartWatching(const ReplayPlayerRecord &watching);

// Home: the replay begins again from its start, at the pace it had.
static void WatchFromStart()
{
    ReplayPlayerRecord watching = ReplayPlayer;
    watching.toEnd = 0;
    StartWatching(watching);
}

// The watching keys: Space pauses and resumes, Right and Left change the
// pace, End runs to the end, Home goes back to the start, Escape stops
// watching. True when the key is one of them (its work done).
static bool WatchKey(uint32_t keyParam)
{
    if ((keyParam & ~(uint32_t)KeyCodeMask) != 0)
        return false;
    switch (keyParam & KeyCodeMask) {
    case VK_SPACE:
        ReplayPlayer.paused = !ReplayPlayer.paused;
        break;
    case VK_RIGHT:
        if (ReplayPlayer.pace < ReplayPaceCount - 1)
            ReplayPlayer.pace++;
        break;
    case VK_LEFT:
        if (ReplayPlayer.pace > 0)
            ReplayPlayer.pace--;
        break;
    case VK_END:
        ReplayPlayer.toEnd = 1;
        ReplayPlayer.paused = 0;
        break;
    case VK_HOME:
        // Opened and still checked, it starts at the start anyway.
        if (ReplayPlayer.playing)
            WatchFromStart();
        break;
    case VK_ESCAPE:
        EndReplayWith("replay stopped");
        return true;
    default:
        return false;
    }
    if (ReplayPlayer.inWindow) {
        ShowReplayTitle();
        SysReplayPlaying(1);
    }
    return true;
}

// The viewer's commands that change nothing the replay plays with: a
// picture or a GIF of what plays, Help, About, the zoom, and the replay
// being watched saved as it is. They are carried out here, without the
// speed noted nor a drag ended as their handler would, and watching goes
// on.
static bool LeavesReplayAlone(uint32_t command)
{
    switch (command) {
    case CmdScreenshot:
    case CmdRecordGif:
    case CmdSaveReplay:
    case CmdHelp:
    case CmdAbout:
    case CmdZoomIn:
    case CmdZoomOut:
        return true;
    default:
        return command >= CmdZoomBase && command < CmdZoomBase + ZoomMax - ZoomMin + 1;
    }
}

bool FilterViewerInput(uint32_t message, uint32_t wParam)
{
    if (ReplayPlayer.injecting || (!ReplayPlayer.playing && !ReplayPlayer.pending))
        return false;
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // The replay's own drag must not see the viewer's hand.
        return true;
    case WM_KEYDOWN:
        if (WatchKey(wParam))
            return true;
        if (LeavesReplayAlone((uint32_t)ShortcutCommand(wParam))) {
            RunCommand(ShortcutCommand(wParam));
            return true;
        }
        EndReplay();
        return false;
    case WM_SYSCOMMAND:
        if (LeavesReplayAlone(wParam)) {
            RunCommand((int32_t)wParam);
            return true;
        }
        // The menu opens over the replay; its choice comes back here.
        if ((wParam & SystemCommandMask) == SC_KEYMENU || (wParam & SystemCommandMask) == SC_MOUSEMENU) {
            TrackSystemMenu();
            return true;
        }
        EndReplay();
        return false;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_DROPFILES:
        EndReplay();
        return false;
    default:
        return false;
    }
}

void OpenReplayInWindow(const char *name)
{
    // The bytes of a replay still playing are about to be replaced.
    EndReplayWith("replay ended");
    if (!BeginReplayFileCheck(name) || strlen(name) >= sizeof ReplayPlayer.fileName) {
        char note[TitleTextSize];
        snprintf(note, sizeof note, "replay not played: %s",
                 ReplayFailureReason()[0] ? ReplayFailureReason() : "its name is too long");
        // As a refused scene says it: a player who started the window
        // from a terminal looks there.
        fprintf(stderr, "vorl: %s: %s\n", name, note);
        ShowTitleNote(note);
        return;
    }
    WatchReplayInWindow(name, true);
}

void WatchReplayInWindow(const char *name, bool checking)
{
    ReplayPlayer = ReplayPlayerRecord();
    snprintf(ReplayPlayer.fileName, sizeof ReplayPlayer.fileName, "%s", name);
    ReplayPlayer.pending = 1;
    ReplayPlayer.checking = checking ? 1 : 0;
    ReplayPlayer.inWindow = 1;
    SysReplayPlaying(1);
    ShowReplayTitle();
}

// NAME.vorl beside NAME.vorlreplay, or NAME-2.vorl, NAME-3.vorl, ...: a
// name no file has, so that the replay's scene never goes over one.
static bool ChooseReplaySceneName(char *name, size_t size)
{
    const char *replay = ReplayPlayer.fileName;
    size_t stem = strlen(replay);
    size_t extension = sizeof ReplayExtension - 1;
    if (stem > extension && strcmp(replay + stem - extension, ReplayExtension) == 0)
        stem -= extension;
    return ChooseFreeSceneName(replay, stem, name, size);
}

// The checked replay begins in the window: the player's scene saved and
// held for the undo history, the scene file named after the replay.
static void StartPlayingInWindow()
{
    char sceneName[SceneNameSize];
    if (!ChooseReplaySceneName(sceneName, sizeof sceneName)) {
        EndReplayWith("replay not played: no free name for its scene");
        return;
    }
    if (!SaveSceneOrAsk(ReplayQuestion)) {
        EndReplayWith("replay not played");
        return;
    }
    HeldScene.length = StoreSceneImage(HeldScene.image);
    memcpy(HeldScene.sceneName, SceneFileName, sizeof HeldScene.sceneName);
    SetUndoHistoryAside();
    SetSceneFileName(sceneName);
    StartWatching(ReplayPlayer);
}

// The replay's start put back and played from, watched as before.
static void StartWatching(const ReplayPlayerRecord &watching)
{
    ReplayPlayerRecord kept = watching;
    BeginReplay();
    ReplayPlayer.inWindow = 1;
    ReplayPlayer.paused = kept.paused;
    ReplayPlayer.pace = kept.pace;
    ReplayPlayer.toEnd = kept.toEnd;
    memcpy(ReplayPlayer.fileName, kept.fileName, sizeof ReplayPlayer.fileName);
    ReplayPlayer.lastTick = TicksNow();
    StartReplayJournal(ReplayPlayer.frame);
    NoteFieldChanged();
    ShowReplayTitle();
}

static void CheckInTurn()
{
    int stage = ContinueReplayCheck(SliceMs);
    if (stage == ReplayCheckRefused) {
        char note[TitleTextSize];
        snprintf(note, sizeof note, "replay not played: %s", ReplayFailureReason());
        EndReplayWith(note);
    } else if (stage == ReplayCheckPassed) {
        ReplayFile = ReplayCheck.info;
        ReplayPlayer.checking = 0;
    }
    PumpEvents();
    if (ReplayPlayer.pending && ReplayPlayer.checking)
        WaitMs(0);
}

// One slice of the replay: inputs and frames as far as the pace allows
// (all it can in SliceMs when fastest or running to the end).
static bool PlaySlice(uint32_t begun)
{
    bool fast = ReplayPlayer.toEnd || ReplayPlayer.pace == ReplayPaceCount - 1;
    uint32_t multiplier = 1u << ReplayPlayer.pace;
    uint32_t late = begun - ReplayPlayer.lastTick;
    ReplayPlayer.lastTick = begun;
    if (!fast)
        ReplayPlayer.allowanceMs += (late < (uint32_t)CatchUpMs ? late : (uint32_t)CatchUpMs) * multiplier;
    int inputsLeft = StoppedInputsPerTurn * (int)multiplier;
    bool changed = false;
    // An end request leaves the replay where it is: the frame cycle saves
    // and ends.
    while (ReplayPlayer.playing && !EndRequested() && TicksNow() - begun < (uint32_t)SliceMs) {
        if (ReplayInputsDue()) {
            if (!fast && Settings.speed == 0 && inputsLeft-- <= 0)
                break;
            PlayReplayInputs(1);
            changed = true;
            continue;
        }
        if (ReplayFinished()) {
            EndReplay();
            return true;
        }
        uint32_t cost = ReplayNextFrameMs();
        if (!fast) {
            if (ReplayPlayer.allowanceMs < cost)
                break;
            ReplayPlayer.allowanceMs -= cost;
        }
        RunReplayFrame();
        changed = true;
    }
    return changed;
}

void ReplayTurn()
{
    if (ReplayPlayer.checking) {
        ShowReplayTitle();
        CheckInTurn();
        return;
    }
    if (ReplayPlayer.pending)
        StartPlayingInWindow();
    if (!ReplayPlayer.playing)
        return;
    if (ReplayPlayer.paused) {
        ReplayPlayer.allowanceMs = 0;
        PresentFrame();
        WaitForEvents(PausedWaitMs);
        ReplayPlayer.lastTick = TicksNow();
        ShowReplayTitle();
        return;
    }
    if (PlaySlice(TicksNow()) || WindowState.fieldChanged)
        PresentFrame();
    PumpEvents();
    if (!ReplayPlayer.playing)
        return;
    ShowReplayTitle();
    if (!ReplayPlayer.toEnd && ReplayPlayer.pace != ReplayPaceCount - 1)
        WaitMs(-TurnMs);
}

void ResetReplayPlayer()
{
    ReplayPlayer = ReplayPlayerRecord();
    HeldScene.length = 0;
}
