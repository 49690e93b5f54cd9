// The program's resources: the string table, the About dialog and the icon.
#pragma once
#include <cstdint>

enum {
    TextPen = 1,
    TextEraser = 2,
    TextSpeed = 3,
    TextTitle = 4,
    TextSand1 = 5,
    TextSand2 = 6,
    TextClear = 7,
    TextDrawingOn = 10,
    TextAbout = 11,
    TextZoom = 12,
    TextPenBase = 20,
    TextEraserBase = 30,
    TextSpeedBase = 40,
    TextSandBase = 50,
    TextZoomBase = 70,
    TextPause = 80,
    TextStepFrame = 81,
    TextUndo = 82,
    TextRedo = 83,
    TextSaveNow = 84,
    TextScreenshot = 85,
    TextRecordGif = 86,
    TextSaveReplay = 87,
    TextCopyReplayLink = 92,
    TextCopyBuildLink = 94,
    TextHelp = 88,
    TextOpen = 89,
    TextSaveAs = 90
};

struct StringTableRecord {
    int id;
    const char *text;
};
extern const StringTableRecord StringTable[];
extern const int StringTableCount;

// The program's version, as --version and the About box tell it.
#define PROGRAM_VERSION "3.0"

#define WINDOW_CLASS_NAME "VORL3"
#define ICON_NAME "ICON_1"
#define ABOUT_DIALOG_NAME "DIALOG_1"

// The About box's "OK" button: its WM_COMMAND carries this id.
enum { AboutOkId = 1 };

// The icon "ICON_1": 32 x 32 pixels, RGBA, row by row from the top.
enum { IconSize = 32 };
extern const uint32_t IconPixels[IconSize * IconSize];  // 0xAABBGGRR
