// The FLTK backend: the real window, its events, the clock and the event
// wait. With the other files of display/fltk/ (present, menu, dialogs)
// the only code that includes FLTK.
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "display/fltk/fltk_shared.h"
#include "display/clock.h"
#include "display/drop.h"
#include "display/drop_first.h"
#include "display/end_request.h"
#include "display/messages.h"
#include "display/pasted_text.h"
#include "display/platform.h"
#include "display/window.h"
#include "display/zoom.h"
#include "res/resources.h"

class MainWindowWidget : public Fl_Window {
public:
    MainWindowWidget(int w, int h) : Fl_Window(w, h) {}
    int handle(int event) override;
    void draw() override;
};

// Covers the window to take dropped files: FLTK hands a drop only to a
// widget that answers the drag events and then gets the paste.
class DropTargetWidget : public Fl_Widget {
public:
    DropTargetWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}
    int handle(int event) override;
    void draw() override {}
};

// Takes the clipboard's text that the player's paste asked for: FLTK
// hands a requested paste to the widget named in the request.
class PasteTargetWidget : public Fl_Widget {
public:
    PasteTargetWidget() : Fl_Widget(0, 0, 0, 0) {}
    int handle(int event) override;
    void draw() override {}
};

// The backend's state. Made by SysCreateWindow; lives to exit.
static struct {
    MainWindowWidget *window;
    int destroyed;
    int painting;     // inside draw(): the window is current already
    int captured;
    int acceptDrops;
    int menuAnchorX, menuAnchorY;
    DropTargetWidget *dropTarget;
    PasteTargetWidget *pasteTarget;
    int watchingEndWake;
} Fltk;

// Dropped text as FLTK delivers it; escapes may triple a path's length.
static char DroppedText[3 * DropListSize];
static char DroppedPaths[DropListSize];

Fl_Window *FltkMainWindow()
{
    return Fltk.window;
}

Fl_Window *FltkDrawableWindow(bool *painting)
{
    *painting = Fltk.painting != 0;
    if (!Fltk.window || Fltk.destroyed || !Fltk.window->shown())
        return nullptr;
    return Fltk.window;
}

void FltkMenuAnchor(int *rootX, int *rootY)
{
    *rootX = Fltk.menuAnchorX;
    *rootY = Fltk.menuAnchorY;
}

Fl_RGB_Image *FltkIconImage()
{
    static uchar bytes[IconSize * IconSize * 4];
    static Fl_RGB_Image *image;
    if (!image) {
        for (int i = 0; i < IconSize * IconSize; i++)
            for (int c = 0; c < 4; c++)
                bytes[i * 4 + c] = (uchar)(IconPixels[i] >> (8 * c));
        image = new Fl_RGB_Image(bytes, IconSize, IconSize, 4);
    }
    return image;
}

static uint32_t MouseKeyFlags()
{
    int state = Fl::event_state();
    return MakeMouseKeyParam(state & FL_BUTTON1, state & FL_BUTTON3, state & FL_BUTTON2, state & FL_SHIFT,
                             state & FL_CTRL);
}

static int32_t EventPoint()
{
    return PixelPointParam(Fl::event_x(), Fl::event_y());
}

static void OpenSystemMenuAt(int rootX, int rootY, uint32_t command)
{
    Fltk.menuAnchorX = rootX;
    Fltk.menuAnchorY = rootY;
    PostWindowMessage(WM_SYSCOMMAND, command, MakePointParam(rootX, rootY));
}

void FltkSendClientSize(bool minimized)
{
    int w = minimized ? 0 : ClientWidth, h = minimized ? 0 : ClientHeight;
    SendWindowMessage(WM_SIZE, minimized ? SizeMinimized : SizeRestored, MakePointParam(w, h));
}

static int HandleButton(int event)
{
    bool down = event == FL_PUSH;
    switch (Fl::event_button()) {
    case FL_LEFT_MOUSE:
        PostWindowMessage(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, MouseKeyFlags(), EventPoint());
        break;
    case FL_RIGHT_MOUSE:
        PostWindowMessage(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, MouseKeyFlags(), EventPoint());
        break;
    case FL_MIDDLE_MOUSE:
        if (down)
            OpenSystemMenuAt(Fl::event_x_root(), Fl::event_y_root(), SC_MOUSEMENU);
        break;
    default:
        break;
    }
    return 1;
}

// FLTK sends the drags of a press to the window wherever the pointer goes,
// which is what capturing the mouse gives; the application captures at
// every press that starts a drag. Plain moves outside the client area
// arrive only while the mouse is captured.
static int HandleMove(int event)
{
    int x = Fl::event_x(), y = Fl::event_y();
    bool inside = x >= 0 && y >= 0 && x < ClientWidth * Zoom.zoom && y < ClientHeight * Zoom.zoom;
    if (event == FL_DRAG || inside || Fltk.captured)
        PostWindowMessage(WM_MOUSEMOVE, MouseKeyFlags(), EventPoint());
    return 1;
}

// A wheel turned over the field: one message a notch, towards the player
// negative. FLTK's dy counts notches downwards.
static int HandleWheel()
{
    int x = Fl::event_x(), y = Fl::event_y();
    bool inside = x >= 0 && y >= 0 && x < ClientWidth * Zoom.zoom && y < ClientHeight * Zoom.zoom;
    int notches = Fl::event_dy();
    if (!inside || notches == 0)
        return 1;
    PostWindowMessage(WM_MOUSEWHEEL, MakeWheelParam(notches < 0 ? WheelDelta : -WheelDelta, MouseKeyFlags()),
                      EventPoint());
    return 1;
}

// FLTK's keys and their virtual keys, besides letters, digits and F1-F12.
// The window system gives no WM_CHAR for the keys without text; Escape
// types the character 27 besides its key, as on Windows.
static const struct {
    int flKey;
    uint32_t virtualKey;
    int hasText;
} KeyDownKeys[] = {
    {FL_Left, VK_LEFT, 0},          {FL_Right, VK_RIGHT, 0},         {FL_Up, VK_UP, 0},
    {FL_Down, VK_DOWN, 0},          {FL_Delete, VK_DELETE, 0},       {' ', VK_SPACE, 1},
    {'.', VK_OEM_PERIOD, 1},        {'=', VK_OEM_PLUS, 1},           {'+', VK_OEM_PLUS, 1},
    {'-', VK_OEM_MINUS, 1},         {FL_KP + '+', VK_ADD, 1},        {FL_KP + '-', VK_SUBTRACT, 1},
    {FL_End, VK_END, 0},            {FL_Escape, VK_ESCAPE, 1},
    {FL_Home, VK_HOME, 0},
};
enum { FunctionKeys = 12 };

// The virtual key of an FLTK key, 0 when it has none here; *hasText tells
// whether the text it types, if any, goes on as characters.
static uint32_t VirtualKeyOf(int key, bool *hasText)
{
    *hasText = true;
    if (key >= 'a' && key <= 'z')
        return (uint32_t)(key - 'a' + 'A');
    if (key >= '0' && key <= '9')
        return (uint32_t)key;
    if (key > FL_F && key <= FL_F + FunctionKeys) {
        *hasText = false;
        return (uint32_t)(VK_F1 + key - FL_F - 1);
    }
    for (const auto &k : KeyDownKeys)
        if (k.flKey == key) {
            *hasText = k.hasText != 0;
            return k.virtualKey;
        }
    return 0;
}

int FltkTextSize()
{
    int zoom = Zoom.zoom > 2 ? Zoom.zoom : 2;
    return FL_NORMAL_SIZE * zoom / 2;
}

int FltkShortcutOf(uint32_t keyParam)
{
    uint32_t virtualKey = keyParam & KeyCodeMask;
    int key = 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        key = (int)(virtualKey - 'A' + 'a');
    else if (virtualKey >= '0' && virtualKey <= '9')
        key = (int)virtualKey;
    else if (virtualKey >= VK_F1 && virtualKey < VK_F1 + FunctionKeys)
        key = FL_F + 1 + (int)(virtualKey - VK_F1);
    else
        for (const auto &k : KeyDownKeys)
            if (k.virtualKey == virtualKey) {
                key = k.flKey;
                break;
            }
    if (key == 0)
        return 0;
    if (keyParam & KeyShift)
        key |= FL_SHIFT;
    if (keyParam & KeyControl)
        key |= FL_CTRL;
    return key;
}

// Posts the typed text as characters of one byte each (Latin-1); others
// have no character in a one-byte WM_CHAR and are left out.
static void PostTypedText(const char *text, int length)
{
    int i = 0;
    while (i < length) {
        int used = 0;
        unsigned code = fl_utf8decode(text + i, text + length, &used);
        if (used <= 0)
            used = 1;
        if (code < 256)
            PostWindowMessage(WM_CHAR, code, 1);
        i += used;
    }
}

static int HandleKey()
{
    int key = Fl::event_key();
    int state = Fl::event_state();
    if ((state & FL_ALT) && key == FL_F + 4) {
        PostWindowMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
        return 1;
    }
    if (key == FL_F + 10 || key == FL_Menu || ((state & FL_ALT) && key == ' ')) {
        Fl_Window *w = Fltk.window;
        OpenSystemMenuAt(w->x_root(), w->y_root(), SC_KEYMENU);
        return 1;
    }
    // With Alt held the window system sends system keys instead.
    bool hasText = true;
    uint32_t virtualKey = (state & FL_ALT) ? 0 : VirtualKeyOf(key, &hasText);
    if (virtualKey != 0) {
        uint32_t modifiers = ((state & FL_SHIFT) ? KeyShift : 0) | ((state & FL_CTRL) ? KeyControl : 0);
        PostWindowMessage(WM_KEYDOWN, MakeKeyParam(virtualKey, modifiers), 1);
    }
    if (hasText && Fl::event_length() > 0) {
        PostTypedText(Fl::event_text(), Fl::event_length());
        return 1;
    }
    return virtualKey != 0;
}

int MainWindowWidget::handle(int event)
{
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
        if (event == FL_PUSH && Fl::focus() != this)
            Fl::focus(this);
        return HandleButton(event);
    case FL_DRAG:
    case FL_MOVE:
        return HandleMove(event);
    case FL_MOUSEWHEEL:
        return HandleWheel();
    case FL_ENTER:
    case FL_LEAVE:
        return 1;
    case FL_FOCUS:
        PostWindowMessage(WM_SETFOCUS, 0, 0);
        return 1;
    case FL_UNFOCUS:
        PostWindowMessage(WM_KILLFOCUS, 0, 0);
        return 1;
    case FL_KEYBOARD:
    case FL_SHORTCUT:
        return HandleKey();
    case FL_SHOW:
        Fl_Window::handle(event);
        FltkSendClientSize(false);
        return 1;
    case FL_HIDE:
        // Minimising unmaps the window; so does destroying it.
        Fl_Window::handle(event);
        FltkSendClientSize(true);
        return 1;
    default:
        return Fl_Window::handle(event);
    }
}

void MainWindowWidget::draw()
{
    Fltk.painting = 1;
    SendWindowMessage(WM_PAINT, 0, 0);
    Fltk.painting = 0;
}

int DropTargetWidget::handle(int event)
{
    switch (event) {
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
        return Fltk.acceptDrops ? 1 : 0;
    case FL_DND_LEAVE:
        return 1;
    case FL_PASTE: {
        // FLTK frees the text on the next transfer: copy it at once. Only
        // the first file counts, however long the list.
        if (!Fltk.acceptDrops)
            return 1;
        // The text as it came too, for a link dropped from a browser or
        // a chat.
        uint32_t text = PastedTextStore(Fl::event_text(), (size_t)Fl::event_length());
        uint32_t drop = 0;
        if (KeepFirstDropEntry(Fl::event_text(), Fl::event_length(), DroppedText, sizeof DroppedText) > 0 &&
            DecodeDroppedText(DroppedText, DroppedPaths, sizeof DroppedPaths))
            drop = DropStoreFiles(DroppedPaths);
        // A drop that names no file is answered too (drop 0), so that the
        // player learns why nothing loaded.
        PostWindowMessage(WM_DROPFILES, drop, (int32_t)text);
        return 1;
    }
    default:
        return 0;
    }
}

int PasteTargetWidget::handle(int event)
{
    if (event != FL_PASTE)
        return 0;
    // FLTK frees the text on the next transfer: kept at once.
    PostWindowMessage(WM_PASTE, PastedTextStore(Fl::event_text(), (size_t)Fl::event_length()), PastedFromClipboard);
    return 1;
}

// The close box and the window manager's close request. Escape also runs
// a window's callback in FLTK; here it is just a key.
static void MainWindowCallback(Fl_Widget *, void *)
{
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    PostWindowMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FltkForgetWindow()
{
    Fltk.destroyed = 1;
}

bool SysOpenDisplay()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        // Say which display was tried: an unset DISPLAY and a server
        // that has gone call for different remedies.
        const char *name = XDisplayName(nullptr);
        if (name && name[0])
            fprintf(stderr, "vorl: cannot open display \"%s\"\n", name);
        else
            fprintf(stderr, "vorl: cannot open display: DISPLAY is not set\n");
        fprintf(stderr, "vorl: it needs a graphical session; vorl-sim runs scenes without a window\n");
        return false;
    }
    fl_open_display(display);
    FltkWatchDisplayLoss();
    return true;
}

bool SysCreateWindow(const char *title, const char *className, const char *iconName)
{
    MainWindowWidget *window = new MainWindowWidget(ClientWidth, ClientHeight);
    window->copy_label(title);
    window->xclass(className);
    if (iconName && strcmp(iconName, ICON_NAME) == 0)
        window->icon(FltkIconImage());
    window->size_range(ClientWidth, ClientHeight, ClientWidth, ClientHeight);
    window->callback(MainWindowCallback);
    Fltk.dropTarget = new DropTargetWidget(0, 0, ClientWidth, ClientHeight);
    Fltk.pasteTarget = new PasteTargetWidget();
    window->end();
    Fltk.window = window;
    FltkWatchHidden();
    return true;
}

// The back buffer is the Field and the conversion buffer is static, so
// nothing can fail here; VORL_FAIL_BACK_BUFFER=1 makes it fail, so that
// the "ERROR" path can be tried.
bool SysCreateBackBuffer()
{
    const char *fail = getenv("VORL_FAIL_BACK_BUFFER");
    return !(fail && strcmp(fail, "1") == 0);
}

void SysScreenWorkArea(int *width, int *height)
{
    int x, y;
    Fl::screen_work_area(x, y, *width, *height);
}

// Where a window of w x h goes: centred on the work area before it is
// shown, and on its own centre as it grows or shrinks, within the work
// area of its screen either way.
static void CentreWindow(int w, int h)
{
    Fl_Window *window = Fltk.window;
    int areaX, areaY, areaW, areaH, centreX, centreY;
    if (window->shown()) {
        centreX = window->x() + window->w() / 2;
        centreY = window->y() + window->h() / 2;
        Fl::screen_work_area(areaX, areaY, areaW, areaH, centreX, centreY);
    } else {
        Fl::screen_work_area(areaX, areaY, areaW, areaH);
        centreX = areaX + areaW / 2;
        centreY = areaY + areaH / 2;
    }
    int x = centreX - w / 2, y = centreY - h / 2;
    if (x + w > areaX + areaW)
        x = areaX + areaW - w;
    if (y + h > areaY + areaH)
        y = areaY + areaH - h;
    window->resize(x < areaX ? areaX : x, y < areaY ? areaY : y, w, h);
}

void SysSetZoom(int zoom)
{
    if (!Fltk.window || Fltk.destroyed)
        return;
    int w = ClientWidth * zoom, h = ClientHeight * zoom;
    // Fixed size first, so that the window manager lets it change.
    Fltk.window->size_range(w, h, w, h);
    CentreWindow(w, h);
    Fltk.dropTarget->size(w, h);
    Fltk.window->redraw();
}

void SysShowWindow()
{
    if (!Fltk.window || Fltk.destroyed)
        return;
    Fltk.window->show();
    FltkSendClientSize(false);
}

void SysUpdateWindow()
{
    Fl::flush();
}

void SysSetWindowTitle(const char *title)
{
    if (Fltk.window && !Fltk.destroyed)
        Fltk.window->copy_label(title);
}

void SysMinimizeWindow()
{
    if (Fltk.window && !Fltk.destroyed)
        Fltk.window->iconize();
}

void SysDestroyWindow()
{
    if (!Fltk.window || Fltk.destroyed)
        return;
    Fltk.window->hide();
    Fltk.destroyed = 1;
    // Gone from the screen now, not when the exit that follows is over.
    XFlush(fl_display);
}

void SysInvalidate()
{
    if (Fltk.window)
        Fltk.window->redraw();
}

void SysAcceptDrops(bool accept)
{
    Fltk.acceptDrops = accept ? 1 : 0;
}

void SysOfferFile(const char *)
{
}

// Both X11 buffers: the clipboard for Ctrl+V, the primary selection for
// the middle button's paste.
bool SysCopyText(const char *text, size_t length)
{
    if (length > INT_MAX)
        return false;
    Fl::copy(text, (int)length, 0);
    Fl::copy(text, (int)length, 1);
    return true;
}

// A window has no address: a link is written from VORL_PAGE_URL, or as
// its fragment alone.
const char *SysPageAddress()
{
    return nullptr;
}

void SysRequestPaste()
{
    if (Fltk.pasteTarget && !Fltk.destroyed)
        Fl::paste(*Fltk.pasteTarget, 1);
}

// The title says where a replay stands; the window has no other controls.
void SysReplayPlaying(int) {}

void SysCaptureMouse()
{
    Fltk.captured = 1;
}

void SysReleaseMouse()
{
    Fltk.captured = 0;
}

static void DrainEndWakeCallback(int, void *)
{
    DrainEndWake();
}

// The event wait watches the end signals' pipe, so that a signal wakes it
// at once, in the frame cycle's waits and in the modal boxes alike.
static void WatchEndWake()
{
    if (Fltk.watchingEndWake || EndWakeFd() < 0)
        return;
    Fl::add_fd(EndWakeFd(), FL_READ, DrainEndWakeCallback);
    Fltk.watchingEndWake = 1;
}

void SysPollEvents()
{
    WatchEndWake();
    Fl::check();
}

void SysWaitEvents(uint32_t ms)
{
    WatchEndWake();
    Fl::wait(ms / 1000.0);
}

uint32_t SysTicks()
{
    return MonotonicMs();
}

void SysExitProcess(int code)
{
    fflush(stdout);
    // Without the display, the exit handlers' goodbyes to it would fail.
    if (FltkDisplayLost()) {
        fflush(stderr);
        _exit(code);
    }
    exit(code);
}
