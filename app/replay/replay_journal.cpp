// Recording the session: the inputs in one byte stream after a start; a
// later start with a mark in the stream, so that the older part can go.
#include "app/replay/replay_journal.h"
#include <cstring>
#include "app/commands/menu_ids.h"
#include "app/commands/mouse_draw.h"
#include "app/replay/replay_format.h"
#include "app/replay/replay_player.h"
#include "app/replay/replay_state.h"
#include "display/messages.h"
#include "scene/checksum.h"
#include "scene/scene_file.h"

ReplayJournalRecord ReplayJournal;
JournalTimingRecord JournalTiming = {JournalStartEveryMs};

// The two starts and the inputs; only pages written cost memory.
static uint8_t StartBuffers[2][ReplayStartMaxBytes];
static uint8_t InputBuffer[ReplayInputMaxBytes];
// The cursor the next input is written from.
static ReplayCursor InputCursor;
// The scene of a "Clear" or an opened scene while it is recorded.
static uint8_t InputImage[SceneImageMaxSize];

static size_t StoreStart(int buffer)
{
    ByteSink sink = {StartBuffers[buffer], sizeof StartBuffers[buffer], 0, false};
    return StoreReplayStart(sink, ReplayJournal.frame) ? sink.used : 0;
}

void StartReplayJournal(uint32_t frame)
{
    ReplayJournal = ReplayJournalRecord();
    ReplayJournal.started = 1;
    ReplayJournal.frame = frame;
    ReplayJournal.startTick = Pump.pumpTick;
    ReplayJournal.startLength = StoreStart(0);
    ReplayJournal.active = ReplayJournal.startLength != 0;
    InputCursor = ReplayCursor{frame, 0, 0};
}

static void Record(const ReplayInput &input)
{
    if (!ReplayJournal.active)
        return;
    ByteSink sink = {InputBuffer, sizeof InputBuffer, ReplayJournal.inputUsed, false};
    ReplayInput stamped = input;
    stamped.frame = ReplayJournal.frame;
    PutReplayInput(sink, InputCursor, stamped);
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
}

static void TakeNextStart()
{
    ReplayJournal.startTick = Pump.pumpTick;
    size_t length = StoreStart(1 - ReplayJournal.start);
    if (length == 0 || sizeof InputBuffer - ReplayJournal.inputUsed < (size_t)ReplayInputLargest)
        return;
    ReplayInput mark = ReplayInput();
    mark.kind = InputMark;
    Record(mark);
    ReplayJournal.nextReady = 1;
    ReplayJournal.nextLength = length;
    ReplayJournal.nextInputAt = ReplayJournal.inputUsed;
}

void CountJournalFrame()
{
    if (!ReplayJournal.started)
        return;
    ReplayJournal.frame++;
    if (Pump.pumpTick - ReplayJournal.startTick < JournalTiming.startEveryMs)
        return;
    // A journal that could not keep a start, or had to stop, begins
    // afresh at the next turn.
    if (!ReplayJournal.active) {
        StartReplayJournal(ReplayJournal.frame);
        return;
    }
    if (ReplayJournal.nextReady)
        AdoptNextStart();
    TakeNextStart();
}

// Before a handler that may record: room for the largest input, else the
// later start is adopted, else the journal starts afresh here.
static void MakeRoom()
{
    if (!ReplayJournal.active)
        return;
    if (sizeof InputBuffer - ReplayJournal.inputUsed >= (size_t)ReplayInputLargest)
        return;
    if (ReplayJournal.nextReady)
        AdoptNextStart();
    if (sizeof InputBuffer - ReplayJournal.inputUsed < (size_t)ReplayInputLargest)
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

void ObserveDispatch(uint32_t message, uint32_t wParam, int32_t lParam, bool after)
{
    if (!after) {
        EndPlayingOnOwnInput(message, wParam);
        MakeRoom();
        ReplayJournal.wasDragging = Drag.state != DragNone;
        return;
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
}

static bool WriteChecked(FILE *file, const uint8_t *bytes, size_t length, uint32_t *crc)
{
    *crc = Crc32(bytes, length, *crc);
    return fwrite(bytes, 1, length, file) == length;
}

bool WriteJournalReplay(FILE *file)
{
    if (!ReplayJournal.active)
        return false;
    uint8_t end[16];
    ByteSink endSink = {end, sizeof end, 0, false};
    ReplayCursor cursor = InputCursor;
    ReplayInput last = ReplayInput();
    last.kind = InputEnd;
    last.frame = ReplayJournal.frame;
    PutReplayInput(endSink, cursor, last);
    uint8_t header[ReplayHeaderSize];
    ByteSink headerSink = {header, sizeof header, 0, false};
    PutBytes(headerSink, (const uint8_t *)REPLAY_MAGIC, ReplayMagicSize);
    PutU16(headerSink, ReplayVersion);
    PutU16(headerSink, 0);
    PutU32(headerSink, (uint32_t)ReplayJournal.startLength);
    PutU32(headerSink, (uint32_t)(ReplayJournal.inputUsed + endSink.used));
    uint32_t crc = 0;
    bool written = WriteChecked(file, header, headerSink.used, &crc)
        && WriteChecked(file, StartBuffers[ReplayJournal.start], ReplayJournal.startLength, &crc)
        && WriteChecked(file, InputBuffer, ReplayJournal.inputUsed, &crc)
        && WriteChecked(file, end, endSink.used, &crc);
    uint8_t sum[ReplayChecksumSize];
    ByteSink sumSink = {sum, sizeof sum, 0, false};
    PutU32(sumSink, crc);
    return written && fwrite(sum, 1, sizeof sum, file) == sizeof sum;
}

void ResetReplayJournal()
{
    ReplayJournal = ReplayJournalRecord();
}
