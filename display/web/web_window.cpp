// The web backend: the page in a browser tab, its input, the clock, the
// waits and the storage. With web_present.cpp, web_menu.cpp,
// web_marks.cpp and web_link.cpp the only code that includes emscripten. The page's own
// modules (web/vorl_*.js, reached as VorlPage) keep the canvas, the menu,
// the dialog, the tool strip and the queue of input; the small JavaScript
// functions here reach them.
//
// The program's cycle blocks, as it does in the window; each wait here
// returns to the browser (asyncify) and resumes on a fresh task, so the
// page paints and takes input while the program waits.
#include <emscripten.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include "display/web/web_shared.h"
#include "display/drop.h"
#include "display/messages.h"
#include "display/platform.h"
#include "display/session.h"
#include "display/window.h"
#include "paint/field_gif.h"
#include "res/resources.h"

// What the page queues, with its three numbers (web/vorl_page.js).
enum WebEventKind {
    WebNoEvent = 0,
    WebButtonDown = 1,  // button (0 left, 2 right), cell x, cell y
    WebButtonUp = 2,    // the same
    WebMove = 3,        // cell x, cell y, inside the canvas (0 or 1)
    WebMenuKey = 4,     // the system menu from the keyboard
    WebMenuMouse = 5,   // the system menu from the middle button or the menu button: cell x, y
    WebKey = 6,         // virtual-key code
    WebChar = 7,        // character code 1-255
    WebFocus = 8,       // 1 gained, 0 lost
    WebDrop = 9,        // files the page wrote into its memory folder; their list follows
    WebDownload = 10,   // the page's download button
    WebCommand = 11,    // a system-menu command from the page's tool strip: its id
    WebLink = 12        // the page's address holds a replay link; its text follows
};

// A page event: kind, three numbers, and the buttons and modifiers held
// (buttons in bits 0-2 as the browser numbers them, Shift bit 8, Ctrl 9).
struct WebEventRecord {
    int32_t kind, a, b, c, held;
};

enum { HeldLeft = 1, HeldRight = 2, HeldMiddle = 4, HeldShift = 0x100, HeldControl = 0x200 };

// The longest the program may keep the browser waiting at "No wait": a
// quarter of a display frame, so that the page paints every frame and
// takes input within one, and stays far from a long task (50 ms) on a
// phone four times slower.
enum { TurnEveryMs = 4 };

// The backend's state. Set at start-up; lives to exit.
static struct {
    int captured;
    int acceptDrops;
    int paintPending;
    int shown;
    int destroyed;
    int running;      // the frames run: the scene is whole and may be saved
    int closed;       // SysExitProcess has run: nothing is saved any more
    AwaitedMessage drop;  // a dropped file's WM_DROPFILES: its outcome is told at the first turn after its dispatch
    int lookForPictures;  // a key or a menu command may have written a screenshot or a recording
    int inTurn;       // the program waits in a turn of its frames, between two dispatches
    double lastTurn;  // when the browser last had a turn, in ms
} Web;

// The paths of the latest drop, one a line, as the page lists them.
// Rewritten by each drop.
static char DroppedList[DropListSize];

// Where the download button's copy of the scene is made: a folder in
// memory, apart from the stored files.
static const char DownloadFolder[] = "/download";
enum { DownloadPathSize = 512 };  // the folder, a slash and a scene file's name

EM_JS(void, WebPageStart, (const char *title, const uint32_t *icon, int iconSize), {
    VorlPage.start(UTF8ToString(title), HEAPU8.buffer, icon, iconSize, FS);
});

// The working folder: the browser's storage (IndexedDB), loaded before the
// program reads its files. Without storage (0) the program still runs, in
// a folder in memory.
EM_ASYNC_JS(int, WebOpenStorage, (void), {
    try {
        FS.mkdir('/vorl');
        FS.mount(IDBFS, {}, '/vorl');
        FS.chdir('/vorl');
    } catch (e) {
        console.error('vorl: no storage folder', e);
        VorlStore.tell('This browser gives the page no storage: the scene is lost when the page is left. ' +
            'Use "Download scene" to keep it.');
        return 0;
    }
    // Whether this tab stores, decided before anything is stored.
    await VorlTabs.claim();
    await new Promise(function(resolve) {
        FS.syncfs(true, function(error) {
            if (error) {
                console.error('vorl: the stored files could not be read', error);
                VorlStore.tell('The stored scene could not be read from the storage of this browser.');
            }
            VorlStore.takeCopy(FS);
            VorlKept.read(FS, IDBFS);
            resolve();
        });
    });
    return 1;
});

// Writes what the program saved into the browser's storage.
EM_ASYNC_JS(void, WebSyncStorage, (void), {
    await VorlPage.syncStorage();
});

// Puts one stored file into the browser's storage at once: the request
// goes out before this returns, so that it is made even when the page is
// being closed. The page counts it done when its transaction completes,
// and tells the player when it fails.
EM_JS(void, WebStoreFileNow, (const char *name), {
    var path = UTF8ToString(name);
    if (path[0] !== '/')
        path = FS.cwd() + '/' + path;
    if (path.indexOf('/vorl/') !== 0 || path.indexOf('/..') >= 0)
        return;
    IDBFS.getDB('/vorl', function(error, db) {
        if (error)
            return VorlStore.fail(error);
        IDBFS.loadLocalEntry(path, function(error, entry) {
            if (error)
                return VorlStore.fail(error);
            VorlStore.put(db, IDBFS.DB_STORE_NAME, path, entry);
        });
    });
});

EM_JS(int, WebTakeEvent, (WebEventRecord *out), {
    var e = VorlPage.takeEvent();
    if (!e)
        return 0;
    for (var i = 0; i < 5; i++)
        HEAP32[(out >> 2) + i] = e[i] | 0;
    return 1;
});

EM_JS(void, WebTakeDropList, (char *out, int size), {
    stringToUTF8(VorlPage.takeDropList(), out, size);
});

EM_JS(void, WebOfferDownload, (const char *path, const char *name), {
    VorlPage.offerDownload(UTF8ToString(path), UTF8ToString(name));
});

EM_JS(void, WebAcceptDropsJs, (int accept), {
    VorlPage.acceptDrops = accept != 0;
});

EM_JS(void, WebShowClosed, (void), {
    VorlTabs.close();
    VorlPage.showClosed();
});

// Puts the picture into the canvas, then sleeps ms (0: just a turn) or
// until input arrives, and resumes on a fresh task.
EM_ASYNC_JS(void, WebWait, (uint32_t ms), {
    await VorlPage.wait(ms);
});

static uint32_t MouseKeyFlags(int32_t held)
{
    return MakeMouseKeyParam(held & HeldLeft, held & HeldRight, held & HeldMiddle, held & HeldShift,
                             held & HeldControl);
}

static void PostButton(const WebEventRecord &e, bool down)
{
    int32_t point = MakePointParam(e.b, e.c);
    uint32_t flags = MouseKeyFlags(e.held);
    if (e.a == 0)
        PostWindowMessage(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, flags, point);
    else if (e.a == 2)
        PostWindowMessage(down ? WM_RBUTTONDOWN : WM_RBUTTONUP, flags, point);
}

// Copies the scene into a file of its own and hands it to the browser as a
// download named after the current scene file; the stored file is left
// alone.
static void OfferDownload()
{
    if (!Session.saveSceneCopy)
        return;
    const char *base = Session.sceneBaseName();
    mkdir(DownloadFolder, 0700);
    char path[DownloadPathSize];
    int n = snprintf(path, sizeof path, "%s/%s", DownloadFolder, base);
    if (n > 0 && n < (int)sizeof path && Session.saveSceneCopy(path))
        WebOfferDownload(path, base);
}

EM_JS(void, WebTellDrop, (const char *name, int loaded, const char *reason), {
    VorlPage.tellDrop(UTF8ToString(name), loaded, UTF8ToString(reason));
});

static void TakeDrop()
{
    WebTakeDropList(DroppedList, sizeof DroppedList);
    if (!Web.acceptDrops) {
        WebTellDrop(DroppedList, -1, "");
        return;
    }
    uint32_t drop = DropStoreFiles(DroppedList);
    if (drop == 0)
        return;
    if (!PostAwaitedMessage(Web.drop, WM_DROPFILES, drop, 0)) {
        DropFinish(drop);
        WebTellDrop(DroppedList, -1, "");
    }
}

// The drop was handled before the program waits again: the page tells
// whether the first file of the list (the one the program takes) was
// opened, and why not.
static void TellDropOutcome()
{
    if (!Session.dropRefusal || !AwaitedMessageDone(Web.drop))
        return;
    char *end = strchr(DroppedList, '\n');
    if (end)
        *end = 0;
    const char *refusal = Session.dropRefusal(DroppedList);
    WebTellDrop(DroppedList, refusal ? 0 : 1, refusal ? refusal : "");
}

static void HandleEvent(const WebEventRecord &e)
{
    switch (e.kind) {
    case WebButtonDown:
    case WebButtonUp:
        PostButton(e, e.kind == WebButtonDown);
        break;
    case WebMove:
        // Moves outside the canvas count only during a drag, as the
        // window system delivers them.
        if (e.c || Web.captured || (e.held & (HeldLeft | HeldRight | HeldMiddle)))
            PostWindowMessage(WM_MOUSEMOVE, MouseKeyFlags(e.held), MakePointParam(e.a, e.b));
        break;
    case WebMenuKey:
        PostWindowMessage(WM_SYSCOMMAND, SC_KEYMENU, 0);
        break;
    case WebMenuMouse:
        PostWindowMessage(WM_SYSCOMMAND, SC_MOUSEMENU, MakePointParam(e.a, e.b));
        break;
    case WebKey:
        Web.lookForPictures = 1;
        PostWindowMessage(WM_KEYDOWN, (uint32_t)e.a, 1);
        break;
    case WebChar:
        PostWindowMessage(WM_CHAR, (uint32_t)e.a, 1);
        break;
    case WebFocus:
        PostWindowMessage(e.a ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
        break;
    case WebDrop:
        TakeDrop();
        break;
    case WebDownload:
        OfferDownload();
        break;
    case WebLink:
        WebTakeLink(Web.acceptDrops != 0);
        break;
    case WebCommand:
        // As if chosen from the menu.
        if (WebMenuHasCommand(e.a)) {
            WebNoteMenuChoice();
            PostWindowMessage(WM_SYSCOMMAND, (uint32_t)e.a, 0);
        }
        break;
    default:
        break;
    }
}

static void PaintIfPending()
{
    if (Web.paintPending && Web.shown && !Web.destroyed) {
        Web.paintPending = 0;
        SendWindowMessage(WM_PAINT, 0, 0);
    }
}

// Screenshots and recordings are written into the working folder as in
// the window; the page hands each finished one to the browser as a
// download and removes it. A recording still being written stays.
EM_JS(void, WebOfferPictures, (int recording), {
    var names = FS.readdir('.').filter(function(name) {
        return /^vorl-[0-9]{8}-[0-9]{6}(-[0-9]+)?[.](png|gif)$/.test(name) && !(recording && /gif$/.test(name));
    });
    names.forEach(function(name) { VorlPage.offerDownload(FS.cwd() + '/' + name, name); });
});

void WebNoteMenuChoice()
{
    Web.lookForPictures = 1;
}

static void Turn(uint32_t ms)
{
    TellDropOutcome();
    WebTellLinkOutcome();
    WebTellMarks();
    if (Web.lookForPictures || FieldGif.open) {
        WebOfferPictures(FieldGif.open);
        Web.lookForPictures = FieldGif.open;
    }
    Web.inTurn = 1;
    WebWait(ms);
    Web.inTurn = 0;
    Web.lastTurn = emscripten_get_now();
}

// The page saves when it is hidden or closed (a closed tab sends no close
// message). Called by the page's script between two turns of the program,
// when the Field is whole.
extern "C" EMSCRIPTEN_KEEPALIVE int WebSaveScene()
{
    if (!Web.running || Web.closed || !Session.saveScene)
        return 0;
    const char *saved = Session.saveScene();
    if (!saved)
        return 0;
    WebStoreFileNow(saved);
    return 1;
}

// What may be handed to the program outside its turns: a press, a
// release, a move, the focus. Their handlers draw and return; a key, a
// command or a drop may open a box, which cannot run then.
static bool HandledOnLeaving(int kind)
{
    return kind == WebButtonDown || kind == WebButtonUp || kind == WebMove || kind == WebFocus;
}

EM_JS(int, WebFirstEventKind, (void), {
    return VorlPage.queue.length ? VorlPage.queue[0][0] : 0;
});

// The page is being left: the input still waiting in its queue (a stroke
// released a moment ago, which the program has had no turn to take) goes
// to the handlers before the page stores the scene. Runs only while the
// program waits in a turn of its frames, where it takes input anyway;
// stops at the first input that must wait for the program's own turn, so
// that the order stays. Returns the inputs handed on.
extern "C" EMSCRIPTEN_KEEPALIVE int WebTakeWaitingInput()
{
    if (!Web.running || Web.closed || !Web.inTurn)
        return 0;
    int taken = 0;
    WebEventRecord e;
    while (HandledOnLeaving(WebFirstEventKind()) && WebTakeEvent(&e)) {
        HandleEvent(e);
        taken++;
    }
    DispatchQueuedMessages();
    return taken;
}

// The largest file the page reads for a drop or "Open…" (0 before the
// program has said).
extern "C" EMSCRIPTEN_KEEPALIVE long WebLargestOpenedFile()
{
    return Session.largestOpenedFile;
}

bool SysOpenDisplay()
{
    WebOpenStorage();
    Web.lastTurn = emscripten_get_now();
    return true;
}

bool SysCreateWindow(const char *title, const char *, const char *iconName)
{
    bool icon = iconName && strcmp(iconName, ICON_NAME) == 0;
    WebPageStart(title, icon ? IconPixels : nullptr, icon ? IconSize : 0);
    WebReadPageAddress();
    return true;
}

bool SysCreateBackBuffer()
{
    return true;
}

void SysShowWindow()
{
    Web.shown = 1;
    SendWindowMessage(WM_SIZE, SizeRestored, MakePointParam(ClientWidth, ClientHeight));
    Web.paintPending = 1;
}

void SysUpdateWindow()
{
    PaintIfPending();
}

// A tab cannot be minimised; the menu shows the item greyed.
void SysMinimizeWindow() {}

// The page scales the canvas itself to the largest whole multiple that
// fits, so the program's own zoom stays 1.
void SysScreenWorkArea(int *width, int *height)
{
    *width = ClientWidth;
    *height = ClientHeight;
}

void SysSetZoom(int) {}

// The page also shows where a replay stands, from the title: a phone
// shows no title.
EM_JS(void, WebSetTitle, (const char *title), {
    document.title = UTF8ToString(title);
    if (typeof VorlPage !== 'undefined' && VorlPage.showTitle)
        VorlPage.showTitle(document.title);
});

void SysSetWindowTitle(const char *title)
{
    WebSetTitle(title ? title : "");
}

void SysDestroyWindow()
{
    Web.destroyed = 1;
}

void SysInvalidate()
{
    Web.paintPending = 1;
}

void SysAcceptDrops(bool accept)
{
    Web.acceptDrops = accept ? 1 : 0;
    WebAcceptDropsJs(accept ? 1 : 0);
}

EM_JS(void, WebReplayPlaying, (int playing), {
    if (typeof VorlPage !== 'undefined' && VorlPage.setReplayPlaying)
        VorlPage.setReplayPlaying(playing);
});

// The page shows its watching controls while a replay plays; they post
// the watching keys as any key is posted.
void SysReplayPlaying(int playing)
{
    WebReplayPlaying(playing);
}

// The page's storage is no folder the player can open: the file becomes a
// download (which removes it from the storage).
void SysOfferFile(const char *name)
{
    WebOfferDownload(name, name);
}

void SysRequestPaste() {}

void SysCaptureMouse()
{
    Web.captured = 1;
}

void SysReleaseMouse()
{
    Web.captured = 0;
}

// The program runs, its start scene loaded or built: the page offers the
// scene files it kept aside, and stores those just kept.
EM_JS(void, WebStartedRunning, (void), {
    VorlKept.start();
});

// The program first looks at its events in the frame cycle, once the
// scene is loaded or built; before that, the page may only wait for the
// storage, and a save then would write an empty field over the stored one.
void SysPollEvents()
{
    if (!Web.running) {
        Web.running = 1;
        WebStartedRunning();
    }
    if (emscripten_get_now() - Web.lastTurn >= TurnEveryMs)
        Turn(0);
    WebEventRecord e;
    while (WebTakeEvent(&e))
        HandleEvent(e);
    PaintIfPending();
}

void SysWaitEvents(uint32_t ms)
{
    Turn(ms);
    SysPollEvents();
}

uint32_t SysTicks()
{
    return (uint32_t)(uint64_t)emscripten_get_now();
}

// The scene was saved by "Close": it goes into the browser's storage, and
// the page says so and offers to start again. The program stays loaded
// without running, as the page cannot end it.
void SysExitProcess(int)
{
    fflush(stdout);
    fflush(stderr);
    Web.closed = 1;
    WebSyncStorage();
    WebShowClosed();
    for (;;)
        Turn(24u * 60 * 60 * 1000);
}
