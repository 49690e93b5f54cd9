// The handler list, WndProc's dispatch and own cases, the key and click
// rings, and the default handling of messages nobody handled.
#include "display/messages.h"
#include "display/menu.h"
#include "display/palette_messages.h"
#include "display/platform.h"
#include "display/window.h"

// Handler nodes come from a fixed pool and are never freed, as the list
// never shrinks. The program registers eight; the rest is headroom.
enum { HandlerPoolSize = 64, NoNode = -1 };

struct HandlerNode {
    uint32_t message;
    MessageHandler handler;
    int next;  // index of the next older node, NoNode at the end
};

// Wiped by ResetMessages (tests, start of WinMain); otherwise filled once
// by AppMain and kept to exit.
static struct {
    HandlerNode nodes[HandlerPoolSize];
    int used;
    int first;  // newest node, NoNode when empty
} Handlers = {{}, 0, NoNode};

// Wiped by ResetMessages; filled by WndProc, read by nobody in this program.
KeyRingRecord KeyRing;
ClickRingRecord ClickRing;

// Key codes that WM_KEYDOWN queues, by virtual key. No WM_CHAR follows
// these keys, so each press queues exactly one code.
static const struct {
    uint32_t virtualKey;
    uint8_t code;
} KeyDownCodes[] = {
    {VK_LEFT, 0x1D}, {VK_RIGHT, 0x1C}, {VK_UP, 0x1E}, {VK_DOWN, 0x1F}, {VK_DELETE, 0x11},
};

void RegisterMessageHandler(uint32_t message, MessageHandler handler)
{
    if (Handlers.used >= HandlerPoolSize)
        return;
    HandlerNode &node = Handlers.nodes[Handlers.used];
    node.message = message;
    node.handler = handler;
    node.next = Handlers.first;
    Handlers.first = Handlers.used;
    Handlers.used++;
}

// One slot stays free so that equal positions always mean empty.
static bool RingHasRoom(int readPos, int writePos)
{
    return (writePos + 1 - readPos + InputRingSize) % InputRingSize != 0;
}

static void QueueKey(uint8_t code)
{
    if (!RingHasRoom(KeyRing.readPos, KeyRing.writePos))
        return;
    KeyRing.keys[KeyRing.writePos] = code;
    KeyRing.writePos = (KeyRing.writePos + 1) % InputRingSize;
}

static void QueueClick(int32_t lParam, int32_t button)
{
    if (!RingHasRoom(ClickRing.readPos, ClickRing.writePos))
        return;
    ClickRecord &click = ClickRing.clicks[ClickRing.writePos];
    click.x = PointParamX(lParam);
    click.y = PointParamY(lParam);
    click.button = button;
    ClickRing.writePos = (ClickRing.writePos + 1) % InputRingSize;
}

static void QueueKeyDown(uint32_t wParam)
{
    uint32_t virtualKey = wParam & KeyCodeMask;
    for (const auto &entry : KeyDownCodes)
        if (entry.virtualKey == virtualKey) {
            QueueKey(entry.code);
            return;
        }
}

// WndProc's own cases. True when the message is one of them.
static bool HandleOwnCase(uint32_t message, uint32_t wParam, int32_t lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return true;
    case WM_SIZE:
        StoreClientSize(lParam);
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return true;
    case WM_PAINT:
        PaintWindow();
        return true;
    case WM_KEYDOWN:
        QueueKeyDown(wParam);
        return true;
    case WM_CHAR:
        QueueKey((uint8_t)(wParam & 0xFF));
        return true;
    case WM_LBUTTONDOWN:
        QueueClick(lParam, ClickLeft);
        return true;
    case WM_RBUTTONDOWN:
        QueueClick(lParam, ClickRight);
        return true;
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
    case WM_PALETTEISCHANGING:
        HandlePaletteMessage(message, wParam);
        return true;
    default:
        return false;
    }
}

// Wiped by ResetMessages; set once by AppMain.
static DispatchObserver Observer;

void SetDispatchObserver(DispatchObserver observer)
{
    Observer = observer;
}

static_assert(PointMaxX - PointMinX + 1 == (2 * PointReach + 1) * ClientWidth
                  && PointMaxY - PointMinY + 1 == (2 * PointReach + 1) * ClientHeight,
              "the reach counts in client sizes");

static int32_t Within(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

bool IsMouseMessage(uint32_t message)
{
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP
        || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

int32_t ReachPointParam(int32_t lParam)
{
    int32_t x = (int16_t)(uint16_t)PointParamX(lParam);
    int32_t y = (int16_t)(uint16_t)PointParamY(lParam);
    return MakePointParam(Within(x, PointMinX, PointMaxX), Within(y, PointMinY, PointMaxY));
}

int32_t WndProc(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam)
{
    bool handled = false;
    int32_t result = 0;
    if (IsMouseMessage(message))
        lParam = ReachPointParam(lParam);
    if (Observer && Observer(message, wParam, lParam, false))
        return 0;
    for (int i = Handlers.first; i != NoNode; i = Handlers.nodes[i].next)
        if (Handlers.nodes[i].message == message) {
            result = Handlers.nodes[i].handler(window, message, wParam, lParam);
            handled = true;
            break;
        }
    if (Observer)
        Observer(message, wParam, lParam, true);
    if (HandleOwnCase(message, wParam, lParam))
        return 0;
    if (handled)
        return result;
    return DefaultWindowProc(window, message, wParam, lParam);
}

int32_t SendWindowMessage(uint32_t message, uint32_t wParam, int32_t lParam)
{
    return WndProc(MainWindow, message, wParam, lParam);
}

int32_t DefaultWindowProc(WindowHandle, uint32_t message, uint32_t wParam, int32_t)
{
    if (message == WM_CLOSE) {
        DestroyWindow();
        return 0;
    }
    if (message != WM_SYSCOMMAND)
        return 0;
    switch (wParam & SystemCommandMask) {
    case SC_CLOSE:
        SendWindowMessage(WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        SysMinimizeWindow();
        break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        TrackSystemMenu();
        break;
    default:
        break;
    }
    return 0;
}

void ResetMessages()
{
    Handlers.used = 0;
    Handlers.first = NoNode;
    Observer = nullptr;
    KeyRing = KeyRingRecord();
    ClickRing = ClickRingRecord();
    ResetMessageQueue();
    ResetWindowState();
}
