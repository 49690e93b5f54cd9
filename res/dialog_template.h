// How a dialog is described: its size, caption and controls, laid out in
// dialog units. The descriptions themselves live beside it in res/; the
// window layer builds a dialog from one.
#pragma once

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
