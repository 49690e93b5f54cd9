// One recorded input in the replay's bytes: the frames since the last
// input, the kind, then what the kind carries; points as differences.
#include "app/replay/replay_format.h"
#include "app/replay/replay_recipe.h"
#include "app/commands/menu_ids.h"
#include "display/messages.h"
#include "scene/settings.h"

// Frame times ReplayFrameMs falls back on when FrameDelay gives no positive pace: SteppedFrameMs
// for speed 0, NoWaitFrameMs for any other speed.
enum { SteppedFrameMs = 36, NoWaitFrameMs = 10 };

// Speed 0 is left out, so a stepped pace never counts as "No wait" even when FrameDelay(0) is not
// positive.
bool IsNoWaitSpeed(int speed)
{
    return speed != 0 && FrameDelay(speed) <= 0;
}

uint32_t ReplayFrameMs(int speed)
{
    int delay = FrameDelay(speed);
    if (delay > 0)
        return (uint32_t)delay;
    // For example, a speed whose FrameDelay is 0 counts 10 ms unless it is speed 0, which counts
    // 36 ms.
    return speed == 0 ? (uint32_t)SteppedFrameMs : (uint32_t)NoWaitFrameMs;
}

bool IsReplayedCommand(uint32_t command)
{
    static const struct {
        uint32_t first;
        uint32_t count;
    } Replayed[] = {
        {CmdDrawingOn, 1},  {CmdPenBase, PenItemCount}, {CmdEraserBase, EraserItemCount},
        {CmdSpeedBase, SpeedItemCount}, {CmdSand1Base, SandItemCount}, {CmdSand2Base, SandItemCount},
        {CmdPause, 1},      {CmdStepFrame, 1},          {CmdUndo, 1}, {CmdRedo, 1},
    };
    // Each range covers first up to first + count - 1, so an entry with count 1 matches only its
    // own command.
    for (const auto &range : Replayed)
        if (command >= range.first && command < range.first + range.count)
            return true;
    return false;
}

// MoveButtons is the only part of a move's button byte that is written; GetReplayInput refuses a
// byte with any other bit set.
enum { PointMask = 0xFFFF, MoveButtons = MK_LBUTTON | MK_RBUTTON };

// A point's coordinate travels as its 16-bit difference, zigzagged so
// that small steps either way take one byte.
static uint32_t ZigZag(int32_t from, int32_t to)
{
    // The difference wraps to 16 bits. From 10 to 7 the step is -3 and codes as 5; from 7 to 10 it
    // is +3 and codes as 6; from 0 to 65535 it is -1 and codes as 1.
    int16_t step = (int16_t)(uint16_t)((uint32_t)(to - from) & PointMask);
    return step >= 0 ? (uint32_t)step * 2u : (uint32_t)(-(int32_t)step) * 2u - 1u;
}

static int32_t UnZigZag(int32_t from, uint32_t code)
{
    // Odd codes are negative steps: 5 gives -3, and 6 gives 3. The sum is masked back to 0..65535,
    // as the writer keeps its cursor.
    int32_t step = (code & 1u) ? -(int32_t)((code + 1u) / 2u) : (int32_t)(code / 2u);
    return (int32_t)((uint32_t)(from + step) & PointMask);
}

static bool HasPoint(int kind)
{
    return kind == InputLeftDown || kind == InputRightDown || kind == InputMove;
}

void PutReplayInput(ByteSink &sink, ReplayCursor &cursor, const ReplayInput &input)
{
    SceneRecipe recipe;
    // Only a "Clear" that asks for a recipe, and whose image SceneRecipeOf recognises, goes out as
    // InputClearRecipe. Any other "Clear" goes out as its packed image.
    bool asRecipe = input.kind == InputClear && input.asRecipe && SceneRecipeOf(input.image, input.imageLength, recipe);
    PutNumber(sink, input.frame - cursor.frame);
    PutU8(sink, (uint32_t)(asRecipe ? InputClearRecipe : input.kind));
    cursor.frame = input.frame;
    if (input.kind == InputMove)
        PutU8(sink, input.buttons & MoveButtons);
    if (HasPoint(input.kind)) {
        PutNumber(sink, ZigZag(cursor.x, input.x));
        PutNumber(sink, ZigZag(cursor.y, input.y));
        // The cursor keeps the masked value, the same one UnZigZag returns, so the writer's and
        // the reader's cursors stay equal.
        cursor.x = input.x & PointMask;
        cursor.y = input.y & PointMask;
    }
    if (input.kind == InputCommand)
        PutNumber(sink, input.command);
    if (asRecipe)
        PutSceneRecipe(sink, input.image, input.imageLength, recipe);
    else if (input.kind == InputClear || input.kind == InputSceneOpened)
        PutPackedImage(sink, input.image, input.imageLength);
    // The end carries its time whole, not as a difference, and it does not move cursor.ms.
    if (input.kind == InputEnd) {
        PutNumber(sink, input.ms);
    } else if (cursor.timed) {
        PutNumber(sink, input.ms - cursor.ms);
        cursor.ms = input.ms;
    }
    // A mark resets the point cursor to 0,0, the point a fresh journal's cursor begins with.
    if (input.kind == InputMark)
        cursor.x = cursor.y = 0;
}

// A point as the window's reach allows (ReachPointParam).
static bool WithinReach(int32_t x, int32_t y)
{
    // The 16-bit value is read as signed, so 65535 is compared to the limits as -1.
    int32_t signedX = (int16_t)(uint16_t)x, signedY = (int16_t)(uint16_t)y;
    return signedX >= PointMinX && signedX <= PointMaxX && signedY >= PointMinY && signedY <= PointMaxY;
}

bool GetReplayInput(ByteSource &source, ReplayCursor &cursor, ReplayInput &input, uint8_t *image)
{
    // Clearing the input makes the fields a kind does not carry read as zero.
    input = ReplayInput();
    uint32_t delta = GetNumber(source);
    // A failure only marks the source bad and reading goes on. Every failure is settled once, at
    // the end of the function.
    if (delta > UINT32_MAX - cursor.frame)
        source.bad = true;
    input.frame = cursor.frame + delta;
    input.kind = (int)GetU8(source);
    if (input.kind < InputLeftDown || input.kind > InputClearRecipe)
        source.bad = true;
    bool fromRecipe = input.kind == InputClearRecipe;
    // A recipe is handed on as an ordinary "Clear"; fromRecipe only chooses its decoder.
    if (fromRecipe)
        input.kind = InputClear;
    if (input.kind == InputMove) {
        input.buttons = GetU8(source);
        if (input.buttons & ~(uint32_t)MoveButtons)
            source.bad = true;
    }
    if (HasPoint(input.kind)) {
        uint32_t dx = GetNumber(source), dy = GetNumber(source);
        // A 16-bit difference zigzags to 0-65535.
        if (dx > PointMask || dy > PointMask)
            source.bad = true;
        input.x = UnZigZag(cursor.x, dx);
        input.y = UnZigZag(cursor.y, dy);
        if (!WithinReach(input.x, input.y))
            source.bad = true;
    }
    if (input.kind == InputCommand) {
        input.command = GetNumber(source);
        if (!IsReplayedCommand(input.command))
            source.bad = true;
    }
    if (input.kind == InputClear || input.kind == InputSceneOpened) {
        // image must hold SceneImageMaxSize bytes.
        input.imageLength = fromRecipe ? GetSceneRecipe(source, image) : GetPackedImage(source, image);
        input.image = image;
    }
    if (input.kind == InputEnd) {
        input.ms = GetNumber(source);
        // No time before the end runs past it.
        if (cursor.timed && input.ms < cursor.ms)
            source.bad = true;
    } else if (cursor.timed) {
        uint32_t since = GetNumber(source);
        if (since > UINT32_MAX - cursor.ms)
            source.bad = true;
        input.ms = cursor.ms + since;
    }
    // On failure the cursor is left as it was, still standing before this input.
    if (source.bad)
        return false;
    cursor.frame = input.frame;
    if (cursor.timed && input.kind != InputEnd)
        cursor.ms = input.ms;
    if (HasPoint(input.kind)) {
        cursor.x = input.x;
        cursor.y = input.y;
    }
    if (input.kind == InputMark)
        cursor.x = cursor.y = 0;
    return true;
}
