// Modal dialogs built from their descriptions, and the message box.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <cstring>
#include "display/backend_fltk_shared.h"
#include "display/dialog.h"
#include "display/end_request.h"
#include "display/messages.h"
#include "display/platform.h"
#include "res/resources.h"

// The running dialog. Set by SysRunDialog, ended by SysEndDialog.
static struct {
    DialogProc proc;
    int ended;
    int result;
} Running;

// The dialog font's average character size, which dialog units scale.
static const char AverageSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct DialogScale {
    double charWidth, charHeight;
    int X(int units) const { return (int)(units * charWidth / 4 + 0.5); }
    int Y(int units) const { return (int)(units * charHeight / 8 + 0.5); }
};

static DialogScale MeasureDialogFont()
{
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    DialogScale scale;
    scale.charWidth = fl_width(AverageSample) / (double)(sizeof AverageSample - 1);
    scale.charHeight = fl_height();
    return scale;
}

static void ButtonCallback(Fl_Widget *, long id)
{
    if (Running.proc)
        Running.proc(ModalDialog, WM_COMMAND, (uint32_t)id, 0);
}

// The close box asks the dialog procedure; Escape does nothing, as the
// box has no cancel button.
static void DialogCloseCallback(Fl_Widget *, void *)
{
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    if (Running.proc)
        Running.proc(ModalDialog, WM_CLOSE, 0, 0);
}

static void AddControl(const DialogControlRecord &control, const DialogScale &scale)
{
    int x = scale.X(control.x), y = scale.Y(control.y);
    int w = scale.X(control.width), h = scale.Y(control.height);
    switch (control.kind) {
    case ControlText: {
        Fl_Box *box = new Fl_Box(x, y, w, h);
        box->copy_label(control.text);
        box->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        box->labelsize(FL_NORMAL_SIZE);
        break;
    }
    case ControlIcon: {
        Fl_Box *box = new Fl_Box(x, y, w, h);
        if (control.text && strcmp(control.text, ICON_NAME) == 0)
            box->image(FltkIconImage());
        box->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
        break;
    }
    case ControlDefButton: {
        Fl_Return_Button *button = new Fl_Return_Button(x, y, w, h);
        button->copy_label(control.text);
        button->callback(ButtonCallback, (long)control.id);
        break;
    }
    default:
        break;
    }
}

int SysRunDialog(const DialogTemplateRecord *dialog, DialogProc proc)
{
    DialogScale scale = MeasureDialogFont();
    int width = scale.X(dialog->width), height = scale.Y(dialog->height);
    Fl_Window *window = new Fl_Window(width, height);
    window->copy_label(dialog->caption);
    for (int i = 0; i < dialog->controlCount; i++)
        AddControl(dialog->controls[i], scale);
    window->end();
    window->callback(DialogCloseCallback);
    window->size_range(width, height);
    window->resizable(window);
    window->set_modal();
    Fl_Window *owner = FltkMainWindow();
    if (owner && owner->shown())
        window->position(owner->x() + scale.X(dialog->x), owner->y() + scale.Y(dialog->y));

    Running.proc = proc;
    Running.ended = 0;
    Running.result = 0;
    proc(ModalDialog, WM_INITDIALOG, 0, 0);
    // A modal window done plainly: FLTK keeps input from the owner while
    // it is shown; the owner still repaints.
    if (!Running.ended) {
        window->show();
        while (!Running.ended && window->shown() && !EndRequested())
            Fl::wait();
    }
    window->hide();
    delete window;
    Running.proc = nullptr;
    return Running.result;
}

void SysEndDialog(int result)
{
    Running.ended = 1;
    Running.result = result;
}

void SysMessageBox(const char *text, const char *caption)
{
    const char *closeLabel = fl_close;
    fl_close = "OK";
    fl_message_title(caption);
    fl_message("%s", text);
    fl_close = closeLabel;
}

// A modal window done plainly by fl_choice: "Yes" is the default button,
// as in the window system's own box; Escape and the close box give the
// first button, "No".
bool SysAskYesNo(const char *text, const char *caption)
{
    fl_message_title(caption);
    return fl_choice("%s", "No", "Yes", nullptr, text) == 1;
}
