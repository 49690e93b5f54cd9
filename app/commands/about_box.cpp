// "About vorl" and the About box's procedure.
#include "app/commands/about_box.h"
#include "app/commands/button_face.h"
#include "app/commands/menu_ids.h"
#include "display/messages.h"
#include "res/resources.h"

bool RunAboutCommand(int32_t command)
{
    if (command != CmdAbout)
        return false;
    DialogBoxRun(ABOUT_DIALOG_NAME, AboutDlgProc);
    return true;
}

int32_t AboutDlgProc(DialogHandle dialog, uint32_t message, uint32_t wParam, int32_t)
{
    switch (message) {
    case WM_COMMAND:
        // Only the "OK" button (also pressed by Enter); the cancel command
        // of Escape is not handled, so Escape leaves the box open.
        if (wParam == AboutOkId)
            EndDialog(dialog, 0);
        return 0;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return ButtonFaceBrush.handle;
    default:
        return 0;
    }
}
