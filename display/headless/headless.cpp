// The headless backend: no display; see display/headless/headless.h. The back
// buffer is shown into Headless.screen, the clock is Headless.ticks unless
// realClock is set, and messages come from the caller.
#include "display/headless/headless.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "display/clock.h"
#include "display/messages.h"
#include "display/pasted_text.h"
#include "paint/palette.h"
#include "display/platform.h"
#include "display/title_note.h"
#include "display/window.h"
#include "paint/note_text.h"
#include "sim/field.h"

// Wiped by HeadlessReset (tests); lives to exit.
HeadlessRecord Headless = HeadlessRecord();
static int HeadlessStarted;  // the record has had its start values

void HeadlessReset()
{
    Headless = HeadlessRecord();
    Headless.exitCode = -1;
    Headless.workWidth = HeadlessWorkWidth;
    Headless.workHeight = HeadlessWorkHeight;
    HeadlessStarted = 1;
}

static void EnsureStarted()
{
    if (!HeadlessStarted)
        HeadlessReset();
}

void HeadlessPostAt(uint32_t tick, uint32_t message, uint32_t wParam, int32_t lParam)
{
    EnsureStarted();
    if (Headless.timedCount >= HeadlessTimedMessages)
        return;
    Headless.timed[Headless.timedCount++] = {tick, message, wParam, lParam};
}

uint32_t SysTicks()
{
    return Headless.realClock ? MonotonicMs() : Headless.ticks;
}

// Has the clock reached tick? Signed distance, so the wrap of the tick
// count does not matter.
static bool TickReached(uint32_t tick, uint32_t now)
{
    return (int32_t)(now - tick) >= 0;
}

bool SysOpenDisplay()
{
    EnsureStarted();
    return true;
}

bool SysCreateWindow(const char *title, const char *, const char *)
{
    snprintf(Headless.title, sizeof Headless.title, "%s", title ? title : "");
    return true;
}

void SysSetWindowTitle(const char *title)
{
    Headless.titleCount++;
    snprintf(Headless.title, sizeof Headless.title, "%s", title ? title : "");
}

bool SysCreateBackBuffer()
{
    return !Headless.failBackBuffer;
}

void SysScreenWorkArea(int *width, int *height)
{
    *width = Headless.workWidth;
    *height = Headless.workHeight;
}

// The screen is kept in cells: zoom changes only what a real window shows.
void SysSetZoom(int zoom)
{
    Headless.zoom = zoom;
}

// Showing brings the client size and a paint, as the window system does.
void SysShowWindow()
{
    Headless.windowShown = 1;
    Headless.minimized = 0;
    SendWindowMessage(WM_SIZE, 0, MakePointParam(ClientWidth, ClientHeight));
    Headless.paintPending = 1;
}

void SysUpdateWindow()
{
    if (Headless.paintPending && Headless.windowShown && !Headless.windowDestroyed) {
        Headless.paintPending = 0;
        SendWindowMessage(WM_PAINT, 0, 0);
    }
}

void SysMinimizeWindow()
{
    Headless.minimized = 1;
    SendWindowMessage(WM_SIZE, SizeMinimized, MakePointParam(0, 0));
}

void SysDestroyWindow()
{
    Headless.windowDestroyed = 1;
}

void SysBlit(int width, int height)
{
    Headless.blitCount++;
    Headless.lastBlitWidth = width;
    Headless.lastBlitHeight = height;
    if (!ClipToClientArea(&width, &height))
        return;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            Headless.screen[y][x] = Palette.backBufferColors[Field[CellOffset(x, y)]];
    // The note as a window at 1x shows it.
    snprintf(Headless.fieldNote, sizeof Headless.fieldNote, "%s", FieldNoteText());
    NoteLayoutRecord note;
    LayOutNote(&note, FieldNoteText(), ClientWidth, ClientHeight, 1);
    PaintNoteRows(note, &Headless.screen[0][0], ClientWidth, width, 0, height, NoteInk, NotePaper);
}

void SysInvalidate()
{
    Headless.invalidateCount++;
    Headless.paintPending = 1;
}

void SysAcceptDrops(bool accept)
{
    Headless.acceptDrops = accept ? 1 : 0;
}

void SysOfferFile(const char *)
{
}

bool SysCopyText(const char *text, size_t length)
{
    Headless.copyCount++;
    Headless.clipboardLength = length;
    memcpy(Headless.clipboard, text, length < sizeof Headless.clipboard ? length : sizeof Headless.clipboard);
    return true;
}

const char *SysPageAddress()
{
    return Headless.pageAddress[0] ? Headless.pageAddress : nullptr;
}

void SysRequestPaste()
{
    size_t length = Headless.clipboardLength;
    PostWindowMessage(WM_PASTE,
                      PastedTextStore(Headless.clipboard, length < sizeof Headless.clipboard ? length : sizeof Headless.clipboard),
                      PastedFromClipboard);
}

void SysReplayPlaying(int playing)
{
    Headless.replayPlaying = playing;
}

void SysCaptureMouse()
{
    Headless.captured = 1;
    Headless.captureCount++;
}

void SysReleaseMouse()
{
    Headless.captured = 0;
}

// Posts the timed messages whose tick has come, in the order given, and
// paints when a paint is pending.
void SysPollEvents()
{
    uint32_t now = SysTicks();
    int kept = 0;
    for (int i = 0; i < Headless.timedCount; i++) {
        const HeadlessTimedRecord &t = Headless.timed[i];
        if (TickReached(t.tick, now))
            PostWindowMessage(t.message, t.wParam, t.lParam);
        else
            Headless.timed[kept++] = t;
    }
    Headless.timedCount = kept;
    SysUpdateWindow();
}

// The fake clock jumps to the next timed message or to the deadline,
// whichever comes first; the real clock sleeps.
void SysWaitEvents(uint32_t ms)
{
    Headless.waitCount++;
    if (Headless.realClock) {
        timespec pause = {(time_t)(ms / 1000u), (long)(ms % 1000u) * 1000000L};
        nanosleep(&pause, nullptr);
        Headless.waitedMs += ms;
    } else {
        uint32_t advance = ms;
        for (int i = 0; i < Headless.timedCount; i++) {
            uint32_t until = Headless.timed[i].tick - Headless.ticks;
            if (TickReached(Headless.timed[i].tick, Headless.ticks))
                until = 0;
            if (until < advance)
                advance = until;
        }
        Headless.ticks += advance;
        Headless.waitedMs += advance;
    }
    SysPollEvents();
}

int SysTrackPopupMenu(MenuHandle)
{
    Headless.popupCount++;
    return Headless.popupChoice;
}

// Opens the dialog, then delivers the one message the test asked for (a
// button press or the close box) as the dialog's own loop would.
int SysRunDialog(const DialogTemplateRecord *dialog, DialogProc proc)
{
    Headless.dialogCount++;
    snprintf(Headless.dialogName, sizeof Headless.dialogName, "%s", dialog->name ? dialog->name : "");
    Headless.dialogResult = -1;
    proc(ModalDialog, WM_INITDIALOG, 0, 0);
    if (Headless.dialogMessage != 0)
        proc(ModalDialog, Headless.dialogMessage, Headless.dialogWParam, 0);
    return Headless.dialogResult;
}

void SysEndDialog(int result)
{
    Headless.dialogResult = result;
}

void SysMessageBox(const char *text, const char *caption)
{
    Headless.messageBoxCount++;
    snprintf(Headless.messageBoxText, sizeof Headless.messageBoxText, "%s", text ? text : "");
    snprintf(Headless.messageBoxCaption, sizeof Headless.messageBoxCaption, "%s", caption ? caption : "");
}

void SysTextBox(const char *text, const char *caption)
{
    Headless.textBoxCount++;
    snprintf(Headless.textBoxText, sizeof Headless.textBoxText, "%s", text ? text : "");
    snprintf(Headless.textBoxCaption, sizeof Headless.textBoxCaption, "%s", caption ? caption : "");
}

bool SysChooseFile(FileChoice choice, const char *suggested, char *path, int pathSize)
{
    Headless.chooseCount++;
    Headless.chooseKind = choice;
    snprintf(Headless.chooseSuggested, sizeof Headless.chooseSuggested, "%s", suggested ? suggested : "");
    int length = snprintf(path, (size_t)pathSize, "%s", Headless.chooseAnswer);
    if (length < 0 || length >= pathSize) {
        path[0] = 0;
        return false;
    }
    return length > 0;
}

bool SysAskYesNo(const char *text, const char *caption)
{
    Headless.askCount++;
    snprintf(Headless.askText, sizeof Headless.askText, "%s", text ? text : "");
    snprintf(Headless.askCaption, sizeof Headless.askCaption, "%s", caption ? caption : "");
    return Headless.askAnswer != 0;
}

void SysExitProcess(int code)
{
    Headless.exitCode = code;
    fflush(stdout);
    fflush(stderr);
    exit(code);
}
