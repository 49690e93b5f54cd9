// Recording the session: the inputs in one byte stream after a start; a
// later start with a mark in the stream, so that the older part can go.
#include "app/replay/replay_journal.h"
#include <cstring>
#include "app/commands/menu_ids.h"
#include "app/commands/mouse_draw.h"
#include "app/commands/undo.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_state.h"
#include "display/messages.h"
#include "scene/checksum.h"
#include "scene/scene_file.h"
#include "scene/settings.h"

ReplayJournalRecord ReplayJournal;
JournalTimingRecord JournalTiming = {JournalStartEveryMs};

// The two starts and the inputs; only pages written cost memory.
static uint8_t StartBuffers[2][ReplayStartMaxBytes];
static uint8_t InputBuffer[ReplayInputMaxBytes];
// The cursor the next input is written from.
static ReplayCursor InputCursor;
// The scene of a "Clear" or an opened scene while it is recorded.
static uint8_t InputImage[SceneImageMaxSize];

// Where each start buffer keeps its undo steps, and the header's flags
// for it (a fresh scene kept as its recipe).
static ReplayStartLayout StartLayouts[2];
static uint32_t StartFlags[2];

static size_t StoreStart(int buffer)
{
    ByteSink sink = {StartBuffers[buffer], sizeof StartBuffers[buffer], 0, false};
    if (!StoreReplayStart(sink, ReplayJournal.frame, &StartLayouts[buffer], &StartFlags[buffer]))
        return 0;
    MarkUndoReach(buffer);
    return sink.used;
}

void StartReplayJournal(uint32_t frame)
{
    ReplayJournal = ReplayJournalRecord();
    ReplayJournal.started = 1;
    ReplayJournal.frame = frame;
    ReplayJournal.startFrame = frame;
    ReplayJournal.newestFrame = frame;
    ReplayJournal.startTick = Pump.pumpTick;
    ReplayJournal.startLength = StoreStart(0);
    ReplayJournal.active = ReplayJournal.startLength != 0;
    ReplayJournal.frameTick = TicksNow();
    InputCursor = ReplayCursor{frame, 0, 0, 0, true};
}

static void Record(const ReplayInput &input)
{
    if (!ReplayJournal.active)
        return;
    ByteSink sink = {InputBuffer, sizeof InputBuffer, ReplayJournal.inputUsed, false};
    ReplayInput stamped = input;
    stamped.frame = ReplayJournal.frame;
    stamped.ms = ReplayJournal.ms;
    PutReplayInput(sink, InputCursor, stamped);
    if (input.kind == InputClear || input.kind == InputSceneOpened)
        ReplayJournal.sceneInputs++;
    // Room is made before every handler (MakeRoom); a stream that still
    // overflowed would replay wrong, so the journal stops instead.
    if (sink.full)
        ReplayJournal.active = 0;
    else
        ReplayJournal.inputUsed = sink.used;
}

// The later start becomes the replay's start; the inputs before it go.
static void AdoptNextStart()
{
    ReplayJournal.start = 1 - ReplayJournal.start;
    ReplayJournal.startLength = ReplayJournal.nextLength;
    size_t keep = ReplayJournal.inputUsed - ReplayJournal.nextInputAt;
    memmove(InputBuffer, InputBuffer + ReplayJournal.nextInputAt, keep);
    ReplayJournal.inputUsed = keep;
    ReplayJournal.nextReady = 0;
    ReplayJournal.startFrame = ReplayJournal.nextFrame;
    ReplayJournal.startMs = ReplayJournal.nextMs;
    ReplayJournal.sceneInputs -= ReplayJournal.nextSceneInputs;
}

static void TakeNextStart()
{
    ReplayJournal.startTick = Pump.pumpTick;
    ReplayJournal.newestFrame = ReplayJournal.frame;
    size_t length = StoreStart(1 - ReplayJournal.start);
    if (length == 0 || sizeof InputBuffer - ReplayJournal.inputUsed < (size_t)ReplayInputLargest)
        return;
    ReplayInput mark = ReplayInput();
    mark.kind = InputMark;
    Record(mark);
    ReplayJournal.nextReady = 1;
    ReplayJournal.nextLength = length;
    ReplayJournal.nextInputAt = ReplayJournal.inputUsed;
    ReplayJournal.nextFrame = ReplayJournal.frame;
    ReplayJournal.nextMs = ReplayJournal.ms;
    ReplayJournal.nextSceneInputs = ReplayJournal.sceneInputs;
}

void CountJournalFrame()
{
    if (!ReplayJournal.started)
        return;
    ReplayJournal.frame++;
    // A frame at "No wait" counts the time it took, so that watching at
    // 1x takes as long as the session did; a stall (a box open, a busy
    // machine) counts no more than a frame at the slowest pace.
    uint32_t now = TicksNow();
    uint32_t took = now - ReplayJournal.frameTick;
    ReplayJournal.frameTick = now;
    if (IsNoWaitSpeed(Settings.speed))
        ReplayJournal.ms += took < (uint32_t)ReplayFrameMsMax ? took : (uint32_t)ReplayFrameMsMax;
    else
        ReplayJournal.ms += ReplayFrameMs(Settings.speed);
    // A turn every 10 minutes, or every half of the frames a replay may
    // hold: a replay then never holds more.
    if (Pump.pumpTick - ReplayJournal.startTick < JournalTiming.startEveryMs
        && ReplayJournal.frame - ReplayJournal.newestFrame < (uint32_t)ReplayFramesMax / 2)
        return;
    // A journal that could not keep a start, or had to stop, begins
    // afresh at the next turn.
    if (!ReplayJournal.active) {
        StartReplayJournal(ReplayJournal.frame);
        return;
    }
    if (ReplayJournal.nextReady)
        AdoptNextStart();
    else if (ReplayJournal.frame - ReplayJournal.startFrame > (uint32_t)ReplayFramesMax / 2) {
        // No later start was kept: by the next turn the replay would grow
        // past its limit.
        StartReplayJournal(ReplayJournal.frame);
        return;
    }
    TakeNextStart();
}

// Before a handler that may record: room for the largest input, else the
// later start is adopted, else the journal starts afresh here.
static bool HasRoom()
{
    return sizeof InputBuffer - ReplayJournal.inputUsed >= (size_t)ReplayInputLargest
        && ReplayJournal.sceneInputs < ReplaySceneInputsMax;
}

static void MakeRoom()
{
    if (!ReplayJournal.active || HasRoom())
        return;
    if (ReplayJournal.nextReady)
        AdoptNextStart();
    if (!HasRoom())
        StartReplayJournal(ReplayJournal.frame);
}

static void RecordKind(int kind)
{
    ReplayInput input = ReplayInput();
    input.kind = kind;
    Record(input);
}

static void RecordPoint(int kind, uint32_t buttons, int32_t lParam)
{
    ReplayInput input = ReplayInput();
    input.kind = kind;
    input.buttons = buttons & (MK_LBUTTON | MK_RBUTTON);
    input.x = PointParamX(lParam);
    input.y = PointParamY(lParam);
    Record(input);
}

static void RecordScene(int kind)
{
    ReplayInput input = ReplayInput();
    input.kind = kind;
    input.imageLength = StoreSceneImage(InputImage);
    input.image = InputImage;
    // A "Clear" carries the files it was built from when it can.
    input.asRecipe = kind == InputClear;
    if (input.imageLength == 0) {
        ReplayJournal.active = 0;
        return;
    }
    Record(input);
}

void JournalSceneOpened() { RecordScene(InputSceneOpened); }
void JournalClear() { RecordScene(InputClear); }
void JournalSpeedNoted() { RecordKind(InputSpeedNoted); }
void JournalMenuOpened() { RecordKind(InputMenuOpened); }

static void RecordCommand(uint32_t wParam)
{
    uint32_t systemCommand = wParam & SystemCommandMask;
    if (systemCommand == SC_KEYMENU || systemCommand == SC_MOUSEMENU) {
        JournalMenuOpened();
    } else if (wParam == CmdClear) {
        JournalClear();
    } else if (IsReplayedCommand(wParam)) {
        ReplayInput input = ReplayInput();
        input.kind = InputCommand;
        input.command = wParam;
        Record(input);
    } else {
        JournalSpeedNoted();
    }
}

bool ObserveDispatch(uint32_t message, uint32_t wParam, int32_t lParam, bool after)
{
    if (!after) {
        if (FilterViewerInput(message, wParam))
            return true;
        MakeRoom();
        ReplayJournal.wasDragging = Drag.state != DragNone;
        return false;
    }
    switch (message) {
    case WM_LBUTTONDOWN: RecordPoint(InputLeftDown, 0, lParam); break;
    case WM_RBUTTONDOWN: RecordPoint(InputRightDown, 0, lParam); break;
    case WM_LBUTTONUP: RecordKind(InputLeftUp); break;
    case WM_RBUTTONUP: RecordKind(InputRightUp); break;
    case WM_MOUSEMOVE:
        // A move without a drag changes nothing.
        if (ReplayJournal.wasDragging)
            RecordPoint(InputMove, wParam, lParam);
        break;
    case WM_SYSCOMMAND: RecordCommand(wParam); break;
    default: break;
    }
    return false;
}

// Hands the replay's bytes to put in order, piece by piece: the header, the
// start, the inputs, the end and the checksum. False when the journal is
// off or put failed.
typedef bool (*ReplayPut)(const uint8_t *bytes, size_t length, void *to);

// The replay's start as it goes out: the stored start with only the undo
// steps its inputs reached, the oldest of them on; the rest are counted
// without their scenes.
struct StartPiece {
    const uint8_t *bytes;
    size_t length;
};
enum { StartPieces = 4 };

static size_t CutStart(StartPiece pieces[StartPieces], uint8_t counts[4])
{
    const uint8_t *start = StartBuffers[ReplayJournal.start];
    const ReplayStartLayout &layout = StartLayouts[ReplayJournal.start];
    const UndoReachRecord &reach = UndoReach[ReplayJournal.start];
    int floor[2] = {reach.undoFloor, reach.redoFloor};
    int kept[2], skipped[2];
    for (int redo = 0; redo < 2; redo++) {
        // Fillers are never reached; were one, it stays a filler.
        int first = floor[redo] > layout.fillers[redo] ? floor[redo] : layout.fillers[redo];
        kept[redo] = layout.count[redo] - first;
        skipped[redo] = first - layout.fillers[redo];
    }
    int undoImages = layout.count[0] - layout.fillers[0];
    int images = undoImages + layout.count[1] - layout.fillers[1];
    counts[0] = (uint8_t)layout.count[0];
    counts[1] = (uint8_t)layout.count[1];
    counts[2] = (uint8_t)kept[0];
    counts[3] = (uint8_t)kept[1];
    const size_t *at = layout.imageAt;
    pieces[0] = StartPiece{start, layout.countsAt};
    pieces[1] = StartPiece{counts, 4};
    pieces[2] = StartPiece{start + at[skipped[0]], at[undoImages] - at[skipped[0]]};
    pieces[3] = StartPiece{start + at[undoImages + skipped[1]], at[images] - at[undoImages + skipped[1]]};
    size_t length = 0;
    for (int i = 0; i < StartPieces; i++)
        length += pieces[i].length;
    return length;
}

static bool EmitReplay(ReplayPut put, void *to)
{
    if (!ReplayJournal.active)
        return false;
    uint8_t end[24];
    ByteSink endSink = {end, sizeof end, 0, false};
    ReplayCursor cursor = InputCursor;
    ReplayInput last = ReplayInput();
    last.kind = InputEnd;
    last.frame = ReplayJournal.frame;
    last.ms = ReplayJournal.ms - ReplayJournal.startMs;
    PutReplayInput(endSink, cursor, last);
    StartPiece start[StartPieces];
    uint8_t counts[4];
    size_t startLength = CutStart(start, counts);
    uint8_t header[ReplayHeaderSize];
    ByteSink headerSink = {header, sizeof header, 0, false};
    PutBytes(headerSink, (const uint8_t *)REPLAY_MAGIC, ReplayMagicSize);
    PutU16(headerSink, ReplayVersion);
    PutU16(headerSink, StartFlags[ReplayJournal.start] | ReplayFlagTimed);
    PutU32(headerSink, (uint32_t)startLength);
    PutU32(headerSink, (uint32_t)(ReplayJournal.inputUsed + endSink.used));
    const StartPiece parts[] = {
        {header, headerSink.used}, start[0], start[1], start[2], start[3],
        {InputBuffer, ReplayJournal.inputUsed}, {end, endSink.used},
    };
    uint32_t crc = 0;
    for (const auto &part : parts) {
        crc = Crc32(part.bytes, part.length, crc);
        if (!put(part.bytes, part.length, to))
            return false;
    }
    uint8_t sum[ReplayChecksumSize];
    ByteSink sumSink = {sum, sizeof sum, 0, false};
    PutU32(sumSink, crc);
    return put(sum, sizeof sum, to);
}

static bool PutToFile(const uint8_t *bytes, size_t length, void *to)
{
    return fwrite(bytes, 1, length, (FILE *)to) == length;
}

static bool PutToSink(const uint8_t *bytes, size_t length, void *to)
{
    ByteSink &sink = *(ByteSink *)to;
    PutBytes(sink, bytes, length);
    return !sink.full;
}

bool WriteJournalReplay(FILE *file)
{
    return EmitReplay(PutToFile, file);
}

size_t WriteJournalReplayBytes(uint8_t *out, size_t capacity)
{
    ByteSink sink = {out, capacity, 0, false};
    return EmitReplay(PutToSink, &sink) ? sink.used : 0;
}

void ResetReplayJournal()
{
    ReplayJournal = ReplayJournalRecord();
}
