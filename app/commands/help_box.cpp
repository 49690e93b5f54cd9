// "Help": the mouse, every key, and the files a player meets. The keys
// here follow the shortcut table (app/input/shortcuts.cpp) and the keys
// the backends keep for the menu and the window.
#include "app/commands/help_box.h"
#include "app/commands/menu_ids.h"
#include "display/dialog.h"

// Passed to TextBoxOk as the box's title, after the text.
const char HelpCaption[] = "Vorl Help";

// Adjacent literals make one string, broken into lines by each \n. Nothing in it is read from the
// code it describes: the speed waits (50, 36, 17 ms), the keys, the file names and the menu's
// counts are typed here by hand. A change to a frame delay, a shortcut or a menu group must be
// made in this text too. The counts agree with menu_ids.h as it stands: five Speed items (Slow,
// Normal, Fast, No wait, Stop) for SpeedItemCount 5, and five sand kinds for SandItemCount 5.
const char HelpText[] =
    "Sand pours from the reservoir at the top. Draw walls to catch it.\n"
    "\n"
    "The mouse\n"
    "  Left drag           draw walls with the pen\n"
    "  Right drag          erase walls\n"
    "  Middle button       open the menu\n"
    "\n"
    "Keys\n"
    "  F1                  this help\n"
    "  F10, Shift+F10      open the menu (also the Menu key, Alt+Space)\n"
    "  Space               pause, or go on at the speed before\n"
    "  . (period)          step one frame (running, it stops first)\n"
    "  Ctrl+Z              undo the last stroke, Clear or opened scene\n"
    "  Ctrl+Y              redo (Ctrl+Shift+Z too)\n"
    "  Ctrl+Plus           zoom in\n"
    "  Ctrl+Minus          zoom out\n"
    "  Ctrl+S              save the scene to its file now\n"
    "  Ctrl+O              open a scene file or a replay\n"
    "  Ctrl+Shift+S        save the scene under another name\n"
    "  F12                 screenshot (PNG, at the window's zoom)\n"
    "  Shift+F12           start or stop recording a GIF\n"
    "  F9                  save a replay of this session\n"
    "  Ctrl+Shift+C        copy this session's replay as a link\n"
    "  Ctrl+V              open a replay or build link from the clipboard\n"
    "  Alt+F4              save the scene and close\n"
    "\n"
    "The sand\n"
    "  The grains form two groups, the odd-numbered and the even-numbered,\n"
    "  each with its own kind (Kind of sand1, Kind of sand2) and its own\n"
    "  two colours. Each kind moves its grains one cell a frame its way:\n"
    "  Normal sand         falls, slides off what it lands on: low heaps\n"
    "  Heavy sand          falls, mostly stays where it lands: steep piles\n"
    "  Dusty sand          drifts aside and up even in mid-air: slow fall\n"
    "  Boiling sand        climbs out of gaps walled on both sides: churns\n"
    "  Magical sand        rests on grains and walls beside it in mid-fall\n"
    "  The Speed items are frame paces, not grain speeds: Slow waits 50 ms\n"
    "  between frames, Normal 36, Fast 17, No wait none; Stop holds still.\n"
    "\n"
    "Files\n"
    "  A scene file (.vorl) holds the walls, the sand, the settings and\n"
    "  the colours. Vorl loads Default.vorl at start and saves to it when\n"
    "  the window closes. Drop another scene file on the window or use\n"
    "  Open... to play it; it becomes the file the scene is saved to.\n"
    "\n"
    "  A replay (.vorlreplay) plays a session again exactly: the scene it\n"
    "  started from and every stroke and command. F9 saves one; open it\n"
    "  or drop it (or paste its link) to watch it. While it plays, Space\n"
    "  pauses, Left and Right change its pace, Home goes back to its\n"
    "  start, End runs to its end, Escape stops watching, and F1, F9,\n"
    "  F12, Shift+F12, About and the zoom keys work as ever; a click,\n"
    "  another command or another key ends it. Its scene then goes to a\n"
    "  file of its own beside it, and one Undo brings back the scene you\n"
    "  had.\n"
    "\n"
    "  init.txt, beside the scene file, is a script of walls, boxes,\n"
    "  ellipses, lines and colours drawn into every fresh scene (a start\n"
    "  without a scene file, and Clear). See docs/scene-script.md.\n"
    "\n"
    "Screenshots, recordings and replays go to the current folder as\n"
    "vorl-YYYYMMDD-HHMMSS.png, .gif and .vorlreplay. The README has more.";

// Any id but CmdHelp returns false at once, leaving the command to the next runner. For CmdHelp it
// returns true whatever TextBoxOk reports, so a box that fails to show still counts as handled.
bool RunHelpCommand(int32_t command)
{
    if (command != CmdHelp)
        return false;
    TextBoxOk(HelpText, HelpCaption);
    return true;
}
