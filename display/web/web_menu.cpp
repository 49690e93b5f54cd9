// The system menu, the dialogs and the message box of the web backend:
// the page draws them; this file describes them to it in JSON and waits
// for the user's answer.
#include <emscripten.h>
#include <cstdarg>
#include <cstdio>
#include "display/web/web_shared.h"
#include "display/dialog.h"
#include "display/menu.h"
#include "display/messages.h"
#include "display/platform.h"

// Room for the system menu many times over: a hundred items of 80
// characters take some 15 KB.
enum { DescriptionSize = 65536 };

// A description being written; overflow marks one that did not fit, which
// is then not shown. Rebuilt by each menu and dialog; only the open one
// reads it.
static struct {
    char text[DescriptionSize];
    int used;
    bool overflow;
} Description;

static void Append(const char *format, ...) __attribute__((format(printf, 1, 2)));

static void Append(const char *format, ...)
{
    if (Description.overflow)
        return;
    int room = DescriptionSize - Description.used;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(Description.text + Description.used, (size_t)room, format, args);
    va_end(args);
    if (n < 0 || n >= room)
        Description.overflow = true;
    else
        Description.used += n;
}

static void BeginDescription()
{
    Description.used = 0;
    Description.overflow = false;
    Description.text[0] = 0;
}

// A JSON string: quotes, backslashes and control bytes escaped.
static void AppendString(const char *text)
{
    Append("\"");
    for (const unsigned char *p = (const unsigned char *)(text ? text : ""); *p; p++) {
        if (*p == '"' || *p == '\\')
            Append("\\%c", *p);
        else if (*p < 0x20)
            Append("\\u%04x", *p);
        else
            Append("%c", *p);
    }
    Append("\"");
}

// The name shown beside an item for its key, for the keys the page takes
// from the browser; null for none and for the keys it leaves to the
// browser (Ctrl+Plus, Ctrl+Minus), which the page never sees.
static const char *PageKeyName(uint32_t keyParam)
{
    static const struct {
        uint32_t keyParam;
        const char *name;
    } Names[] = {
        {VK_SPACE, "Space"},
        {VK_OEM_PERIOD, "."},
        {'Z' | KeyControl, "Ctrl+Z"},
        {'Y' | KeyControl, "Ctrl+Y"},
        {'S' | KeyControl, "Ctrl+S"},
        {VK_F9, "F9"},
        {VK_F12, "F12"},
        {VK_F12 | KeyShift, "Shift+F12"},
    };
    for (const auto &n : Names) {
        if (n.keyParam == keyParam)
            return n.name;
    }
    return nullptr;
}

// The items of menu as a JSON array. A window has no minimising here: its
// item stays, greyed and marked as the window's own, so that the keyboard
// path through the menu is the window's; a touch screen drops it. The
// depth bound keeps a menu inside itself from looping.
static void AppendMenu(MenuHandle menu, int depth)
{
    const MenuRecord *record = MenuContents(menu);
    Append("[");
    if (record && depth < MenuMaxMenus) {
        for (int i = 0; i < record->itemCount; i++) {
            const MenuItemRecord &item = record->items[i];
            Append(i ? ",{" : "{");
            if (item.kind == MenuItemSeparator) {
                Append("\"separator\":true}");
                continue;
            }
            Append("\"text\":");
            AppendString(item.text);
            if (item.kind == MenuItemPopup) {
                Append(",\"items\":");
                AppendMenu(item.popup, depth + 1);
            } else {
                bool windowOnly = item.id == SC_MINIMIZE;
                Append(",\"id\":%d,\"checked\":%s,\"grey\":%s,\"window\":%s", item.id,
                       item.checked ? "true" : "false", windowOnly ? "true" : "false", windowOnly ? "true" : "false");
                const char *key = PageKeyName(item.shortcut);
                if (key) {
                    Append(",\"key\":");
                    AppendString(key);
                }
            }
            Append("}");
        }
    }
    Append("]");
}

EM_ASYNC_JS(int, WebTrackMenu, (const char *description), {
    return await VorlPage.trackMenu(JSON.parse(UTF8ToString(description)));
});

int SysTrackPopupMenu(MenuHandle menu)
{
    BeginDescription();
    AppendMenu(menu, 0);
    if (Description.overflow) {
        fprintf(stderr, "vorl: the menu is too large to show\n");
        return 0;
    }
    int chosen = WebTrackMenu(Description.text);
    if (chosen != 0)
        WebNoteMenuChoice();
    return chosen;
}

// The running dialog. Set by SysRunDialog, ended by SysEndDialog.
static struct {
    int ended;
    int result;
} Running;

EM_JS(void, WebOpenDialog, (const char *description), {
    VorlPage.openDialog(JSON.parse(UTF8ToString(description)));
});

// The id of the button pressed (Enter presses the default one), or 0 for
// the close box.
EM_ASYNC_JS(int, WebDialogAnswer, (void), {
    return await VorlPage.dialogAnswer();
});

EM_JS(void, WebCloseDialog, (void), {
    VorlPage.closeDialog();
});

static void DescribeDialog(const DialogTemplateRecord *dialog)
{
    BeginDescription();
    Append("{\"caption\":");
    AppendString(dialog->caption);
    Append(",\"width\":%d,\"height\":%d,\"controls\":[", dialog->width, dialog->height);
    for (int i = 0; i < dialog->controlCount; i++) {
        const DialogControlRecord &c = dialog->controls[i];
        Append("%s{\"kind\":%d,\"id\":%d,\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d,\"text\":", i ? "," : "",
               c.kind, c.id, c.x, c.y, c.width, c.height);
        AppendString(c.text);
        Append("}");
    }
    Append("]}");
}

int SysRunDialog(const DialogTemplateRecord *dialog, DialogProc proc)
{
    DescribeDialog(dialog);
    if (Description.overflow) {
        fprintf(stderr, "vorl: the dialog is too large to show\n");
        return -1;
    }
    Running.ended = 0;
    Running.result = 0;
    proc(ModalDialog, WM_INITDIALOG, 0, 0);
    if (!Running.ended) {
        WebOpenDialog(Description.text);
        while (!Running.ended) {
            int answer = WebDialogAnswer();
            if (answer > 0)
                proc(ModalDialog, WM_COMMAND, (uint32_t)answer, 0);
            else
                proc(ModalDialog, WM_CLOSE, 0, 0);
        }
        WebCloseDialog();
    }
    return Running.result;
}

void SysEndDialog(int result)
{
    Running.ended = 1;
    Running.result = result;
}

// The page's own box: the program waits, as a window's modal box keeps
// it, until the box is closed.
EM_ASYNC_JS(void, WebMessageBox, (const char *text, const char *caption), {
    await VorlPage.messageBox(UTF8ToString(text), UTF8ToString(caption));
});

void SysMessageBox(const char *text, const char *caption)
{
    WebMessageBox(text ? text : "", caption ? caption : "");
}

// The page's box shows text as it is given, lines included.
void SysTextBox(const char *text, const char *caption)
{
    WebMessageBox(text ? text : "", caption ? caption : "");
}

// The page opens files by drop and by its own buttons, and offers every
// saved file as a download: the menu's chooser says so.
bool SysChooseFile(FileChoice choice, const char *, char *path, int pathSize)
{
    if (pathSize > 0)
        path[0] = 0;
    WebMessageBox(choice == ChooseFileToOpen ? "Use the page's Open button, or drop a scene or a replay onto the page."
                                             : "Use the page's Download scene button to keep the scene.",
                  "Vorl");
    return false;
}

// The page's own question: 1 for Yes, 0 for No and for closing it. The
// program waits for the answer; no frame runs meanwhile.
EM_ASYNC_JS(int, WebAskYesNo, (const char *text, const char *caption), {
    return await VorlPage.askYesNo(UTF8ToString(text), UTF8ToString(caption));
});

bool SysAskYesNo(const char *text, const char *caption)
{
    return WebAskYesNo(text ? text : "", caption ? caption : "") != 0;
}
