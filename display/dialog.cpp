// Modal dialogs from the descriptions in res/, and the message boxes.
#include "display/dialog.h"
#include "display/platform.h"

// Returns -1 when no template has that name or no procedure is given; otherwise it returns
// whatever the backend's SysRunDialog returns.
int DialogBoxRun(const char *templateName, DialogProc proc)
{
    const DialogTemplateRecord *dialog = FindDialogTemplate(templateName);
    if (!dialog || !proc)
        return -1;
    return SysRunDialog(dialog, proc);
}

// The handle is ignored, so this ends whichever dialog is running, with result as that dialog's
// return value.
void EndDialog(DialogHandle, int result)
{
    SysEndDialog(result);
}

void MessageBoxOk(const char *text, const char *caption)
{
    SysMessageBox(text, caption);
}

void TextBoxOk(const char *text, const char *caption)
{
    SysTextBox(text, caption);
}

bool MessageBoxYesNo(const char *text, const char *caption)
{
    return SysAskYesNo(text, caption);
}
