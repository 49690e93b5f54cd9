// The About box "DIALOG_1", laid out in dialog units (x in quarters, y in
// eighths of the dialog font's average character size).
#include "res/dialog_template.h"
#include "res/resources.h"
#include <cstring>

enum { AboutStaticId = -1 };

static const DialogControlRecord AboutControls[] = {
    {ControlText, AboutStaticId, 32, 7, 101, 8, "Vorl version " PROGRAM_VERSION},
    {ControlText, AboutStaticId, 142, 7, 73, 8, "A falling-sand toy"},
    {ControlIcon, AboutStaticId, 11, 3, 16, 14, ICON_NAME},
    {ControlText, AboutStaticId, 43, 24, 134, 8, "Questions? Press F1 for Help."},
    {ControlText, AboutStaticId, 12, 48, 200, 8, "Bug reports and ideas are welcome."},
    {ControlDefButton, AboutOkId, 81, 62, 50, 14, "OK"},
};

static const DialogTemplateRecord DialogTemplates[] = {
    {ABOUT_DIALOG_NAME, 5, 49, 219, 79, "V",
     (int)(sizeof AboutControls / sizeof AboutControls[0]), AboutControls},
};

const DialogTemplateRecord *FindDialogTemplate(const char *name)
{
    if (name == nullptr)
        return nullptr;
    for (const DialogTemplateRecord &dialog : DialogTemplates) {
        if (strcmp(dialog.name, name) == 0)
            return &dialog;
    }
    return nullptr;
}
