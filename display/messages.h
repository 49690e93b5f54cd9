// Window messages: their numbers, the handler list, WndProc's dispatch, the
// message ring that the backends post into and the frame cycle drains, and
// the pump and the timed wait.
#pragma once
#include <cstdint>

typedef int WindowHandle;  // the one main window is MainWindow
enum { NoWindow = 0, MainWindow = 1 };

// The message numbers this program knows, as the window system numbers them.
enum {
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_QUERYNEWPALETTE = 0x030F,
    WM_PALETTEISCHANGING = 0x0310,
    WM_PALETTECHANGED = 0x0311,
    WM_KEYDOWN = 0x0100,
    WM_CHAR = 0x0102,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_CTLCOLORDLG = 0x0136,
    WM_CTLCOLORSTATIC = 0x0138,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_MOUSEWHEEL = 0x020A,
    WM_DROPFILES = 0x0233,
    WM_PASTE = 0x0302
};

// System commands (wParam of WM_SYSCOMMAND) that the layer handles itself.
enum {
    SC_MINIMIZE = 0xF020,
    SC_CLOSE = 0xF060,
    SC_MOUSEMENU = 0xF090,  // open the system menu (pointer)
    SC_KEYMENU = 0xF100     // open the system menu (keyboard)
};
// The low four bits of a system command belong to the window system.
enum { SystemCommandMask = 0xFFF0 };

// How the window's size changed (wParam of WM_SIZE).
enum {
    SizeRestored = 0,
    SizeMinimized = 1
};

// Virtual-key codes that arrive in WM_KEYDOWN. Letters and digits are
// their upper-case characters ('A'-'Z', '0'-'9').
enum {
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
    VK_ADD = 0x6B,       // keypad +
    VK_SUBTRACT = 0x6D,  // keypad -
    VK_F1 = 0x70,
    VK_F9 = 0x78,
    VK_F12 = 0x7B,
    VK_OEM_PLUS = 0xBB,  // the + / = key
    VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE
};

// WM_KEYDOWN's wParam: the virtual key in the low 16 bits and the
// modifiers held at the press above them (the window system would be
// asked for those with GetKeyState; carried in the message, they stay
// right however late the message is dispatched).
enum {
    KeyCodeMask = 0xFFFF,
    KeyShift = 0x10000,
    KeyControl = 0x20000
};
inline uint32_t MakeKeyParam(uint32_t virtualKey, uint32_t modifiers) {
    return (virtualKey & KeyCodeMask) | modifiers;
}

// Mouse messages' wParam: the buttons and modifiers held, as the window
// system sets them with every mouse message.
enum {
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10
};
// The wParam of a mouse message from what the window system says is held.
// Called by the backends for every mouse message they post.
inline uint32_t MakeMouseKeyParam(bool left, bool right, bool middle, bool shift, bool control) {
    return (left ? (uint32_t)MK_LBUTTON : 0u) | (right ? (uint32_t)MK_RBUTTON : 0u) |
           (middle ? (uint32_t)MK_MBUTTON : 0u) | (shift ? (uint32_t)MK_SHIFT : 0u) |
           (control ? (uint32_t)MK_CONTROL : 0u);
}

// WM_MOUSEWHEEL's wParam: the turn in the high 16 bits, signed, in
// WheelDelta a notch (away from the player positive), and the buttons and
// modifiers held (MK_) in the low 16 bits; its lParam is the point.
enum { WheelDelta = 120 };
inline uint32_t MakeWheelParam(int delta, uint32_t keys) {
    return ((uint32_t)(delta & 0xFFFF) << 16) | (keys & 0xFFFFu);
}
inline int WheelParamDelta(uint32_t wParam) { return (int)(int16_t)(uint16_t)(wParam >> 16); }

// Packs a client position as the mouse messages carry it: x in the low 16
// bits, y in the high 16 bits, each unsigned (so -3 arrives as 65533).
inline int32_t MakePointParam(int x, int y) {
    return (int32_t)(((uint32_t)x & 0xFFFFu) | (((uint32_t)y & 0xFFFFu) << 16));
}
inline int PointParamX(int32_t lParam) { return (int)((uint32_t)lParam & 0xFFFFu); }
inline int PointParamY(int32_t lParam) { return (int)(((uint32_t)lParam >> 16) & 0xFFFFu); }

typedef int32_t (*MessageHandler)(WindowHandle window, uint32_t message,
                                  uint32_t wParam, int32_t lParam);

// Puts a handler in front of the list; the newest registration for a
// message is the only one that ever runs. Called by AppMain at start-up.
void RegisterMessageHandler(uint32_t message, MessageHandler handler);

// Called by WndProc with every message before its handler runs (after
// false) and once it has run (after true); nullptr for none. A true answer
// before the handler takes the message away: no handler, no own case and
// no default handling see it, and the observer is not called after it (a
// replay playing keeps the viewer's hand out of the scene). Registered by
// AppMain (the replay journal); wiped by ResetMessages.
typedef bool (*DispatchObserver)(uint32_t message, uint32_t wParam, int32_t lParam, bool after);
void SetDispatchObserver(DispatchObserver observer);

// How far beyond the client area a mouse position reaches: PointReach
// client sizes on every side. During a drag the window system reports
// positions across the whole screen; WndProc holds every mouse message's
// position within this reach, so that a stroke (and a replay of it) costs
// at most a few field sizes of sweeping.
enum {
    PointReach = 2,
    PointMinX = -PointReach * 336,
    PointMaxX = (PointReach + 1) * 336 - 1,
    PointMinY = -PointReach * 402,
    PointMaxY = (PointReach + 1) * 402 - 1
};
// The mouse message's position held within that reach.
int32_t ReachPointParam(int32_t lParam);
bool IsMouseMessage(uint32_t message);

// The clock the pump stamps its ticks with, read now: how long a slice of
// work has run.
uint32_t TicksNow();

// The window procedure: offers the message to the newest handler for it,
// then runs its own cases (which return 0), else returns the handler's
// result, else the layer's default handling.
int32_t WndProc(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);

// What the platform does with a message nobody handled (close, minimise,
// opening the system menu, ...). Called by WndProc, and by OnSysCommand
// for the system commands the program leaves alone.
int32_t DefaultWindowProc(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam);

// Queues a message for the next PumpEvents or WaitMs. Called by the
// backends for input, by the layer for menu choices. Returns false when
// the ring is full and the message was dropped.
bool PostWindowMessage(uint32_t message, uint32_t wParam, int32_t lParam);

// Whether the message posted as number serial (Pump.posted just after its
// post) has been through WndProc.
bool MessageDispatched(uint32_t serial);

// A posted message whose outcome a backend tells once its handler is done:
// the web page's drops and links. The web backend may turn to the page
// between its look at the page's events and the next dispatch, and must
// not tell the last outcome for the new one.
struct AwaitedMessage {
    int pending;      // posted, its outcome not yet told
    uint32_t number;  // as MessageDispatched counts
};
// Posts as PostWindowMessage does; a posted message is then awaited.
bool PostAwaitedMessage(AwaitedMessage &awaited, uint32_t message, uint32_t wParam, int32_t lParam);
// True once, when the awaited message has been through its handler.
bool AwaitedMessageDone(AwaitedMessage &awaited);

// Calls WndProc at once, as the platform does for sent messages.
int32_t SendWindowMessage(uint32_t message, uint32_t wParam, int32_t lParam);

// Asks the pump to end the program with this code once it gets there.
void PostQuitMessage(int exitCode);

// Dispatches every pending message and returns at once. The quit message
// ends the program (ExitProgram). Called by the frame cycle.
void PumpEvents();

// Dispatches every queued message now, and leaves the quit message to the
// pump. Called by the web backend, which hands the player's last strokes
// to their handlers before the page is left, outside any pump.
void DispatchQueuedMessages();

// n >= 0: waits n ms from now; n < 0: until -n ms after the end of the
// previous WaitMs. Dispatches messages the moment they arrive, and sleeps
// in the platform's event wait rather than spinning.
void WaitMs(int32_t n);

// Sleeps until the window system reports something or maxMs have passed,
// then pumps as PumpEvents does; the frame tick stays. The frame cycle
// holds with it while the speed is "Stop", so that holding costs nothing.
void WaitForEvents(uint32_t maxMs);

// Pump state, kept by the pump and the waits; ExitProgram takes the exit
// code from it, the tests read the rest. Wiped by ResetMessages; lives to
// exit.
struct PumpRecord {
    uint32_t pumpTick;   // end of the last PumpEvents or WaitMs
    uint32_t frameTick;  // end of the last WaitMs
    int quitPosted;      // PostQuitMessage was called
    int exitCode;        // its code
    int droppedMessages; // posts refused because the ring was full
    uint32_t posted;     // messages taken into the ring, ever
    uint32_t dispatched; // messages through WndProc (or dropped for a gone window), ever
};
extern PumpRecord Pump;

// Key and click rings that WndProc fills for polling programs. 256 slots,
// 255 usable; a full ring drops the new entry. Wiped by ResetMessages;
// this program never reads them, so they stay full once filled.
enum { InputRingSize = 256, ClickLeft = 1, ClickRight = 2 };
struct ClickRecord {
    int32_t x, y;
    int32_t button;  // ClickLeft or ClickRight
};
struct KeyRingRecord {
    uint8_t keys[InputRingSize];
    int readPos, writePos;
};
struct ClickRingRecord {
    ClickRecord clicks[InputRingSize];
    int readPos, writePos;
};
extern KeyRingRecord KeyRing;
extern ClickRingRecord ClickRing;

// Puts the handler list, the message ring, both input rings, the pump
// ticks and the window state back to their start state (tests, and the
// start of WinMain).
void ResetMessages();

// The message ring and the pump record alone (part of ResetMessages).
void ResetMessageQueue();
