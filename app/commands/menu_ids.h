// Command ids of the program's system-menu items. A setting's item is its
// group's base plus the setting's value.
#pragma once

enum {
    CmdClear = 7,
    CmdDrawingOn = 10,
    CmdAbout = 11,
    CmdPenBase = 20,      // 20-22
    CmdEraserBase = 30,   // 30-32
    CmdSpeedBase = 40,    // 40-44
    CmdSand1Base = 50,    // 50-54
    CmdSand2Base = 60,    // 60-64
    // Items after "About vorl", below a separator.
    CmdZoomBase = 70,     // 70-77: 1x to 8x
    CmdZoomIn = 78,       // keys only: no item
    CmdZoomOut = 79,
    CmdPause = 80,
    CmdStepFrame = 81,
    CmdUndo = 82,
    CmdRedo = 83,
    CmdSaveNow = 84,
    CmdScreenshot = 85,
    CmdRecordGif = 86,
    CmdSaveReplay = 87,
    CmdCopyReplayLink = 92,
    CmdPasteReplayLink = 93,  // a key only: no item
    CmdCopyBuildLink = 94,
    // The last items, below a separator of their own.
    CmdHelp = 88,
    CmdOpen = 89,
    CmdSaveAs = 90
};

// Items in each setting's group.
enum {
    PenItemCount = 3,
    EraserItemCount = 3,
    SpeedItemCount = 5,
    SandItemCount = 5,
    ZoomItemCount = 8
};
