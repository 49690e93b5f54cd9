// The keys that stand for commands.
#include "app/input/shortcuts.h"
#include "app/commands/menu_ids.h"

// The order of the rows matters. ShortcutCommand takes the first row whose key and modifiers
// match, and ShowShortcuts leaves each command's first row shown. So CmdZoomIn shows Ctrl with
// VK_OEM_PLUS, not the shifted or keypad rows. A pair of key and modifiers listed twice would
// reach only its first command.
const ShortcutRecord Shortcuts[] = {
    {VK_SPACE, 0, CmdPause},
    {VK_OEM_PERIOD, 0, CmdStepFrame},
    {'S', KeyControl, CmdSaveNow},
    {VK_OEM_PLUS, KeyControl, CmdZoomIn},
    // "+" is the shifted "=" on many keyboards.
    {VK_OEM_PLUS, KeyControl | KeyShift, CmdZoomIn},
    {VK_ADD, KeyControl, CmdZoomIn},
    {VK_OEM_MINUS, KeyControl, CmdZoomOut},
    {VK_SUBTRACT, KeyControl, CmdZoomOut},
    {'Z', KeyControl, CmdUndo},
    {'Y', KeyControl, CmdRedo},
    {'Z', KeyControl | KeyShift, CmdRedo},
    {VK_F12, 0, CmdScreenshot},
    {VK_F12, KeyShift, CmdRecordGif},
    {VK_F9, 0, CmdSaveReplay},
    {'C', KeyControl | KeyShift, CmdCopyReplayLink},
    {'V', KeyControl, CmdPasteReplayLink},
    {VK_F1, 0, CmdHelp},
    {'O', KeyControl, CmdOpen},
    {'S', KeyControl | KeyShift, CmdSaveAs},
};
const int ShortcutCount = sizeof Shortcuts / sizeof Shortcuts[0];

// Only Shift and Control are compared. Bits of the key param outside KeyCodeMask and this mask
// play no part in a match.
enum { ModifierMask = KeyShift | KeyControl };

int32_t ShortcutCommand(uint32_t keyParam)
{
    // The modifiers must match exactly: Ctrl+Shift+S gives CmdSaveAs and never CmdSaveNow, though
    // both rows have 'S'.
    uint32_t key = keyParam & KeyCodeMask, modifiers = keyParam & ModifierMask;
    for (const ShortcutRecord &shortcut : Shortcuts)
        if (shortcut.virtualKey == key && shortcut.modifiers == modifiers)
            return shortcut.command;
    return 0;
}

void ShowShortcuts(MenuHandle menu)
{
    // Backwards, so that the first key of a command is the one left shown.
    for (int i = ShortcutCount - 1; i >= 0; i--)
        MenuSetShortcut(menu, Shortcuts[i].command, MakeKeyParam(Shortcuts[i].virtualKey, Shortcuts[i].modifiers));
}

// Keys that stand for no command are dropped here and still return 0. Sending the command rather
// than running it takes it through OnSysCommand, so the speed is noted as for a menu choice.
int32_t OnKeyDown(WindowHandle, uint32_t, uint32_t wParam, int32_t)
{
    int32_t command = ShortcutCommand(wParam);
    if (command != 0)
        SendWindowMessage(WM_SYSCOMMAND, (uint32_t)command, 0);
    return 0;
}
