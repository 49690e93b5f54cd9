// Modal dialogs built from their descriptions, and the message box.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <cstring>
#include "display/fltk/fltk_shared.h"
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
    fl_font(FL_HELVETICA, FltkTextSize());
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
        box->labelsize(FltkTextSize());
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
        button->labelsize(FltkTextSize());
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

// The text of a box, drawn as it is: FLTK's labels would take "@" in a
// file name for a symbol.
class BoxTextWidget : public Fl_Widget {
public:
    BoxTextWidget(int x, int y, int w, int h, const char *text, Fl_Font font, int size)
        : Fl_Widget(x, y, w, h), text_(text), font_(font), size_(size)
    {
    }
    void draw() override
    {
        fl_font(font_, size_);
        fl_color(FL_FOREGROUND_COLOR);
        fl_draw(text_, x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_INSIDE,
                nullptr, 0);
    }

private:
    const char *text_;
    Fl_Font font_;
    int size_;
};

enum {
    BoxMargin = 12,
    BoxTextWidth = 400,
    BoxMaxWidth = 640,
    BoxButtonWidth = 80,
    BoxButtonHeight = 26,
    BoxNoAnswer = -1
};

// The answer of the box shown; BoxNoAnswer while it waits.
static int BoxAnswer;

static void BoxButtonCallback(Fl_Widget *, long answer)
{
    BoxAnswer = (int)answer;
}

struct BoxButtonRecord {
    const char *label;
    int answer;
    char key;  // typed without a modifier, it chooses the button
};

// A box opens over the program's window, where the player looks, rather
// than under the pointer, which may be over another program; kept within
// the screen's work area.
static void CentreOverMainWindow(Fl_Window *box)
{
    Fl_Window *owner = FltkMainWindow();
    int areaX, areaY, areaW, areaH;
    int x, y;
    if (owner && owner->shown()) {
        Fl::screen_work_area(areaX, areaY, areaW, areaH, owner->x() + owner->w() / 2, owner->y() + owner->h() / 2);
        x = owner->x() + (owner->w() - box->w()) / 2;
        y = owner->y() + (owner->h() - box->h()) / 2;
    } else {
        Fl::screen_work_area(areaX, areaY, areaW, areaH);
        x = areaX + (areaW - box->w()) / 2;
        y = areaY + (areaH - box->h()) / 2;
    }
    if (x + box->w() > areaX + areaW)
        x = areaX + areaW - box->w();
    if (y + box->h() > areaY + areaH)
        y = areaY + areaH - box->h();
    box->position(x < areaX ? areaX : x, y < areaY ? areaY : y);
}

// A length of the box laid out for FL_NORMAL_SIZE, at text size size.
static int Scaled(int length, int size)
{
    return (length * size + FL_NORMAL_SIZE / 2) / FL_NORMAL_SIZE;
}

// How a box's text is drawn.
struct BoxFontRecord {
    Fl_Font font;
    int size;
    int wrap;  // lines longer than the box are broken at spaces
};

// A modal box with the text and the buttons, left to right; the last
// button is the default (Return, Escape and the close box choose it).
// Returns the chosen button's answer; the default's when an end signal
// comes first, so that the frame cycle can end the program.
static int RunBox(const char *text, const char *caption, const BoxButtonRecord *buttons, int count,
                  BoxFontRecord look = BoxFontRecord{FL_HELVETICA, FL_NORMAL_SIZE, 1})
{
    // The buttons and margins grow with the text: a box at a large zoom
    // keeps its proportions, and its buttons stay easy to hit.
    int margin = Scaled(BoxMargin, look.size);
    int buttonHeight = Scaled(BoxButtonHeight, look.size);
    int buttonWidth = Scaled(BoxButtonWidth, look.size);
    fl_font(FL_HELVETICA, look.size);
    for (int i = 0; i < count; i++) {
        int labelWidth = (int)fl_width(buttons[i].label) + 2 * buttonHeight;
        if (labelWidth > buttonWidth)
            buttonWidth = labelWidth;
    }
    fl_font(look.font, look.size);
    int textWidth = look.wrap ? BoxTextWidth : 0, textHeight = 0;
    fl_measure(text, textWidth, textHeight, 0);
    if (look.wrap && textWidth < BoxTextWidth)
        textWidth = BoxTextWidth;
    if (look.wrap && textWidth > BoxMaxWidth)
        textWidth = BoxMaxWidth;
    int width = textWidth + 2 * margin;
    int height = textHeight + buttonHeight + 3 * margin;
    Fl_Window *window = new Fl_Window(width, height);
    window->copy_label(caption);
    new BoxTextWidget(margin, margin, textWidth, textHeight, text, look.font, look.size);
    int defaultAnswer = buttons[count - 1].answer;
    Fl_Button *defaultButton = nullptr;
    int x = width - margin - count * (buttonWidth + margin) + margin;
    for (int i = 0; i < count; i++, x += buttonWidth + margin) {
        bool last = i == count - 1;
        Fl_Button *button = last ? new Fl_Return_Button(x, height - margin - buttonHeight, buttonWidth, buttonHeight)
                                 : new Fl_Button(x, height - margin - buttonHeight, buttonWidth, buttonHeight);
        button->label(buttons[i].label);
        button->labelsize(look.size);
        button->shortcut(buttons[i].key);
        button->callback(BoxButtonCallback, (long)buttons[i].answer);
        if (last)
            defaultButton = button;
    }
    window->end();
    // The close box and Escape give the default button's answer.
    window->callback(BoxButtonCallback, (long)defaultAnswer);
    window->set_modal();
    CentreOverMainWindow(window);
    BoxAnswer = BoxNoAnswer;
    window->show();
    defaultButton->take_focus();
    while (BoxAnswer == BoxNoAnswer && window->shown() && !EndRequested())
        Fl::wait();
    int answer = BoxAnswer == BoxNoAnswer ? defaultAnswer : BoxAnswer;
    window->hide();
    delete window;
    return answer;
}

void SysMessageBox(const char *text, const char *caption)
{
    static const BoxButtonRecord Ok[] = {{"OK", 0, 'o'}};
    RunBox(text, caption, Ok, 1);
}

// Help's columns line up in a fixed-width font, as large as the About
// box's text, and its button grows with it; the box is as wide as the
// longest line.
void SysTextBox(const char *text, const char *caption)
{
    static const BoxButtonRecord Ok[] = {{"OK", 0, 'o'}};
    RunBox(text, caption, Ok, 1, BoxFontRecord{FL_COURIER, FltkTextSize(), 0});
}

// "No" is the default: the question is always whether to go on although
// the scene would be lost, and a player who just presses Return keeps it.
bool SysAskYesNo(const char *text, const char *caption)
{
    static const BoxButtonRecord YesNo[] = {{"Yes", 1, 'y'}, {"No", 0, 'n'}};
    return RunBox(text, caption, YesNo, 2) == 1;
}
