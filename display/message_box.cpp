// The program's one message box.
#include "display/dialog.h"
#include "display/platform.h"

void MessageBoxOk(const char *text, const char *caption)
{
    SysMessageBox(text, caption);
}
