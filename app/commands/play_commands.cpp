// The zoom, Pause, "Step one frame" and "Save now", with their items.
#include "app/commands/play_commands.h"
#include <cstdio>
#include "app/commands/menu_ids.h"
#include "scene/settings.h"
#include "app/commands/setting_commands.h"
#include "display/text.h"
#include "display/zoom.h"
#include "res/resources.h"
#include "app/scenes/scene_save.h"
#include "scene/scene_file.h"
#include "app/cycle/frames.h"
#include "display/title_note.h"

// Pause resumes at StartSpeed until a running speed is noted. zoomItems stays 0 until
// ChooseStartZoom sets it. ResetPlay restores these same two values.
PlayRecord Play = {StartSpeed, 0};

static int ZoomItems()
{
    // zoomItems is clamped into ZoomMin..ZoomMax. While it is still 0, before ChooseStartZoom,
    // this gives ZoomMin, so the zoom submenu and zoom in still have one item rather than none.
    int items = Play.zoomItems > ZoomMin ? Play.zoomItems : ZoomMin;
    return items > ZoomMax ? ZoomMax : items;
}

void ChooseStartZoom(int commandLineZoom)
{
    // A command-line value below ZoomMin counts as no choice, and the zoom that fits the screen is
    // used instead.
    int zoom = commandLineZoom >= ZoomMin ? commandLineZoom : ZoomThatFitsTheScreen();
    int onScreen = LargestZoomOnTheScreen();
    // A window taller than the screen hides the field's bottom and its
    // title bar: --zoom gets the largest that fits.
    if (zoom > onScreen) {
        fprintf(stderr, "vorl: zoom %d does not fit this screen; %dx is the largest that does\n", zoom, onScreen);
        zoom = onScreen;
    }
    // The largest on-screen zoom caps the zoom submenu, the zoom ids RunPlayCommand accepts, and
    // zoom in.
    Play.zoomItems = onScreen;
    SetWindowZoom(zoom);
}

// The items after the zoom, in their order.
static const struct {
    int id;
    int text;
} PlayItems[] = {
    {CmdPause, TextPause},       {CmdStepFrame, TextStepFrame},   {CmdUndo, TextUndo},
    {CmdRedo, TextRedo},         {CmdSaveNow, TextSaveNow},       {CmdScreenshot, TextScreenshot},
    {CmdRecordGif, TextRecordGif}, {CmdSaveReplay, TextSaveReplay}, {CmdCopyReplayLink, TextCopyReplayLink},
    {CmdCopyBuildLink, TextCopyBuildLink},
};

void AppendPlayItems(MenuHandle menu)
{
    MenuHandle zoom = MenuCreatePopup();
    // Item i is zoom ZoomMin + i with id CmdZoomBase + i. With ZoomMin 1, the fourth item (i = 3)
    // is id 73, which ChooseZoom reads back as 73 - 70 + 1 = 4.
    for (int i = 0; i < ZoomItems(); i++)
        MenuAppendItem(zoom, CmdZoomBase + i, LoadText(TextZoomBase + i));
    MenuAppendSeparator(menu);
    MenuAppendPopup(menu, zoom, LoadText(TextZoom));
    for (const auto &item : PlayItems)
        MenuAppendItem(menu, item.id, LoadText(item.text));
    MenuCheckItem(menu, CmdZoomBase + Zoom.zoom - ZoomMin, true);
}

void NoteRunningSpeed()
{
    // Speed 0 is Stop and is never kept, so Pause always resumes at a running speed.
    if (Settings.speed != 0)
        Play.resumeSpeed = Settings.speed;
}

static void ChooseZoom(int zoom)
{
    // A zoom out of range, or the one already shown, returns before any check mark moves.
    if (zoom < ZoomMin || zoom > ZoomItems() || zoom == Zoom.zoom)
        return;
    MenuHandle menu = SystemMenu();
    // Unchecked before SetWindowZoom, while Zoom.zoom still holds the old zoom. The check after it
    // marks the zoom actually set.
    MenuCheckItem(menu, CmdZoomBase + Zoom.zoom - ZoomMin, false);
    SetWindowZoom(zoom);
    MenuCheckItem(menu, CmdZoomBase + Zoom.zoom - ZoomMin, true);
}

bool RunPlayCommand(int32_t command)
{
    // Only ids below CmdZoomBase + ZoomItems() count as zoom items. With 4 items, id 77 misses
    // this test, matches no case below and returns false.
    if (command >= CmdZoomBase && command < CmdZoomBase + ZoomItems()) {
        ChooseZoom(command - CmdZoomBase + ZoomMin);
        return true;
    }
    switch (command) {
    case CmdZoomIn:
        if (Zoom.zoom >= ZoomItems()) {
            char note[TitleTextSize];
            snprintf(note, sizeof note, "%dx is the largest zoom on this screen", ZoomItems());
            ShowTitleNote(note);
            return true;
        }
        ChooseZoom(Zoom.zoom + 1);
        return true;
    case CmdZoomOut:
        if (Zoom.zoom <= ZoomMin) {
            char note[TitleTextSize];
            snprintf(note, sizeof note, "%dx is the smallest zoom", ZoomMin);
            ShowTitleNote(note);
            return true;
        }
        ChooseZoom(Zoom.zoom - 1);
        return true;
    case CmdPause:
        // Toggles between Stop and the last running speed that NoteRunningSpeed kept.
        ChooseSpeed(Settings.speed != 0 ? 0 : Play.resumeSpeed);
        return true;
    case CmdStepFrame:
        // Running, the first press stops; each press after that is a frame.
        if (Settings.speed != 0)
            ChooseSpeed(0);
        else
            RequestFrameStep();
        return true;
    case CmdSaveNow:
        if (SaveSceneTellingPlayer())
            ShowSavedNote(SceneFileName);
        return true;
    default:
        return false;
    }
}

void ResetPlay()
{
    // zoomItems goes back to 0 as well, so ZoomItems() gives ZoomMin until ChooseStartZoom runs
    // again.
    Play = PlayRecord{StartSpeed, 0};
}
