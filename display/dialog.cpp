// Modal dialogs from the descriptions in res/.
#include "display/dialog.h"
#include "display/platform.h"

int DialogBoxRun(const char *templateName, DialogProc proc)
{
    const DialogTemplateRecord *dialog = FindDialogTemplate(templateName);
    if (!dialog || !proc)
        return -1;
    return SysRunDialog(dialog, proc);
}

void EndDialog(DialogHandle, int result)
{
    SysEndDialog(result);
}
