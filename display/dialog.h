// Modal dialogs described in res/ and the one message box of the program.
#pragma once
#include <cstdint>

typedef int DialogHandle;

// The handle the dialog procedure gets; one dialog runs at a time.
enum { ModalDialog = 2 };

typedef int32_t (*DialogProc)(DialogHandle dialog, uint32_t message,
                              uint32_t wParam, int32_t lParam);

enum DialogControlKind {
    ControlText = 0,     // static text, left aligned
    ControlIcon = 1,     // static icon
    ControlDefButton = 2 // default push button
};

// Positions and sizes in dialog units: x / 4 and y / 8 of the dialog
// font's average character width and height.
struct DialogControlRecord {
    int kind;
    int id;
    int x, y, width, height;
    const char *text;  // the icon's resource name for ControlIcon
};

struct DialogTemplateRecord {
    const char *name;  // resource name, e.g. "DIALOG_1"
    int x, y, width, height;
    const char *caption;
    int controlCount;
    const DialogControlRecord *controls;
};

// Looks a dialog description up by resource name (res/).
const DialogTemplateRecord *FindDialogTemplate(const char *name);

// Runs the dialog modally over the main window; the procedure gets
// WM_INITDIALOG, WM_COMMAND with the button id and WM_CLOSE for the close
// box. Returns EndDialog's result, or -1 when the dialog cannot be made.
int DialogBoxRun(const char *templateName, DialogProc proc);

// Ends the running dialog once its procedure returns.
void EndDialog(DialogHandle dialog, int result);

// A modal box with an OK button.
void MessageBoxOk(const char *text, const char *caption);

// A modal box with "Yes" and "No"; true for "Yes".
bool MessageBoxYesNo(const char *text, const char *caption);
