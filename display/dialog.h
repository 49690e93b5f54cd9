// Modal dialogs described in res/ and the program's message boxes.
#pragma once
#include <cstdint>
#include "res/dialog_template.h"

typedef int DialogHandle;

// The handle the dialog procedure gets; one dialog runs at a time.
enum { ModalDialog = 2 };

typedef int32_t (*DialogProc)(DialogHandle dialog, uint32_t message,
                              uint32_t wParam, int32_t lParam);

// Runs the dialog modally over the main window; the procedure gets
// WM_INITDIALOG, WM_COMMAND with the button id and WM_CLOSE for the close
// box. Returns EndDialog's result, or -1 when the dialog cannot be made.
int DialogBoxRun(const char *templateName, DialogProc proc);

// Ends the running dialog once its procedure returns.
void EndDialog(DialogHandle dialog, int result);

// A modal box with an OK button.
void MessageBoxOk(const char *text, const char *caption);

// A modal box with a text of several lines, at the zoom's text size, and
// an OK button.
void TextBoxOk(const char *text, const char *caption);

// A modal box with "Yes" and "No"; true for "Yes".
bool MessageBoxYesNo(const char *text, const char *caption);
