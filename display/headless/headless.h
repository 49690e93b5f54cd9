// Controls of the headless backend: no display, the back buffer shown into
// memory, a clock the caller sets, and a record of every platform call that
// tests want to read.
#pragma once
#include <cstddef>
#include <cstdint>
#include "display/window.h"

enum { HeadlessTimedMessages = 64, HeadlessWorkWidth = 1024, HeadlessWorkHeight = 768, HeadlessClipboardSize = 65536,
      HeadlessPageAddressSize = 2048 };

struct HeadlessTimedRecord {
    uint32_t tick;  // delivered once the clock reaches this
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};

struct HeadlessRecord {
    uint32_t ticks;          // the fake clock
    int realClock;           // nonzero: SysTicks reads the real clock (vorl-sim)
    int failBackBuffer;      // SysCreateBackBuffer reports failure
    int windowShown;
    int windowDestroyed;
    int minimized;
    char title[128];         // the window's title, from creation and SysSetWindowTitle
    int titleCount;          // SysSetWindowTitle calls
    int captured;            // mouse capture held
    int captureCount;        // SysCaptureMouse calls
    int acceptDrops;
    int replayPlaying;       // the last SysReplayPlaying
    int blitCount;
    int lastBlitWidth, lastBlitHeight;
    int invalidateCount;
    int paintPending;        // a WM_PAINT comes at the next poll or update
    int messageBoxCount;
    char messageBoxText[1024];
    char messageBoxCaption[80];
    int textBoxCount;        // SysTextBox calls
    char textBoxText[4096];
    char textBoxCaption[80];
    int chooseCount;         // SysChooseFile calls
    int chooseKind;          // the last one's FileChoice
    char chooseSuggested[256];
    char chooseAnswer[4200]; // what the next chooser gives: "" cancels
    int askCount;            // SysAskYesNo calls
    int askAnswer;           // what the next question gets: nonzero "Yes"
    char askText[1024];
    char askCaption[80];
    int popupCount;          // SysTrackPopupMenu calls
    int popupChoice;         // what the next popup returns
    int dialogCount;         // SysRunDialog calls
    char dialogName[32];
    uint32_t dialogMessage;  // sent to the dialog procedure when it opens
    uint32_t dialogWParam;   // (after WM_INITDIALOG); 0 sends nothing more
    int dialogResult;        // what EndDialog gave; -1 when it was not called
    int waitCount;           // SysWaitEvents calls
    uint32_t waitedMs;       // total milliseconds waited
    int exitCode;            // -1 until SysExitProcess
    int workWidth, workHeight;  // the screen's work area (1024 x 768 at reset)
    int zoom;                // the last SysSetZoom; 0 before any
    uint32_t screen[ClientHeight][ClientWidth];  // colours of the last blit, note included
    char fieldNote[128];     // the note drawn over the last blit
    int timedCount;
    HeadlessTimedRecord timed[HeadlessTimedMessages];
    int copyCount;           // SysCopyText calls
    size_t clipboardLength;  // the text's whole length; what fits is kept
    char clipboard[HeadlessClipboardSize];  // what SysCopyText copied, or a paste test's text
    char pageAddress[HeadlessPageAddressSize];  // what SysPageAddress gives, as a page's would: "" for none
};
// Wiped by HeadlessReset (tests, vorl-sim; SysOpenDisplay does it when
// nobody has); lives to exit.
extern HeadlessRecord Headless;

// Back to the start state: clock 0, nothing recorded, no timed messages.
void HeadlessReset();

// Posts message when the fake clock reaches tick (during a wait or poll).
void HeadlessPostAt(uint32_t tick, uint32_t message, uint32_t wParam, int32_t lParam);
